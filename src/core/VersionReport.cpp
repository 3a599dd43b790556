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
    return report;
}

}  // namespace quillex::core
