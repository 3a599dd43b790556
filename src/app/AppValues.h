// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application-wide values set once at start-up and read by several windows.
#include <QString>
#include <string>

namespace quillex::app {

struct AppValues {
    QString appVersionText;  // "Quillex v1.7b"
    QString appDateText;     // "(09-July-96)"
    QString programDir;      // the folder of Formats.txt and the work files, ending in "/"
    // The same as the file system spells it: paths are built from these bytes, since a folder
    // name that is not UTF-8 does not survive the way through QString.
    std::string programDirPath;
    QString helpFile;  // the program's base name + ".hlp", where it was found
};

// Sets the values (idempotent); the start-up step of the main window calls it.
void initAppValues();
const AppValues& appValues();

}  // namespace quillex::app
