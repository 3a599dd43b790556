#pragma once
// The application-wide values set once at start-up and read by several windows.
#include <QString>

namespace quillex::app {

struct AppValues {
    QString appVersionText;  // "Quillex v1.7b"
    QString appDateText;     // "(09-July-96)"
    QString programDir;      // the program's directory, ending in "/"
    QString helpFile;        // programDir + the program's base name + ".hlp"
};

// Sets the values (idempotent); the start-up step of the main window calls it.
void initAppValues();
const AppValues& appValues();

}  // namespace quillex::app
