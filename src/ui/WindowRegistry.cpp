#include "ui/WindowRegistry.h"

#include <QHash>

namespace quillex::ui {
namespace {

// Function-local so that registration from other files' static initialisers is safe.
QHash<QString, WindowFactory>& factories() {
    static QHash<QString, WindowFactory> table;
    return table;
}

}  // namespace

bool registerMethodWindow(const QString& name, WindowFactory factory) {
    factories().insert(name, std::move(factory));
    return true;
}

bool hasMethodWindow(const QString& name) {
    return factories().contains(name);
}

QWidget* createMethodWindow(const QString& name) {
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

}  // namespace quillex::ui
