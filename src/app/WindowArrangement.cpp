// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "ui/FrameParts.h"

namespace quillex::app {
namespace {

// Stacking order runs from the bottom window to the top one, so the last entry is the topmost.
// Hidden and minimized windows are left out and keep their places.
QList<QMdiSubWindow*> shownWindows(QMdiArea* area) {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized()) shown << sub;
    return shown;
}

int titleBarStep(const QMdiSubWindow* sub) {
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) + 4;
}

void showNormally(QMdiSubWindow* sub) {
    if (sub->isMaximized()) sub->showNormal();
}

}  // namespace

void cascadeKeepingSizes(QMdiArea* area) {
    const QList<QMdiSubWindow*> shown = shownWindows(area);
    const QSize room = area->viewport()->size();
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : shown) {
        // Restored before the size is tested, or the maximized size would be measured instead of
        // its own.
        showNormally(sub);
        // Back at the corner when the next step would leave the client area.
        if (at.x() + sub->width() > room.width() || at.y() + sub->height() > room.height())
            at = QPoint(0, 0);
        // With a step of 28, an area of 800 x 600 and windows of 700 x 500, the fourth lands at
        // 84,84 (784 x 584 still fits). The fifth would reach 812 at 112,112 and goes back to 0,0.
        sub->move(at);
        const int step = titleBarStep(sub);
        at += QPoint(step, step);
    }
    // The last window was already on top, so activating it keeps the stacking in step with the
    // cascade. last() needs a list that is not empty.
    if (!shown.isEmpty()) area->setActiveSubWindow(shown.last());
}

void tileKeepingSizes(QMdiArea* area) {
    const QList<QMdiSubWindow*> shown = shownWindows(area);
    for (QMdiSubWindow* sub : shown) showNormally(sub);
    // Rows as wide as the area; where they run below it, its vertical bar takes some of the width.
    const auto rows = [&](int width, QList<QPoint>& places) {
        places.clear();
        int x = 0, y = 0, rowHeight = 0;
        for (const QMdiSubWindow* sub : shown) {
            // At a width of 800, windows of 300 x 200, 400 x 250 and 200 x 100 go to 0,0, then
            // 300,0, then 0,250, since 700 + 200 is too wide. The result is a height of 350.
            if (x > 0 && x + sub->width() > width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            places << QPoint(x, y);
            x += sub->width();
            rowHeight = std::max(rowHeight, sub->height());
        }
        return y + rowHeight;
    };
    const QScrollBar* down = area->verticalScrollBar();
    // A bar already on screen has been taken off the viewport's width, so it counts as 0 and no
    // second pass is needed.
    const int bar = down->isVisible() ? 0 : down->sizeHint().width();
    QList<QPoint> places;
    if (rows(area->viewport()->width(), places) > area->viewport()->height() && bar > 0)
        rows(area->viewport()->width() - bar, places);
    // places holds one point for each shown window in the same order, as rows clears it at the
    // start of each pass.
    for (qsizetype i = 0; i < shown.size(); ++i) shown[i]->move(places[i]);
}

void moveClearOfOthers(QMdiSubWindow* sub, QMdiArea* area) {
    const int step = titleBarStep(sub);
    const auto occupied = [&](QPoint at) {
        for (const QMdiSubWindow* other : area->subWindowList())
            if (other != sub && other->isVisible() && other->pos() == at) return true;
        return false;
    };
    QPoint at = sub->pos();
    // Only an identical position counts as occupied, not an overlap. After 50 steps the search
    // ends and the last position is used, even if it is taken.
    for (int tries = 0; occupied(at) && tries < 50; ++tries) at += QPoint(step, step);
    sub->move(ui::fitInside(at, sub->size(), area->viewport()->size()));
}

}  // namespace quillex::app
