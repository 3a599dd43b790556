// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main-window tests share: a fresh program folder (QUILLEX_HOME), the scripted services
// with their own settings store, and the main window shown, as one start of the program.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <cstdlib>
#include <memory>

#include "app/MainWindow.h"
#include "support/TempDir.h"
#include "support/WindowTest.h"

namespace quillex::testing {

class MainWindowFixture {
  protected:
    virtual ~MainWindowFixture() = default;

    // Called from a test's init().
    void startProgram() {
        home_ = std::make_unique<TempDir>();
        setenv("QUILLEX_HOME", home_->path().c_str(), 1);
        beforeStart();
        services_ = std::make_unique<ScriptedServices>();
        restartMainWindow();
    }
    // A second start of the program: a new main window, the same folder and settings.
    void restartMainWindow() {
        main_.reset();
        main_ = std::make_unique<app::MainWindow>();
        main_->show();
    }
    // Called from a test's cleanup().
    void stopProgram() {
        main_.reset();
        services_.reset();
        unsetenv("QUILLEX_HOME");
        home_.reset();
    }
    // What must be in the program folder before the program starts (its help file, say).
    virtual void beforeStart() {}

    // The first shown window of the area that scrolling cannot bring into view to its every
    // edge (its top and left with the bars at their start, its bottom and right at their end);
    // empty when each of them can be.
    QString firstUnreachableWindow() const {
        QMdiArea* area = main_->mdiArea();
        const QSize view = area->viewport()->size();
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        for (const QMdiSubWindow* sub : area->subWindowList()) {
            if (!sub->isVisible()) continue;
            across->setValue(across->minimum());
            down->setValue(down->minimum());
            const bool topLeft = sub->x() >= 0 && sub->y() >= 0;
            across->setValue(across->maximum());
            down->setValue(down->maximum());
            const bool bottomRight =
                sub->geometry().right() < view.width() && sub->geometry().bottom() < view.height();
            if (!topLeft || !bottomRight) return sub->widget()->objectName();
        }
        return {};
    }

    std::unique_ptr<TempDir> home_;
    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<app::MainWindow> main_;
};

}  // namespace quillex::testing
