// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own icon (dist/icons), for the title bar of every window.
#include <QIcon>

namespace quillex::app {

QIcon applicationIcon();

}  // namespace quillex::app
