// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppProgram.h"

#include "app/AppValues.h"
#include "app/MainWindow.h"
#include "ui/Services.h"

namespace quillex::app {

void AppProgram::setMainWindow(MainWindow* window) {
    // The pointer is held in a QPointer, which turns null by itself once the window is destroyed.
    // The tests of main_ below therefore cover both the time before a window is set and the time
    // after it is gone.
    main_ = window;
}

QWidget* AppProgram::showMethodWindow(const QString& name) {
    return main_ ? main_->showMethodWindow(name) : nullptr;
}

void AppProgram::showSupport() {
    if (main_) main_->showSupport();
}

void AppProgram::showTechInfo() {
    const AppValues& values = appValues();
    ui::services().messageBox("Application: " + values.appVersionText + " " + values.appDateText,
                              ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("TechInfo"));
}

QString AppProgram::workFolder() const {
    return appValues().programDir;
}

std::string AppProgram::workFolderPath() const {
    return appValues().programDirPath;
}

AppProgram& appProgram() {
    // Built on the first call; later calls return the same object.
    static AppProgram program;
    return program;
}

}  // namespace quillex::app
