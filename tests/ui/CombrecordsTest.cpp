// SPDX-License-Identifier: GPL-3.0-or-later
// The combine-records window and its departures from the frame: no field checks, the counter
// cleared at the start, the destination opened first and its failure shown at the first write,
// "Invalid Source File" without a full stop, and the first error ending the run.
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

// Runs the Combrecords window on small files and compares the output bytes, the messages recorded
// by the fake services and the counter in Statusbox. A test sets the two paths and, where needed,
// the group size and the answer to the append question, then starts the run. executeAndWait() is
// used where a run goes to its end; a plain click serves where the run is refused at once or has
// to be stopped midway. The counter counts groups written, not records read.
class CombrecordsTest : public WindowFixture<> {
    Q_OBJECT

    QComboBox* specbox() { return control<QComboBox>(w(), "Specbox"); }

  private slots:
    void init() {
        openFixture("Combrecords");
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void loadsWithAFixedListOfGroupSizes() {
        QCOMPARE(w()->windowTitle(), QString("Combine Records"));
        QCOMPARE(control<QLabel>(w(), "Label4")->text(), QString("Number of Records"));
        QVERIFY(!specbox()->isEditable());
        QCOMPARE(specbox()->count(), 25);
        // Item i holds i + 1, so the tests that call setCurrentIndex(2) combine three records and
        // those with index 1 combine two.
        for (int i = 0; i < 25; ++i) QCOMPARE(specbox()->itemText(i), QString::number(i + 1));
        QCOMPARE(specbox()->currentText(), QString("1"));
        // The counter's caption is the control named after the window.
        QCOMPARE(control<QLabel>(w(), "Combrecords")->text(), QString("Counter"));
        QVERIFY(!control<QLabel>(w(), "Label3"));
        QVERIFY(w()->findChild<QAction*>("mnuOnlineHelp"));
    }

    void combinesGroupsAndKeepsTheGroupSize() {
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"), dest);
        specbox()->setCurrentIndex(2);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        // Seven records in groups of three give two full groups and a last one with the single
        // record left, so the counter shows 3.
        QCOMPARE(readFile(dest), std::string("1,2,3\r\n4,5,6\r\n7\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("3"));

        // The destination now has content, so the second run asks first. It appends the same three
        // lines, which also shows that the group size was kept.
        fake().answers = {Answer::Ok};
        executeAndWait(w());
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(readFile(dest), std::string("1,2,3\r\n4,5,6\r\n7\r\n1,2,3\r\n4,5,6\r\n7\r\n"));
        QCOMPARE(specbox()->currentText(), QString("3"));
    }

    void cancelOnTheAppendQuestionWritesNothing() {
        const std::string dest = dir().write("out.txt", "old\r\n");
        setFiles(dir().write("in.txt", "a\r\n"), dest);
        fake().answers = {Answer::Cancel};
        // A plain click is enough: Cancel is given within it, and no run may be left going
        // afterwards.
        click(w(), "OKButton_0");
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        QCOMPARE(int(fake().calls.first().buttons), int(ui::Buttons::OkCancel));
        QVERIFY(!w()->isRunning());
        QCOMPARE(readFile(dest), std::string("old\r\n"));
    }

    void noFieldChecksAndTheDestinationIsOpenedFirst() {
        // With both paths empty only the source is reported; the empty destination brings no
        // message of its own.
        setFiles("", "");
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File"});

        fake().calls.clear();
        const std::string dest = dir().file("out.txt");
        setFiles(dir().file("missing.txt"), dest);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::exists(dest));  // created before the source failed
        QCOMPARE(readFile(dest), std::string());
    }

    void theSameFileAsSourceAndDestinationIsReadOnlyToItsFormerEnd() {
        const std::string file = dir().write("in.txt", "a\r\nb\r\n");
        setFiles(file, file);
        specbox()->setCurrentIndex(1);
        fake().answers = {Answer::Ok};
        executeAndWait(w());
        // The two records become one group, a,b, added at the end. Reading on past the former end
        // would take that new line as a record too and raise the counter above 1.
        QCOMPARE(readFile(file), std::string("a\r\nb\r\na,b\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("1"));
    }

    void theCounterIsClearedAtTheStart() {
        // A leftover value shows the clearing: an empty source writes no group, so the box ends up
        // empty, neither 7 nor 0.
        setText(w(), "Statusbox", "7");
        setFiles(dir().write("in.txt", ""), dir().file("out.txt"));
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QVERIFY(textOf(w(), "Statusbox").isEmpty());
    }

    void aDestinationThatCannotBeOpenedShowsAtTheFirstWrite() {
        // The parent folders do not exist, so the file cannot be created.
        const std::string dest = dir().file("no/such/dir.txt");
        setFiles(dir().write("empty.txt", ""), dest);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());  // nothing was written, so nothing failed

        setFiles(dir().write("in.txt", "a\r\nb\r\n"), dest);
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No such file or directory"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // No group reached the file, so none may be counted.
        QVERIFY(textOf(w(), "Statusbox").isEmpty());
    }

    void aWriteErrorEndsTheRunAtOnce() {
        std::string big;
        for (int i = 0; i < 200000; ++i) big += "0123456789\r\n";
        // Every write to /dev/full fails with "No space left on device". The single message shows
        // that the run does not go on to fail again.
        setFiles(dir().write("in.txt", big), "/dev/full");
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        // The group size is still 1, so a run to the end would have counted 200000. An empty box
        // reads as 0 and passes as well.
        QVERIFY(textOf(w(), "Statusbox").toInt() < 200000);
        QVERIFY(control<QPushButton>(w(), "OKButton_0")->isEnabled());
    }

    void stopBeepsAndLeavesTheRestUnread() {
        std::string big;
        for (int i = 0; i < 2000; ++i) big += "field,value\r\n";  // more than one batch of groups
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", big), dest);
        specbox()->setCurrentIndex(1);
        // One batch per slice leaves groups unwritten when the Stop click comes.
        w()->setSliceBudget(ui::SlicePump::kOneBatch);
        click(w(), "OKButton_0");
        click(w(), "Stopbutton");
        QTRY_VERIFY(!w()->isRunning());
        QCOMPARE(fake().count(ServiceCall::Beep), 1);
        const int count = textOf(w(), "Statusbox").toInt();
        // 2000 records in pairs make 1000 groups, so a lower count proves that the run ended
        // early.
        QVERIFY(count >= 1 && count < 1000);
        // A pair is written as field,value,field,value and a line end: 11 + 1 + 11 + 2 = 25 bytes.
        // A cut or unflushed group would break the product.
        QCOMPARE(readFile(dest).size(), std::size_t(count) * 25);  // whole groups, flushed
    }

    void closeEndsTheProgram() {
        // The fake services only record the request to end, so the test itself goes on.
        click(w(), "OKButton_1");
        QVERIFY(fake().ended());
    }
};

QTEST_MAIN(CombrecordsTest)
#include "CombrecordsTest.moc"
