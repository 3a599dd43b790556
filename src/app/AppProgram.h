// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program as the windows see it (ui::Program): the main window opens the other windows and
// the Support window; TechInfo and the work folder come from the application values.
#include <QPointer>

#include "ui/Program.h"

namespace quillex::app {

class MainWindow;

class AppProgram final : public ui::Program {
  public:
    QWidget* showMethodWindow(const QString& name) override;
    void showSupport() override;
    void showTechInfo() override;
    QString workFolder() const override;
    std::string workFolderPath() const override;

    // The frame the windows open in; a main window names itself when it is made.
    void setMainWindow(MainWindow* window);

  private:
    QPointer<MainWindow> main_;
};

// The one instance, installed with ui::setProgram at start-up.
AppProgram& appProgram();

}  // namespace quillex::app
