// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: scripted services installed for the test, a window made by its
// registered name, controls found by objectName, and a run waited for to its end.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/AppProgram.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"
#include "ui/ConverterWindow.h"
#include "ui/Settings.h"
#include "ui/WindowRegistry.h"

namespace quillex::testing {

// The scripted services, the program as the windows see it (the real one: it answers through
// these services), and a settings store of the test's own in a temporary folder.
class ScriptedServices {
  public:
    ScriptedServices() {
        QStandardPaths::setTestModeEnabled(true);
        ui::Settings::useFolder(settingsFolder_.path());
        ui::setServices(&fake);
        ui::setProgram(&app::appProgram());
    }
    ~ScriptedServices() {
        ui::setProgram(nullptr);
        ui::setServices(nullptr);
    }
    ui::FakeServices fake;

  private:
    QTemporaryDir settingsFolder_;
};

// Creates the registered window and shows it (offscreen).
template <class Window = QWidget>
std::unique_ptr<Window> openWindow(const QString& name) {
    QWidget* widget = ui::createMethodWindow(name);
    if (!widget) return nullptr;
    widget->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
    widget->show();
    return std::unique_ptr<Window>(qobject_cast<Window*>(widget));
}

template <class Control>
Control* control(QWidget* window, const QString& name) {
    return window->findChild<Control*>(name);
}

inline void setText(QWidget* window, const QString& name, const QString& text) {
    if (auto* edit = control<QLineEdit>(window, name))
        edit->setText(text);
    else if (auto* label = control<QLabel>(window, name))
        label->setText(text);
    else if (auto* box = control<QComboBox>(window, name))
        box->setCurrentText(text);
}

inline QString textOf(QWidget* window, const QString& name) {
    if (auto* edit = control<QLineEdit>(window, name)) return edit->text();
    if (auto* label = control<QLabel>(window, name)) return label->text();
    if (auto* box = control<QComboBox>(window, name)) return box->currentText();
    return {};
}

inline void click(QWidget* window, const QString& name) {
    control<QPushButton>(window, name)->click();
}

// Clicks Execute and serves events until the run has ended (or a minute has passed); a window
// that closes itself after its run (Verticalform) ends it too.
inline void executeAndWait(ui::ConverterWindow* window) {
    const QPointer<ui::ConverterWindow> guard(window);
    click(window, "OKButton_0");
    QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->isRunning(), 60000);
}

inline QString q(const std::string& path) {
    return QString::fromStdString(path);
}

}  // namespace quillex::testing
