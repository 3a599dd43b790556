// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Method windows register themselves by name; the main window creates them on first use and
// enables the menu items of the windows the program has. Every name is a window of the method
// table (core::methods()): registering any other is a programming error and ends the program.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace quillex::ui {

using WindowFactory = std::function<QWidget*()>;

bool registerMethodWindow(const QString& name, WindowFactory factory);
bool hasMethodWindow(const QString& name);
// The names registered, in no particular order.
QStringList registeredMethodWindows();
// A new window of that name, or nullptr when the program has none.
QWidget* createMethodWindow(const QString& name);

}  // namespace quillex::ui

// In a window's .cpp: QUILLEX_REGISTER_WINDOW(Tabform, TabformWindow)
#define QUILLEX_REGISTER_WINDOW(Name, Class)                                     \
    namespace {                                                                  \
    const bool registered##Name = ::quillex::ui::registerMethodWindow(           \
        QStringLiteral(#Name), [] { return static_cast<QWidget*>(new Class); }); \
    }
