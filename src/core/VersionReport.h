#pragma once
// What "--version" prints for both programs: the release and where the companion files are.
#include <string>

namespace quillex::core {

// "NAME (Quillex) VERSION", then the help file (for the program that shows it) and the work
// folder in use.
std::string versionReport(const std::string& programName, bool withHelpFile);

}  // namespace quillex::core
