// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML rows window on the standard frame: its checks and question in order, rows counted
// by record (not by source line), Stop and the error reported once at the end.
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

namespace {
// Tests the window that turns comma-separated records into HTML table rows. init() opens it afresh
// for each test, which then fills the source and destination fields, presses Execute and looks at
// the recorded messages, the output file and the counter. row() builds the exact text expected for
// one record, line ends and tab included, so outputs can be compared whole and a stopped run can
// be measured in rows. Answers to the append question are queued in fake() before the press.
std::string row(const std::string& cells) {
    return "<TR>\r\n\t" + cells + "\r\n</TR>\r\n";
}
}  // namespace

class HTMLformTest : public WindowFixture<> {
    Q_OBJECT

  private slots:
    void init() {
        openFixture("HTMLform");
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void loadsWithTheFrameControls() {
        QCOMPARE(w()->windowTitle(), QString("HTML Table Tags"));
        QCOMPARE(textOf(w(), "Label1"), QString("Source File "));
        QCOMPARE(textOf(w(), "Label2"), QString("Destination File "));
        QCOMPARE(textOf(w(), "Label3"), QString("Counter"));
        QVERIFY(control<QLineEdit>(w(), "Sourcebox"));
        QVERIFY(control<QLineEdit>(w(), "Destbox"));
        QVERIFY(control<QLabel>(w(), "Statusbox"));
        // This window takes no layout file, so the frame's third file field must be absent.
        QVERIFY(!w()->findChild<QWidget*>("Specbox"));
        QCOMPARE(control<QPushButton>(w(), "OKButton_0")->text(), QString("&Execute"));
    }

    void checksTheFieldsInOrder_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        // Blanks count as empty. The destination is empty too, so this row also shows that the
        // source is checked first.
        QTest::newRow("empty source") << " "
                                      << ""
                                      << "Please specify the source file.";
        QTest::newRow("empty destination") << "in.txt"
                                           << "  "
                                           << "Please specify the destination file.";
        // The names are taken as equal despite the different case and the trailing blank. Neither
        // file exists, so the check works on the text of the fields.
        QTest::newRow("same name") << "A.TXT"
                                   << "a.txt "
                                   << "Destination and Source files must have different names.";
    }
    void checksTheFieldsInOrder() {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        setText(w(), "Sourcebox", source);
        setText(w(), "Destbox", destination);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        QVERIFY(!w()->isRunning());
    }

    void writesRowsAndCountsRecordsNotLines() {
        const std::string dest = dir().write("out.txt", "old\r\n");
        // Five source lines but three records, since the quoted field runs over three lines. The
        // counter must therefore end at 3.
        setText(w(), "Sourcebox",
                q(dir().write("in.txt", "a,b\r\n1,\"spread\r\nover\r\nthree\",3\r\nc\r\n")));
        setText(w(), "Destbox", q(dest));
        fake().answers = {Answer::Ok};
        executeAndWait(w());
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        // The old text stays in front, and the line breaks inside the quoted field reach the cell
        // unchanged.
        QCOMPARE(readFile(dest), "old\r\n" + row("<TD>a</TD><TD>b</TD>") +
                                     row("<TD>1</TD><TD>spread\r\nover\r\nthree</TD><TD>3</TD>") +
                                     row("<TD>c</TD>"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("3"));
    }

    void aFieldOpenAtTheEndIsWrittenAndCounted() {
        const std::string dest = dir().file("out.txt");
        // The quote is never closed and the last line has no line end. What was read so far still
        // becomes a complete row with its own closing line end.
        setFiles(dir().write("in.txt", "a\r\n\"open\r\nrest"), dest);
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), row("<TD>a</TD>") + row("<TD>open\r\nrest</TD>"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("2"));
    }

    void cancelledQuestionAndOpenFailuresWriteNothing() {
        const std::string dest = dir().write("out.txt", "old\r\n");
        setFiles(dir().file("missing.txt"), dest);
        // The first press is cancelled and shows nothing more. The second is confirmed and only
        // then reports the source, so the question comes before the source is opened.
        fake().answers = {Answer::Cancel, Answer::Ok};
        click(w(), "OKButton_0");
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 (QStringList{"Destionation file is not empty.  OK to append to the file?",
                              "Destionation file is not empty.  OK to append to the file?",
                              "Invalid Source File."}));
        QCOMPARE(readFile(dest), std::string("old\r\n"));
    }

    void stopKeepsWholeRows() {
        std::string big;
        // About 15 MB, meant to keep the run busy long enough for the Stop click to arrive before
        // the end.
        for (int i = 0; i < 1000000; ++i) big += "field,\"value\"\r\n";
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", big), dest);
        click(w(), "OKButton_0");
        click(w(), "Stopbutton");
        QTRY_VERIFY(!w()->isRunning());
        QCOMPARE(fake().count(ServiceCall::Beep), 1);
        const int count = textOf(w(), "Statusbox").toInt();
        // At least one row was written before the stop took effect, and not all of them.
        QVERIFY(count >= 1 && count < 1000000);
        const std::size_t rowSize = row("<TD>field</TD><TD>value</TD>").size();
        // A row here is 44 bytes: 7 before the cells, 28 for the two cells and 9 after them. A row
        // cut short would leave a size that is not the count times 44.
        QCOMPARE(readFile(dest).size(), std::size_t(count) * rowSize);
    }

    void aWriteErrorIsReportedOnceAtTheEnd() {
        // On Linux this device opens normally but refuses each write as if the disk were full.
        // There are two records, yet only one message is expected.
        setFiles(dir().write("in.txt", "a\nb\n"), "/dev/full");
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QVERIFY(textOf(w(), "Statusbox").isEmpty());  // it counts records written: none
    }
};

QTEST_MAIN(HTMLformTest)
#include "HTMLformTest.moc"
