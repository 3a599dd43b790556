// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpSections.h"

#include "core/MethodTable.h"

namespace quillex::app {

// Looks the window up in the method table and returns its row's anchor, empty when no row matches.
QString helpSectionOf(const QString& windowName) {
    const core::Method* method = core::methodOfWindow(windowName.toStdString());
    return method ? QString::fromUtf8(method->helpAnchor) : QString();
}

}  // namespace quillex::app
