// The reformatter grid's columns: the user may widen each one by its heading, never below its
// specified width, and a width the user set stays when a source is opened; the pick lists are
// as wide as their longest item.
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>

#include "AsciiformFixture.h"
#include "app/MainWindow.h"
#include "ui/FrameParts.h"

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
        QTableWidget* grid = f().grid();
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
        QCOMPARE(grid->columnWidth(3), ui::twips(1320) + 90);
        QCOMPARE(grid->columnWidth(1), ui::twips(1200));
    }

    // Inside the main window too, a widened column widens the window rather than hide the last.
    void aWidenedColumnWidensTheWindowInTheMainWindow() {
        app::MainWindow main;
        main.resize(1200, 800);
        main.show();
        auto* window = qobject_cast<reformat::AsciiformWindow*>(main.showMethodWindow("Asciiform"));
        QWidget* frame = window->parentWidget();
        auto* grid = window->findChild<QTableWidget*>("Thegrid");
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
