// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowMenu.h"

#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "app/WindowArrangement.h"
#include "ui/FrameParts.h"

namespace quillex::app {
namespace {

// The fixed items, then one checkable item per open window, the active one checked; the list is
// made afresh each time the menu opens.
void fillWindowMenu(QMenu* menu, QMdiArea* area) {
    menu->clear();
    // The action groups are children of the menu but not actions, so clear() leaves them. Without
    // this, one more would stay behind at each opening.
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    QObject::connect(ui::addMenuItem(menu, "mnuCascade", QStringLiteral("&Cascade")),
                     &QAction::triggered, area, [area] { cascadeKeepingSizes(area); });
    QObject::connect(ui::addMenuItem(menu, "mnuTile", QStringLiteral("&Tile")), &QAction::triggered,
                     area, [area] { tileKeepingSizes(area); });
    QObject::connect(ui::addMenuItem(menu, "mnuCloseAll", QStringLiteral("Close &All")),
                     &QAction::triggered, area, &QMdiArea::closeAllSubWindows);
    // Creation order keeps a window's number the same when another one is activated, which
    // stacking order would not.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    menu->addSeparator();
    auto* group = new QActionGroup(menu);
    int number = 0;
    for (QMdiSubWindow* sub : windows) {
        ++number;
        // A single & would be taken as a shortcut marker, so "A&B" becomes "A&&B" to show as
        // written.
        const QString caption = sub->windowTitle().trimmed().replace('&', QStringLiteral("&&"));
        // Only 1 to 9 get a digit as shortcut key. The caption is filled in last, so a "%1" inside
        // it stays as it is.
        QAction* item =
            menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(caption)
                                        : QStringLiteral("%1 %2").arg(number).arg(caption));
        // Needs a widget inside each subwindow; widget() is used without a null test.
        item->setObjectName("mnuWindow_" + sub->widget()->objectName());
        item->setCheckable(true);
        item->setChecked(sub == area->activeSubWindow());
        // A QActionGroup is exclusive by default, so at most one window is checked at a time.
        group->addAction(item);
        // The item stays until the next refill and may outlive its window. The QPointer is then
        // null and the click does nothing.
        QObject::connect(item, &QAction::triggered, area, [area, sub = QPointer(sub)] {
            if (!sub) return;
            if (sub->isMinimized()) sub->showNormal();
            area->setActiveSubWindow(sub);
        });
    }
}

}  // namespace

QMenu* addWindowMenu(QMenuBar* bar, QMdiArea* area) {
    QMenu* menu = bar->addMenu(QStringLiteral("&Window"));
    menu->setObjectName("mnuWindow");
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, area] { fillWindowMenu(menu, area); });
    // Filled once at the start too, so the items exist before the menu is first opened.
    fillWindowMenu(menu, area);
    return menu;
}

}  // namespace quillex::app
