#pragma once
// Where the program keeps its companion files (help, Formats.txt, work files).
#include <string>

namespace quillex::core {

// The program's directory with a trailing "/"; QUILLEX_HOME names it instead when set (for
// installed copies whose own directory is not writable).
std::string programDir();
// The program file's name without folder and extension ("quillex").
std::string programBaseName();

// The rule itself, for a given program path and QUILLEX_HOME value (null when unset).
std::string programDirFor(const std::string& programPath, const char* home);

}  // namespace quillex::core
