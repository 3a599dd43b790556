// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowRegistry.h"

#include <QHash>
#include <QtGlobal>

#include "core/MethodTable.h"

namespace quillex::ui {
namespace {

// Function-local so that registration from other files' static initialisers is safe.
QHash<QString, WindowFactory>& factories() {
    static QHash<QString, WindowFactory> table;
    return table;
}

}  // namespace

bool registerMethodWindow(const QString& name, WindowFactory factory) {
    // Caught at the start of any program or test that links the window, in every build type.
    if (!core::methodOfWindow(name.toStdString()))
        qFatal(
            "Window \"%s\" is registered but has no row in core::methods() "
            "(src/core/MethodTable.cpp)",
            qPrintable(name));
    factories().insert(name, std::move(factory));
    return true;
}

bool hasMethodWindow(const QString& name) {
    return factories().contains(name);
}

QStringList registeredMethodWindows() {
    return factories().keys();
}

QWidget* createMethodWindow(const QString& name) {
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

}  // namespace quillex::ui
