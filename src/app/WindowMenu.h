// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's "&Window" menu: Cascade, Tile, Close All and the list of open windows.
class QMdiArea;
class QMenu;
class QMenuBar;

namespace quillex::app {

QMenu* addWindowMenu(QMenuBar* bar, QMdiArea* area);

}  // namespace quillex::app
