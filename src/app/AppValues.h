#pragma once
// The application-wide values set once at start-up and read by several windows.
#include <QString>

namespace quillex::app {

struct AppValues {
    QString appVersionText;  // "Quillex v1.7b"
    QString appDateText;     // "(09-July-96)"
    QString programDir;      // the folder of Formats.txt and the work files, ending in "/"
    QString helpFile;        // the program's base name + ".hlp", where it was found
};

// Sets the values (idempotent); the start-up step of the main window calls it.
void initAppValues();
const AppValues& appValues();

}  // namespace quillex::app
