// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The set-up most window tests share, as a base of the test class: each test gets fresh
// scripted services, a fresh folder and the window opened by its registered name (openFixture
// in init()), and all three are dropped after it (closeFixture in cleanup()).
#include <QObject>
#include <memory>
#include <string>

#include "support/WindowTest.h"

namespace quillex::testing {

template <class Window = ui::ConverterWindow>
class WindowFixture : public QObject {
  protected:
    void openFixture(const QString& name) { state_ = std::make_unique<State>(name); }
    void closeFixture() { state_.reset(); }

    Window* w() const { return state_->window.get(); }
    // Destroys the window before the test ends (its files are flushed and closed).
    void closeWindow() { state_->window.reset(); }
    ui::FakeServices& fake() { return state_->services.fake; }
    const TempDir& dir() const { return state_->dir; }

    void setFiles(const std::string& source, const std::string& destination) {
        setText(w(), "Sourcebox", q(source));
        setText(w(), "Destbox", q(destination));
    }
    // And the third field, Specbox: the layout file of the windows that read one.
    void setFiles(const std::string& source, const std::string& destination,
                  const std::string& layout) {
        setFiles(source, destination);
        setText(w(), "Specbox", q(layout));
    }

  private:
    struct State {
        explicit State(const QString& name) : window(openWindow<Window>(name)) {}
        // Destroyed in reverse: the window first, then the services, then the folder.
        TempDir dir;
        ScriptedServices services;
        std::unique_ptr<Window> window;
    };
    std::unique_ptr<State> state_;
};

}  // namespace quillex::testing
