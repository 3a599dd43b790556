// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationIcon.h"

namespace quillex::app {

QIcon applicationIcon() {
    QIcon icon;
    // One image per size lets Qt pick a close match rather than scale a single picture.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quillex-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace quillex::app
