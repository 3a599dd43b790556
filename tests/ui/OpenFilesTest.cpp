// SPDX-License-Identifier: GPL-3.0-or-later
// Files named on the command line: a layout opens in its window, a data file offers the
// methods that read its kind (the likeliest first) and opens the one chosen with the file as its
// source, --method skips the list, and a method name that is not one is refused with a hint.
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/CommandLine.h"
#include "app/OpenFiles.h"
#include "app/OpeningChoice.h"
#include "support/MainWindowFixture.h"

using namespace quillex;
using namespace quillex::testing;

// Each test writes a small file through the fixture, hands its path to app::openFiles with the
// live main window, and then looks for one of two results: a child dialog named OpenWithDialog, or
// a current window in the MDI area. The program is started and stopped around every test, so
// nothing left open by one can satisfy the next. The dialog is looked up afresh at each use, so a
// null chooser() means that no list is up at that moment.
class OpenFilesTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QDialog* chooser() const { return main_->findChild<QDialog*>("OpenWithDialog"); }
    // The names come from Qt::UserRole, not from the text shown, so they can be compared with a
    // window's objectName(). Call this only while the dialog is up, since chooser() is used here
    // without a null check.
    QStringList listed() const {
        QStringList windows;
        const auto* list = chooser()->findChild<QListWidget*>("MethodList");
        for (int i = 0; i < list->count(); ++i)
            windows << list->item(i)->data(Qt::UserRole).toString();
        return windows;
    }
    // currentSubWindow() answers even while the application is not the active one, which
    // activeSubWindow() does not, so these tests need no focus.
    QWidget* active() const {
        QMdiSubWindow* sub = main_->mdiArea()->currentSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    QString write(const char* name, const std::string& bytes) const {
        return q(home_->write(name, bytes));
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    // What the sniffer makes of each kind decides the order; the first is what Enter opens.
    void theListOffersTheMethodsOfTheKindLikeliestFirst_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("comma-delimited")
            << QByteArray("name,town,age\r\nAda,Leeds,36\r\nBob,York,41\r\nCy,Hull,29\r\n")
            << QStringList{"Asciiform", "Conv2fix", "Verticalform", "HTMLform", "Combrecords"};
        QTest::newRow("tab-separated")
            << QByteArray("name\ttown\tage\r\nAda\tLeeds\t36\r\nBob\tYork\t41\r\n")
            << QStringList{"Tabform", "Misccon", "Combrecords"};
        QTest::newRow("other delimiter")
            << QByteArray("name|town|age\r\nAda|Leeds|36\r\nBob|York|41\r\nCy|Hull|29\r\n")
            << QStringList{"Misccon", "Combrecords"};
        // All four lines are 17 bytes long with columns starting at 1, 7 and 16. "Cyril" leaves a
        // single blank before the second column, so the columns show only when the lines are
        // compared.
        QTest::newRow("fixed-width")
            << QByteArray(
                   "Ada   Leeds    36\r\nBob   York     41\r\nCyril Hull     29\r\n"
                   "Dee   Ripon    52\r\n")
            << QStringList{"Fixedwform", "FW_restr", "Fixedtxt", "Combrecords"};
    }
    void theListOffersTheMethodsOfTheKindLikeliestFirst() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, windows);
        // The name is the same for every row, so the different orders can come only from the
        // bytes.
        const QString path = write("people.dat", bytes.toStdString());
        app::openFiles({path}, {}, main_.get());
        QVERIFY(chooser());
        QCOMPARE(chooser()->windowTitle(), QString("Open people.dat with"));
        QCOMPARE(listed(), windows);
        QVERIFY(main_->mdiArea()->subWindowList().isEmpty());  // nothing opens before a choice
        // Every entry shows whole, its name and its command, without scrolling sideways.
        auto* list = chooser()->findChild<QListWidget*>("MethodList");
        // sizeHintForColumn(0) is the width of the widest entry, so one comparison covers them
        // all.
        QVERIFY(list->viewport()->width() >= list->sizeHintForColumn(0));
    }

    void theChosenMethodOpensWithTheFileAsItsSource() {
        const QString path = write("people.csv", "a,b\r\n1,2\r\n3,4\r\n");
        app::openFiles({path}, {}, main_.get());
        auto* list = chooser()->findChild<QListWidget*>("MethodList");
        // The row is found by name because the order belongs to the sniffer. A missing name would
        // give -1, which selects no entry.
        list->setCurrentRow(int(listed().indexOf("Conv2fix")));
        chooser()->findChild<QPushButton*>("OpenButton")->click();
        // Deletion waits for the event loop, so this polls; a plain QVERIFY could still find the
        // dialog.
        QTRY_VERIFY(!chooser());  // it closes (and deletes itself) once used
        QCOMPARE(active()->objectName(), QString("Conv2fix"));
        QCOMPARE(textOf(active(), "Sourcebox"), path);
    }

    void cancelOpensNothing() {
        app::openFiles({write("people.csv", "a,b\r\n1,2\r\n")}, {}, main_.get());
        chooser()->findChild<QPushButton*>("CancelButton")->click();
        QTRY_VERIFY(!chooser());
        QVERIFY(main_->mdiArea()->subWindowList().isEmpty());
    }

    void aLayoutOpensInItsWindowWithoutTheList() {
        const QString asc = write("people.asc", "1\t\tUpper Case\r\n\t[1]-[2]\t\r\n\t\t\r\n");
        app::openFiles({asc}, {}, main_.get());
        QVERIFY(!chooser());
        QCOMPARE(active()->objectName(), QString("Asciiform"));
        const auto* grid = active()->findChild<QTableView*>("Thegrid");
        // "Upper Case" is the third tab-separated field of the file's first line but lands in the
        // grid's column 4: file fields and grid columns do not share their numbers.
        QCOMPARE(grid->model()->index(0, 4).data().toString(), QString("Upper Case"));

        const std::string fixed = "1,10\r\n11, 6,N\r\n\r\n17,3\r\n";
        app::openFiles({write("people-layout.txt", fixed)}, {}, main_.get());
        QVERIFY(!chooser());
        QCOMPARE(active()->objectName(), QString("Fixedtxt"));
        // The text box gives back "\n" for each "\r\n", while the empty line and the blank before
        // the 6 stay as they were in the file.
        QCOMPARE(active()->findChild<QPlainTextEdit*>("Text1")->toPlainText(),
                 QString::fromStdString("1,10\n11, 6,N\n\n17,3\n"));
    }

    // Layouts of the three fixed-width windows, and data that only looks a little like one.
    void fixedWidthLayoutsAreToldFromData() {
        QVERIFY(app::looksLikeFixedLayout("1,10\r\n11,6,N\r\n", true));
        QVERIFY(app::looksLikeFixedLayout("10,L\n5,Z\n", true));
        // Blanks inside a number, a small letter and two entries joined by "|" on one line are all
        // accepted.
        QVERIFY(app::looksLikeFixedLayout(" 1 0 ,r|1,10\r\n", true));
        // One line that does not fit is enough to refuse the whole text, even after a good one.
        QVERIFY(!app::looksLikeFixedLayout("1,10\r\nAda,36\r\n", true));
        QVERIFY(!app::looksLikeFixedLayout("1,10,20\r\n", true));
        // Blank lines alone do not make a layout, though the one opened in the test above has an
        // empty line between its entries.
        QVERIFY(!app::looksLikeFixedLayout("\r\n  \r\n", true));
    }

    void dashDashMethodOpensTheWindowWithoutTheList() {
        // Verticalform is not in the list expected for tab-separated data, so a named method is
        // taken even where the list would not offer it.
        const QString path = write("people.tsv", "a\tb\r\n");
        app::StartRequest request;
        // The result is an empty optional here, and what was asked for is left in the request. The
        // command csv2list has become the window name Verticalform by then, which is the form
        // openFiles takes.
        QCOMPARE(app::answerArguments({"quillex", "--method=csv2list", path}, &request),
                 std::optional<int>());
        QCOMPARE(request.methodWindow, QString("Verticalform"));
        QCOMPARE(request.files, QStringList{path});
        app::openFiles(request.files, request.methodWindow, main_.get());
        QVERIFY(!chooser());
        QCOMPARE(active()->objectName(), QString("Verticalform"));
        QCOMPARE(textOf(active(), "Sourcebox"), path);
    }
};

QTEST_MAIN(OpenFilesTest)
#include "OpenFilesTest.moc"
