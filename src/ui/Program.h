// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the windows need of the program they run in: the other windows, the program's own
// boxes, and the folder of its work files. The application layer implements it; a window never
// reaches into that layer itself.
#include <QString>
#include <string>

class QWidget;

namespace quillex::ui {

class Program {
  public:
    virtual ~Program() = default;

    // Shows the method window of that name, creating it on first use; nullptr if there is none.
    virtual QWidget* showMethodWindow(const QString& name) = 0;
    virtual void showSupport() = 0;
    virtual void showTechInfo() = 0;
    // The work folder, ending in "/": the work files and Formats.txt (core::programDir()).
    virtual QString workFolder() const = 0;
    // The same as the file system spells it: paths are built from these bytes, since a folder
    // name that is not UTF-8 does not survive the way through QString.
    virtual std::string workFolderPath() const = 0;
};

// The program in force; set once at start-up (or by a test).
Program& program();
void setProgram(Program* program);

}  // namespace quillex::ui
