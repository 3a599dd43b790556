// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arranging the child windows of the main window without changing their sizes: most of them
// keep the size they were designed with.
class QMdiArea;
class QMdiSubWindow;

namespace quillex::app {

// Each window a title bar lower and to the right of the one before, in stacking order.
void cascadeKeepingSizes(QMdiArea* area);
// Row after row, left to right, each window in a place of its own; rows that do not fit in the
// client area are reached with its scroll bars.
void tileKeepingSizes(QMdiArea* area);
// Moves a window that sits exactly on an open one so that both title bars show, then keeps it
// inside the client area.
void moveClearOfOthers(QMdiSubWindow* sub, QMdiArea* area);

}  // namespace quillex::app
