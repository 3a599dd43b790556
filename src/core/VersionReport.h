// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What "--version" prints for both programs: the release, where the companion files are, and
// the copyright and licence.
#include <string>

namespace quillex::core {

// "NAME (Quillex) VERSION", then the help file (for the program that shows it) and the work
// folder in use, then the copyright and licence lines.
std::string versionReport(const std::string& programName, bool withHelpFile);

}  // namespace quillex::core
