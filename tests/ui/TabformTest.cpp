// SPDX-License-Identifier: GPL-3.0-or-later
// The tab window on the converter frame: checks in order, the append question, open failures,
// the counter, Stop, and an error in the loop reported once at the end.
#include <QSignalSpy>

#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

// Qt Test runs init before and cleanup after each test slot and each data row, so every case
// starts from its own opened window. The tests fill the fields, press the buttons by object name,
// and then compare three things: the calls recorded by the scripted services, the text of the
// widgets and the bytes of the destination file. Answers have to be queued before the click that
// needs them.
class TabformTest : public WindowFixture<> {
    Q_OBJECT

  private slots:
    void init() {
        openFixture("Tabform");
        // The tests use w() without checking it. A failure here makes Qt Test skip the test
        // function, so a window that did not open cannot lead to a null dereference.
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void loadsWithTheFrameControls() {
        QCOMPARE(w()->windowTitle(), QString("Tab to Comma-Delimited"));
        QCOMPARE(control<QLabel>(w(), "Label1")->text(), QString("Source File "));
        QCOMPARE(control<QLabel>(w(), "Label2")->text(), QString("Destination File "));
        QCOMPARE(control<QLabel>(w(), "Label3")->text(), QString("Counter"));
        QCOMPARE(control<QPushButton>(w(), "OKButton_0")->text(), QString("&Execute"));
        QCOMPARE(control<QPushButton>(w(), "OKButton_1")->text(), QString("&Close"));
        QCOMPARE(control<QPushButton>(w(), "Stopbutton")->text(), QString("Stop"));
        QVERIFY(textOf(w(), "Statusbox").isEmpty());
        QVERIFY(w()->findChild<QAction*>("mnuOnlineHelp"));
    }

    void checksTheFieldsInOrder_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");  // the control that has the focus afterwards
        // Three blanks instead of an empty string: a source made of spaces alone must count as not
        // given.
        QTest::newRow("empty source")
            << "   "
            << "out.txt"
            << "Please specify the source file." << int(Icon::Exclamation) << "Sourcebox";
        QTest::newRow("empty destination")
            << "in.txt"
            << ""
            << "Please specify the destination file." << int(Icon::Exclamation) << "Destbox";
        // The names differ in letter case and in a trailing blank, and must still be taken as the
        // same file. This refusal moves no focus, so the button keeps it.
        QTest::newRow("same name") << "C:\\A.TXT"
                                   << "c:\\a.txt "
                                   << "Destination and Source files must have different names."
                                   << int(Icon::None) << "OKButton_0";
    }
    void checksTheFieldsInOrder() {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        setText(w(), "Sourcebox", source);
        setText(w(), "Destbox", destination);
        // The focus starts on the button, so finding it in Sourcebox or Destbox afterwards shows
        // that the failed check moved it there.
        control<QPushButton>(w(), "OKButton_0")->setFocus();
        click(w(), "OKButton_0");
        // Comparing the whole list also proves that the checks end at the first failure: a second
        // message would make the list longer.
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(fake().calls.first().icon), icon);
        QVERIFY(fake().calls.first().title.isEmpty());  // the program's title
        QCOMPARE(w()->focusWidget()->objectName(), focus);
        QVERIFY(!w()->isRunning());
    }

    void convertsAndCountsRecords() {
        const std::string dest = dir().file("out.txt");
        // Three records: two fields, an empty line, and a field followed by a tab with only a line
        // feed after it. The empty line is kept and counted, the trailing tab yields no empty
        // second field, and each record is written with a CR LF ending.
        setFiles(dir().write("in.txt", "a\tb\r\n\r\nc\t\n"), dest);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), std::string("\"a\",\"b\"\r\n\r\n\"c\"\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("3"));
        QVERIFY(control<QPushButton>(w(), "OKButton_0")->isEnabled());
    }

    void asksBeforeAppendingAndCancelWritesNothing() {
        const std::string dest = dir().write("out.txt", "old\r\n");
        setFiles(dir().write("in.txt", "x\n"), dest);
        // The scripted answer comes back at once inside the click, so the file can be examined
        // straight after it without waiting for a run.
        fake().answers = {Answer::Cancel};
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(int(fake().calls.first().buttons), int(ui::Buttons::OkCancel));
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        QCOMPARE(readFile(dest), std::string("old\r\n"));

        // The same window is used again, which also shows that a cancelled question leaves it
        // ready for another run.
        fake().answers = {Answer::Ok};
        executeAndWait(w());
        QCOMPARE(readFile(dest), std::string("old\r\n\"x\"\r\n"));
    }

    void emptyDestinationAndEmptySourceAskNothingAndWriteNothing() {
        const std::string dest = dir().write("out.txt", "");
        // A marker value that no run over an empty source would produce. It tells a counter that
        // was left alone from one that was reset to 0 or cleared.
        setText(w(), "Statusbox", "7");
        setFiles(dir().write("in.txt", ""), dest);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), std::string());
        QCOMPARE(textOf(w(), "Statusbox"), QString("7"));  // unchanged by an empty run
    }

    void reportsOpenFailures() {
        // The destination could be created here, so its absence afterwards proves that the source
        // is opened first and that its failure ends the attempt.
        setFiles(dir().file("missing.txt"), dir().file("out.txt"));
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});
        QVERIFY(!std::filesystem::exists(dir().file("out.txt")));

        // messages() is built from every call recorded so far; without clearing, the first message
        // would still head the list.
        fake().calls.clear();
        // The source is good this time, and the destination lies in a folder that does not exist,
        // so creating it fails.
        setFiles(dir().write("in.txt", "a\n"), dir().file("no/such/dir.txt"));
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Exclamation));
    }

    void stopAfterTheFirstSliceBeepsAndKeepsWhatWasWritten() {
        std::string big;
        const int total = 1000;  // more than one batch: slices of a batch each
        for (int i = 0; i < total; ++i) big += "field\tvalue\tmore\r\n";
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", big), dest);
        w()->setSliceBudget(ui::SlicePump::kOneBatch);
        click(w(), "OKButton_0");
        QVERIFY(w()->isRunning());
        QVERIFY(!control<QPushButton>(w(), "OKButton_0")->isEnabled());
        click(w(), "Stopbutton");  // seen after the first slice
        // The run goes on from the event loop, so the test has to keep events flowing until the
        // window reports that it has ended.
        QTRY_VERIFY(!w()->isRunning());
        QCOMPARE(fake().count(ServiceCall::Beep), 1);
        const int count = textOf(w(), "Statusbox").toInt();
        QVERIFY(count >= 1 && count < total);
        // Each record becomes "field","value","more" with its quotes, 7 + 1 + 7 + 1 + 6 = 22
        // characters, and CR LF makes 24. The equality ties the counter to the file: a record
        // counted but not written, or cut short, would break it.
        QCOMPARE(readFile(dest).size(), std::size_t(count) * 24);  // flushed, whole records
    }

    void aStopClickedBetweenRunsIsForgotten() {
        // No run is active at this click. If the request were kept, the next run would end early
        // with a beep instead of converting both records.
        click(w(), "Stopbutton");
        setFiles(dir().write("in.txt", "a\nb\n"), dir().file("out.txt"));
        executeAndWait(w());
        QCOMPARE(textOf(w(), "Statusbox"), QString("2"));
        QCOMPARE(fake().count(ServiceCall::Beep), 0);
    }

    void aWriteErrorIsReportedOnceAtTheEnd() {
        // On Linux /dev/full opens normally but fails every write for lack of space, so the error
        // arises during the run and not at the opening. A list with one message also shows that no
        // append question came up.
        setFiles(dir().write("in.txt", "a\nb\nc\n"), "/dev/full");
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(textOf(w(), "Statusbox").isEmpty());  // it counts records written: none
    }

    void filePickersFillTheFieldsAndCancelKeepsThem() {
        // One chosen path, then a cancelled dialog: the second click must leave the first path in
        // the field.
        fake().files = {QString("/data/in.txt"), std::nullopt};
        QTest::mouseClick(control<QLineEdit>(w(), "Sourcebox"), Qt::LeftButton);
        QCOMPARE(textOf(w(), "Sourcebox"), QString("/data/in.txt"));
        // For a file dialog the recorded text is the filter.
        QCOMPARE(fake().calls.last().text, QString("Text(*.txt)|*.txt"));
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Open));
        QTest::mouseClick(control<QLineEdit>(w(), "Sourcebox"), Qt::LeftButton);
        QCOMPARE(textOf(w(), "Sourcebox"), QString("/data/in.txt"));
        QVERIFY(fake().messages().isEmpty());
    }

    void closeEndsTheProgramAndHelpOpensHelp() {
        click(w(), "OKButton_1");
        // The fake only records the request to end the program, so the window is still there for
        // the help check that follows.
        QVERIFY(fake().ended());
        w()->findChild<QAction*>("mnuOnlineHelp")->trigger();
        QCOMPARE(fake().count(ServiceCall::Help), 1);
    }

    void aSourceThatIsAlsoTheDestinationIsReadOnlyToItsFormerEnd() {
        const std::string path = dir().write("data.txt", "a\tb\r\n");
        // The two names differ, so the name check lets them pass although they lead to one file.
        std::filesystem::create_symlink(path, dir().file("alias.txt"));
        setFiles(path, dir().file("alias.txt"));
        fake().answers = {Answer::Ok};
        executeAndWait(w());
        // The run must stop at the 5 bytes the file held at the start, giving one converted record
        // after the original. Reading on would take its own output as input.
        QCOMPARE(readFile(path), std::string("a\tb\r\n\"a\",\"b\"\r\n"));
    }

    void closingTheWindowStopsItsRunFirst() {
        std::string big;
        // 400,000 records make 2,000,000 bytes, meant to keep the run busy when the window is
        // closed right after the click.
        for (int i = 0; i < 400000; ++i) big += "a\tb\r\n";
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", big), dest);
        click(w(), "OKButton_0");
        w()->close();
        // Checked without processing events: close() itself has to stop the run before it returns.
        QVERIFY(!w()->isRunning());
        // An output record is "a","b" with CR LF, 3 + 1 + 3 + 2 = 9 bytes. How many were written
        // depends on timing, so only the remainder is tested, and an empty file would pass too.
        QCOMPARE(readFile(dest).size() % 9, std::size_t(0));  // whole records, flushed
    }
};

QTEST_MAIN(TabformTest)
#include "TabformTest.moc"
