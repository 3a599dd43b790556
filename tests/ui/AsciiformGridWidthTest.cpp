// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter grid's columns: filling the grid starts each one at what its content needs
// (within a cap), a wider window widens them; the user may widen each one by its heading, never
// below its specified width, and a width the user set stays; the pick lists are as wide as their
// longest item.
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>

#include "AsciiformFixture.h"
#include "app/MainWindow.h"
#include "ui/FrameParts.h"
#include "windows/reformat/SpecGridWidget.h"

using namespace quillex;
using namespace quillex::testing;

class AsciiformGridWidthTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> fixture_;
    AsciiformFixture& f() { return *fixture_; }

  private slots:
    void init() { fixture_ = std::make_unique<AsciiformFixture>(); }
    void cleanup() { fixture_.reset(); }

    void theColumnWidthsAfterAResize() {
        f().open();
        reformat::SpecGridWidget* grid = f().grid();
        QHeaderView* header = grid->horizontalHeader();
        QCOMPARE(header->sectionResizeMode(3), QHeaderView::Interactive);

        header->resizeSection(3, ui::twips(1320) + 90);  // widened by the user
        QCOMPARE(grid->columnWidth(3), ui::twips(1320) + 90);
        header->resizeSection(4, 20);  // never below the specified width
        QCOMPARE(grid->columnWidth(4), ui::twips(1440));
        header->resizeSection(0, 2);  // nor below what the field numbers need
        QVERIFY(grid->columnWidth(0) >= ui::twips(300));
        // The grid grows with its columns, so that none of them is hidden.
        int columns = 0;
        for (int c = 0; c < 5; ++c) columns += grid->columnWidth(c);
        QCOMPARE(grid->width(),
                 columns + 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width());

        // Opening a source changes no width the user set.
        QStringList fields;
        for (int k = 1; k <= 120; ++k) fields << QString("v%1").arg(k);
        f().openSource(f().dir.write("many.csv", fields.join(',').toStdString() + "\r\n"));
        QCOMPARE(f().dataRows(), 139);
        f().w()->resize(f().w()->minimumSizeHint());  // no room to share out
        QTRY_COMPARE(grid->width(), grid->minimumWidth());
        QCOMPARE(grid->columnWidth(3), ui::twips(1320) + 90);
        QCOMPARE(grid->columnWidth(1), ui::twips(1200));
    }

    void theColumnsFitTheirContentAndShareAWiderWindow() {
        f().open();
        auto* grid = qobject_cast<reformat::SpecGridWidget*>(f().grid());
        const QFontMetrics metrics = grid->fontMetrics();
        const auto shownWhole = [&](int row, int column) {
            return metrics.horizontalAdvance(f().cell(row, column)) <=
                   grid->columnWidth(column) - 6;
        };
        const int specified[] = {300, 1200, 1880, 1320, 1440};
        const auto columnsFit = [&] {
            int sum = 0;
            for (int c = 0; c < 5; ++c) sum += grid->columnWidth(c);
            return sum == grid->width() - 2 * grid->frameWidth() -
                              grid->verticalScrollBar()->sizeHint().width();
        };

        // Opening a source: each column as wide as its content needs, never below its specified
        // width nor above the cap.
        f().openSource(f().dir.write("in.csv", "a,somewhat longer than the column\r\n"));
        QVERIFY(grid->columnWidth(1) > ui::twips(1200) && shownWhole(2, 1));
        QVERIFY(grid->columnWidth(2) > ui::twips(1880) && shownWhole(2, 2));
        QCOMPARE(grid->columnWidth(3), ui::twips(1320));  // empty: the specified width
        QCOMPARE(grid->columnWidth(4), ui::twips(1440));
        // Opening a layout fits again, but a width the user set stays.
        grid->horizontalHeader()->resizeSection(4, ui::twips(1440) + 30);
        f().openLayout(f().dir.write(
            "long.asc", "1  a\ta fixed text wider than its column\tMASK=[1] and a lot more\r\n"));
        QVERIFY(grid->columnWidth(3) > ui::twips(1320) && shownWhole(1, 3));
        QCOMPARE(grid->columnWidth(4), ui::twips(1440) + 30);
        int own[5];
        for (int c = 0; c < 5; ++c) {
            own[c] = grid->columnWidth(c);
            QVERIFY(own[c] >= ui::twips(specified[c]));
            QVERIFY(c == 4 || own[c] <= std::max(ui::twips(specified[c]), grid->widthCap()));
        }
        QVERIFY(columnsFit());

        // A wider window: the grid and the lists widen, and the columns the user did not size
        // share the room; narrower again, they are back at their own widths.
        QWidget* lists = f().widget("Listplace");
        const int listsBefore = lists->width();
        f().w()->resize(1800, 700);
        QTRY_VERIFY(grid->width() > grid->minimumWidth() && lists->width() > listsBefore);
        QVERIFY(columnsFit());
        for (int c = 1; c < 4; ++c) QVERIFY(grid->columnWidth(c) > own[c]);
        QCOMPARE(grid->columnWidth(0), own[0]);
        QCOMPARE(grid->columnWidth(4), own[4]);
        f().w()->resize(f().w()->minimumSizeHint());
        QTRY_COMPARE(grid->width(), grid->minimumWidth());
        for (int c = 0; c < 5; ++c) QCOMPARE(grid->columnWidth(c), own[c]);
    }

    // Inside the main window too, a widened column widens the window rather than hide the last.
    void aWidenedColumnWidensTheWindowInTheMainWindow() {
        app::MainWindow main;
        main.resize(1200, 800);
        main.show();
        auto* window = qobject_cast<reformat::AsciiformWindow*>(main.showMethodWindow("Asciiform"));
        QWidget* frame = window->parentWidget();
        auto* grid = window->findChild<reformat::SpecGridWidget*>("Thegrid");
        const int before = frame->width();
        grid->horizontalHeader()->resizeSection(3, grid->columnWidth(3) + 200);
        QVERIFY(frame->width() >= before + 200 - 1);
        QVERIFY(frame->width() >= frame->minimumSizeHint().width());
        QVERIFY(
            QRect(QPoint(0, 0), main.mdiArea()->viewport()->size()).contains(frame->geometry()));
    }

    void thePickListsAreWideEnoughForTheirLongestItem() {
        const QString longest = "MASK=([1][2][3]) [4][5][6]-[7][8][9][10] and a good deal more";
        f().dir.write("Formats.txt", longest.toStdString() + "\r\n");
        f().open();
        QListWidget* list = f().formatList();
        f().clickCell(1, 4);
        QVERIFY(list->isVisible());
        QVERIFY2(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(longest),
                 qPrintable(QString::number(list->viewport()->width())));
    }
};

QTEST_MAIN(AsciiformGridWidthTest)
#include "AsciiformGridWidthTest.moc"
