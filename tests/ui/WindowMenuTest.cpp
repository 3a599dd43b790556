// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Window menu: Cascade and Tile keep every window's size, Close All, the list
// of open windows; a new window that would cover an open one exactly is moved clear of it.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <cstdlib>

#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;

// The tests open windows through the main window, trigger the menu's actions by object name, and
// compare positions and sizes taken before and after. Those are measured in the viewport of the
// MDI area, so every test depends on the size the main window has at that moment: init sets a
// roomy one, and tests about lack of space shrink it themselves.
class WindowMenuTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QList<QMdiSubWindow*> open(const QStringList& names) {
        // The frames come back in the order of the names, which the tests rely on when they index
        // them. Each is picked up as the active subwindow, so showing a window has to make it the
        // active one.
        QList<QMdiSubWindow*> frames;
        for (const QString& name : names) {
            main_->showMethodWindow(name);
            frames << main_->mdiArea()->activeSubWindow();
        }
        return frames;
    }
    void trigger(const QString& item) {
        QMenu* menu = main_->findChild<QMenu*>("mnuWindow");
        // The menu is never really popped up, so the signal is sent by hand to let it refresh its
        // entries before one is looked up. An item name that does not exist would end in a null
        // pointer.
        emit menu->aboutToShow();
        menu->findChild<QAction*>(item)->trigger();
    }
    static QList<QSize> sizes(const QList<QMdiSubWindow*>& frames) {
        QList<QSize> list;
        for (const QMdiSubWindow* frame : frames) list << frame->size();
        return list;
    }
    static QList<QRect> geometries(const QList<QMdiSubWindow*>& frames) {
        QList<QRect> list;
        for (const QMdiSubWindow* frame : frames) list << frame->geometry();
        return list;
    }
    bool inside(const QMdiSubWindow* frame) const {
        // Frame positions are relative to the viewport, hence a rectangle starting at 0,0. A frame
        // that sticks out by a single pixel does not count as inside.
        return QRect(QPoint(0, 0), main_->mdiArea()->viewport()->size())
            .contains(frame->geometry());
    }

  private slots:
    void init() {
        startProgram();
        main_->resize(1400, 900);
    }
    void cleanup() { stopProgram(); }

    void listsTheOpenWindowsAfterItsCommands() {
        // HTMLform is opened last and is therefore the active one, which is why it alone carries
        // the check mark below.
        open({"Tabform", "HTMLform"});
        QMenu* menu = main_->findChild<QMenu*>("mnuWindow");
        QCOMPARE(menu->title(), QString("&Window"));
        emit menu->aboutToShow();
        QStringList items;
        for (const QAction* action : menu->actions())
            items << (action->isSeparator() ? QString("-") : action->text());
        QCOMPARE(items, (QStringList{"&Cascade", "&Tile", "Close &All", "-",
                                     "&1 Tab to Comma-Delimited", "&2 HTML Table Tags"}));
        QVERIFY(menu->findChild<QAction*>("mnuWindow_HTMLform")->isChecked());
        QVERIFY(!menu->findChild<QAction*>("mnuWindow_Tabform")->isChecked());
        // Choosing an entry must bring that window to the front, although the other was active.
        trigger("mnuWindow_Tabform");
        QCOMPARE(main_->mdiArea()->activeSubWindow()->widget()->objectName(), QString("Tabform"));
    }

    void tileKeepsTheSizesAndOverlapsNothingWhereThereIsRoom() {
        const QList<QMdiSubWindow*> frames = open({"Tabform", "HTMLform", "Misccon", "Fixedwform"});
        const QList<QSize> before = sizes(frames);
        trigger("mnuTile");
        QCOMPARE(sizes(frames), before);
        for (int i = 0; i < frames.size(); ++i) {
            QVERIFY(inside(frames[i]));
            // Starting at i + 1 compares each pair once, 6 pairs for four windows. Frames that
            // only touch do not intersect, so tiling without gaps is allowed.
            for (int j = i + 1; j < frames.size(); ++j)
                QVERIFY2(!frames[i]->geometry().intersects(frames[j]->geometry()),
                         qPrintable(frames[i]->objectName() + " " + frames[j]->objectName()));
        }
    }

    static QStringList nineWindows() {
        return {"Fixedwform", "Conv2fix",    "FW_restr", "Verticalform", "Tabform",
                "Misccon",    "Combrecords", "HTMLform", "Combine"};
    }
    static QString firstOverlap(const QList<QMdiSubWindow*>& frames) {
        // Returns the names of the first overlapping pair and an empty string when there is none,
        // so a failed comparison prints which windows collide.
        for (int i = 0; i < frames.size(); ++i)
            for (int j = i + 1; j < frames.size(); ++j)
                if (frames[i]->geometry().intersects(frames[j]->geometry()))
                    return frames[i]->objectName() + " " + frames[j]->objectName();
        return {};
    }

    // Too small for them all: each still gets its own place, and the area scrolls to it.
    void tileInASmallFrameGivesEachWindowItsOwnPlace() {
        const QList<QMdiSubWindow*> frames = open(nineWindows());
        const QList<QSize> before = sizes(frames);
        main_->resize(640, 420);
        // The new size has to reach the MDI area before Tile measures it.
        QApplication::processEvents();
        trigger("mnuTile");
        QApplication::processEvents();
        QCOMPARE(sizes(frames), before);
        QCOMPARE(firstOverlap(frames), QString());
        // Kept by value, so the second Tile can be compared with the first after the frames have
        // been moved again.
        const QList<QRect> places = geometries(frames);
        QCOMPARE(places.first().topLeft(), QPoint(0, 0));
        QCOMPARE(firstUnreachableWindow(), QString());  // leaves the area scrolled to its end
        // Tiled again from there: the same places, from the top left of the whole area.
        trigger("mnuTile");
        QApplication::processEvents();
        QCOMPARE(geometries(frames), places);
        QCOMPARE(firstUnreachableWindow(), QString());
    }

    // Two windows fit across the area until the rows below bring its vertical bar: then the
    // second goes to the next row rather than under the bar.
    void tileLeavesRoomForTheBarItsRowsBring() {
        const QList<QMdiSubWindow*> frames = open({"Fixedwform", "Conv2fix", "FW_restr"});
        QMdiArea* area = main_->mdiArea();
        // Room for two frames side by side with 4 pixels to spare, less than a scroll bar takes:
        // with frames of 500 and 400 the area is 904 wide. The height of 300 is too small for the
        // rows, which forces the vertical bar.
        const QSize wanted(frames[0]->width() + frames[1]->width() + 4, 300);
        // The main window is changed by the difference between the wanted and the present
        // viewport, so menus and borders need not be known.
        main_->resize(main_->size() + wanted - area->viewport()->size());
        QApplication::processEvents();
        QCOMPARE(area->viewport()->size(), wanted);
        // Cascade first gives a start without a vertical bar, so the bar seen after Tile must come
        // from the tiled rows.
        trigger("mnuCascade");
        QApplication::processEvents();
        QVERIFY(!area->verticalScrollBar()->isVisible());
        trigger("mnuTile");
        QApplication::processEvents();
        QVERIFY(area->verticalScrollBar()->isVisible());
        // Had the second window stayed in the first row, the vertical bar would have narrowed the
        // area below the width of both, and a horizontal bar would have appeared.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(firstOverlap(frames), QString());
    }

    void windowsLeftOutsideByAShrinkCanStillBeReached() {
        open(nineWindows());
        // Tiled while there is room and not again after the shrink, so the windows keep places
        // that now lie outside the area.
        trigger("mnuTile");
        main_->resize(640, 420);
        QApplication::processEvents();
        QCOMPARE(firstUnreachableWindow(), QString());
    }

    void cascadeStepsEachWindowDownAndRight() {
        const QList<QMdiSubWindow*> frames = open({"Tabform", "HTMLform", "Misccon"});
        const QList<QSize> before = sizes(frames);
        trigger("mnuCascade");
        QCOMPARE(sizes(frames), before);
        QCOMPARE(frames[0]->pos(), QPoint(0, 0));
        // The distance itself is not fixed by the test, only that it is positive, equal in both
        // directions and the same for each window. A step of 20 would give 0,0 then 20,20 then
        // 40,40.
        const QPoint step = frames[1]->pos() - frames[0]->pos();
        QVERIFY(step.x() > 0 && step.x() == step.y());
        QCOMPARE(frames[2]->pos() - frames[1]->pos(), step);
        QCOMPARE(main_->mdiArea()->activeSubWindow(), frames[2]);
    }

    void closeAllClosesEveryWindow() {
        open({"Tabform", "HTMLform"});
        trigger("mnuCloseAll");
        // Closing may be completed by later events, so the list is polled until it is empty.
        QTRY_VERIFY(main_->mdiArea()->subWindowList().isEmpty());
    }

    // Two windows of one size with the same placement would hide the first one's title bar.
    void aNewWindowOnTopOfAnOpenOneIsMovedClearOfIt() {
        const QList<QMdiSubWindow*> frames = open({"Fixedwform", "FW_restr"});
        // A precondition of the case: only frames of equal size could cover each other exactly.
        QCOMPARE(frames[0]->size(), frames[1]->size());
        const QPoint offset = frames[1]->pos() - frames[0]->pos();
        // Moved both right and down, so the title bar and the left edge of the first window stay
        // visible.
        QVERIFY2(offset.x() > 0 && offset.y() > 0,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        QVERIFY(inside(frames[1]));
    }
};

QTEST_MAIN(WindowMenuTest)
#include "WindowMenuTest.moc"
