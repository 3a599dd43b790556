// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its companion files. The help file is read-only and may lie in the
// installed data folder; Formats.txt and the work files (TEMP.TXT, WORKFILE.TXT) need a folder
// the user may write to, so an installed copy never writes beside its program file.
#include <string>

namespace quillex::core {

// The folder of the program file, with a trailing "/".
std::string programFolder();
// The program file's name without folder and extension ("quillex").
std::string programBaseName();

// What the rules read from the environment; null pointers for unset variables.
struct HomeSettings {
    const char* quillexHome = nullptr;  // QUILLEX_HOME
    const char* xdgDataHome = nullptr;  // XDG_DATA_HOME
    const char* home = nullptr;         // HOME
};
HomeSettings homeSettingsFromEnvironment();

// True when programFolder has "../share/quillex" beside it: a copy installed under a prefix.
bool isInstalledCopy(const std::string& programFolder);

// The folder of Formats.txt and the work files, with a trailing "/": QUILLEX_HOME when set;
// else the program's folder when it is not an installed copy (a build folder, a portable
// copy); else $XDG_DATA_HOME/quillex (default ~/.local/share/quillex).
std::string workFolderFor(const std::string& programFolder, const HomeSettings& settings);
// The same for this program; an XDG folder is created on first use (failures show up when a
// work file is opened there).
std::string programDir();

// The folders searched for the help file, in order: QUILLEX_HOME when set, the program's
// folder, the installed data folder (../share/quillex from the program).
std::string helpFileFor(const std::string& programFolder, const std::string& fileName,
                        const HomeSettings& settings);
// The first of those holding "<program base name>.hlp"; the program's folder when none does.
std::string helpFilePath();

}  // namespace quillex::core
