// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window's shape: the pick lists stand to the right of the grid, never over it,
// also after a layout widened a column; a wider window widens the grid as well as the lists; the
// window is never smaller than its controls need; the toolbar buttons are named.
#include <QMdiArea>
#include <QScrollBar>

#include "AsciiformFixture.h"
#include "app/MainWindow.h"
#include "windows/reformat/ToolbarWidget.h"

using namespace quillex;
using namespace quillex::testing;

class AsciiformShapeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    AsciiformFixture& f() { return *f_; }

    // The window inside a main window, its frame at the given size, a source of 26 fields read.
    struct InMain {
        app::MainWindow main;
        reformat::AsciiformWindow* window = nullptr;
        QWidget* frame = nullptr;
    };
    void openInMain(InMain& in, QSize frameSize) {
        in.main.resize(1200, 800);
        in.main.show();
        in.window = qobject_cast<reformat::AsciiformWindow*>(in.main.showMethodWindow("Asciiform"));
        QVERIFY(in.window);
        in.frame = in.window->parentWidget();
        in.frame->resize(frameSize);
        QStringList fields;
        for (int k = 1; k <= 26; ++k) fields << QString("v%1").arg(k);
        f().fake().files = {q(f().dir.write("in.csv", fields.join(',').toStdString() + "\r\n"))};
        in.window->findChild<QAction*>("mnuAscii")->trigger();
    }
    static QRect placeIn(const QWidget* widget, const QWidget* window) {
        return {widget->mapTo(window, QPoint()), widget->size()};
    }

  private slots:
    void init() { f_ = std::make_unique<AsciiformFixture>(); }
    void cleanup() { f_.reset(); }

    void afterOpenSpecTheListsStandRightOfTheGrid() {
        InMain in;
        openInMain(in, {700, 420});
        if (QTest::currentTestFailed()) return;
        f().fake().files = {q(f().dir.write(
            "long.asc",
            "1  alpha\t\tMASK=([1][2][3]) [4][5][6]-[7][8][9][10] [11][12][13][14]\r\n"))};
        in.window->findChild<QAction*>("mnuOpen")->trigger();
        auto* grid = in.window->findChild<reformat::SpecGridWidget*>("Thegrid");
        auto* formats = in.window->findChild<QAbstractItemView*>("Selectionlist_2");
        auto* lineups = in.window->findChild<QAbstractItemView*>("Selectionlist_3");
        QVERIFY(formats->isVisible());
        QTRY_VERIFY(placeIn(formats, in.window).left() > placeIn(grid, in.window).right());
        QVERIFY(in.window->rect().contains(placeIn(formats, in.window)));
        QVERIFY(in.window->rect().contains(placeIn(grid, in.window)));
        QVERIFY(in.main.mdiArea()->viewport()->rect().contains(in.frame->geometry()));

        // The 27 lineup entries do not fit its height: the list scrolls.
        grid->setCurrent(1, reformat::SpecGridWidget::Lineup);
        QVERIFY(lineups->isVisible());
        QVERIFY(in.window->rect().contains(placeIn(lineups, in.window)));
        QTRY_VERIFY(lineups->verticalScrollBar()->isVisible());
    }

    // From its least width on, every wider window widens the grid, and the lists until they
    // have their room.
    void aWiderWindowWidensTheGrid() {
        f().open();
        QWidget* grid = f().grid();
        QWidget* lists = f().widget("Listplace");
        const int least = f().w()->minimumSizeHint().width();
        f().w()->resize(least, 520);
        QTRY_COMPARE(grid->width(), grid->minimumWidth());
        int gridBefore = grid->width();
        int listsBefore = lists->width();
        for (int width = least + 20; width <= least + 480; width += 20) {
            f().w()->resize(width, 520);
            QTRY_VERIFY2(grid->width() > gridBefore, qPrintable(QString::number(width)));
            QVERIFY(lists->width() >= listsBefore);
            QVERIFY(lists->width() <= lists->maximumWidth());
            gridBefore = grid->width();
            listsBefore = lists->width();
        }
        QCOMPARE(lists->width(), lists->maximumWidth());
    }

    // Shrunk inside the main window (as by the preview's dock taking room), the window keeps
    // its least size instead of cutting off its bottom.
    void theWindowKeepsItsLeastSize() {
        InMain in;
        openInMain(in, {700, 420});
        if (QTest::currentTestFailed()) return;
        const QSize least = in.window->minimumSizeHint();
        in.frame->resize(300, 200);
        QTRY_VERIFY(in.window->width() >= least.width() && in.window->height() >= least.height());
        in.frame->showMaximized();
        in.main.resize(500, 300);
        QTRY_VERIFY(in.window->width() >= least.width() && in.window->height() >= least.height());
    }

    void theToolbarButtonsAreNamedByTheirTooltips() {
        f().open();
        const QStringList names = {"Open Ascii file", "Separator", "New file",
                                   "Open file",       "Save file", "Insert Item",
                                   "Remove Item",     "Separator", "Help"};
        for (int i = 0; i < reformat::ToolbarWidget::kButtons; ++i)
            QCOMPARE(f().widget(QString("Thebutton_%1").arg(i))->accessibleName(), names[i]);
    }
};

QTEST_MAIN(AsciiformShapeTest)
#include "AsciiformShapeTest.moc"
