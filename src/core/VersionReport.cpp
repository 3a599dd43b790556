// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/VersionReport.h"

#include "core/ProgramDir.h"
#include "core/Version.h"

namespace quillex::core {

std::string versionReport(const std::string& programName, bool withHelpFile) {
    std::string report = programName;
    report.append(" (Quillex) ").append(kVersion).append("\n");
    if (withHelpFile) report.append("Help file: ").append(helpFilePath()).append("\n");
    // The work folder as the rules name it; asking for the version creates nothing.
    report.append("Work folder (Formats.txt, TEMP.TXT, WORKFILE.TXT): ")
        .append(workFolderFor(programFolder(), homeSettingsFromEnvironment()))
        .append("\n");
    // The legal lines close the report, as GNU programs give them; GNU names only the latest
    // year here.
    report.append(
        "Copyright (C) 2027 The Quillex developers\n"
        "License GPL-3.0-or-later: GNU GPL version 3 or later "
        "<https://gnu.org/licenses/gpl.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n");
    return report;
}

}  // namespace quillex::core
