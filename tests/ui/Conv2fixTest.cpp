// SPDX-License-Identifier: GPL-3.0-or-later
// The comma-delimited to fixed-width window: the layout read after the append question, the
// destination opened (and created) before the source, open messages without full stops, and
// the first fault ending the run with the records before it kept.
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;

// Drives the window through its own controls and compares the scripted services' record of
// dialogs, the destination's bytes and the counter. init() opens the window before every test
// function or data row and cleanup() closes it, so cases share nothing. Each test fills the path
// boxes with setFiles() and queues the answers a dialog will need before it starts anything.
// Faults found before a run are checked straight after a click, while real conversions go through
// executeAndWait().
class Conv2fixTest : public WindowFixture<> {
    Q_OBJECT

  private slots:
    void init() {
        openFixture("Conv2fix");
        QVERIFY(w());
    }
    void cleanup() { closeFixture(); }

    void loadsWithTheSpecificationField() {
        QCOMPARE(w()->windowTitle(), QString("Comma-Delimited to Fixed-Width"));
        QCOMPARE(control<QLabel>(w(), "Label4")->text(), QString("Specification File"));
        // The queued path is what the file dialog hands back, so it must be set before the click
        // that opens the dialog. The last recorded call then carries the filter the dialog was
        // given.
        fake().files = {QString("/data/layout.txt")};
        QTest::mouseClick(control<QLineEdit>(w(), "Specbox"), Qt::LeftButton);
        QCOMPARE(textOf(w(), "Specbox"), QString("/data/layout.txt"));
        QCOMPARE(fake().calls.last().text, QString("Text(*.txt)|*.txt"));
    }

    void convertsTheFixture() {
        const std::string fixtures = QUILLEX_FIXTURES "/fixed/csv2fixed/";
        const std::string dest = dir().file("out.txt");
        setFiles(fixtures + "source.txt", dest, fixtures + "layout.txt");
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), readFile(fixtures + "expected.txt"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("7"));  // the two-line record counts once
    }

    // The exact message list proves the order: the append question comes first, and only after OK
    // is the layout read and refused.
    void asksBeforeAppendingThenReportsTheLayoutAndChangesNothing() {
        const std::string dest = dir().write("out.txt", "old\r\n");
        // The second layout line has both a blank width and an unknown flag X. The flag message is
        // the one expected, so the flag is judged before the width.
        setFiles(dir().write("in.txt", "a\r\n"), dest, dir().write("layout.txt", "3,L\r\n,X\r\n"));
        fake().answers = {Answer::Ok};
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 (QStringList{"Destionation file is not empty.  OK to append to the file?",
                              "A specification line does not have a L/R/Z flag."}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(readFile(dest), std::string("old\r\n"));
    }

    void aFaultyLayoutCreatesNothing_data() {
        QTest::addColumn<QString>("layout");  // empty: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QString() << "Specification File is not valid.";
        QTest::newRow("no comma") << "3,L\r\n\r\n3L\r\n"
                                  << "Incorrect specifications line 3";
        // A width of 0 is reported as a blank value, and so is the fraction 2.5 in the next row.
        QTest::newRow("width") << "0,L\r\n"
                               << "A specification line has a blank value.";
        QTest::newRow("fraction") << "2.5,L\r\n"
                                  << "A specification line has a blank value.";
    }
    void aFaultyLayoutCreatesNothing() {
        QFETCH(QString, layout);
        QFETCH(QString, message);
        // An empty layout column yields a path that is never written, which gives the case of a
        // missing file.
        const std::string spec = layout.isEmpty() ? dir().file("none.txt")
                                                  : dir().write("layout.txt", layout.toStdString());
        setFiles(dir().write("in.txt", "abc\r\n"), dir().file("out.txt"), spec);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        QVERIFY(!std::filesystem::exists(dir().file("out.txt")));
    }

    // The first half has only the source missing, so the destination is already created when the
    // fault is found. In the second half both paths are bad, and the destination's message alone
    // shows that it is tried first.
    void opensTheDestinationFirstWithItsOwnMessages() {
        const std::string spec = dir().write("layout.txt", "3,L\r\n");
        setFiles(dir().file("missing.txt"), dir().file("out.txt"), spec);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::exists(dir().file("out.txt")));  // created, and stays empty
        QCOMPARE(readFile(dir().file("out.txt")), std::string());

        // Recorded calls add up over the test, so they are cleared to let the next comparison see
        // the second attempt alone.
        fake().calls.clear();
        setFiles(dir().file("missing.txt"), dir().file("no/such/dir.txt"), spec);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File"});
        QVERIFY(!w()->isRunning());
    }

    void tooManyFieldsEndTheRunWithTheRecordsBeforeIt() {
        const std::string dest = dir().file("out.txt");
        // Three columns are laid out. The first record has two fields, the second is an empty
        // line, and the third has four fields, one too many, which stops the run before "later" is
        // reached.
        setFiles(dir().write("in.txt", "a,b\r\n\r\na,b,c,d\r\nlater\r\n"), dest,
                 dir().write("layout.txt", "2,L\r\n2,R\r\n2,Z\r\n"));
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"Incompatible field count."});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // With width 2, "a" flush left gives "a " and "b" flush right gives " b", together "a  b".
        // The absent third field is not padded, and the empty line comes out as an empty record
        // that the counter includes.
        QCOMPARE(readFile(dest), std::string("a  b\r\n\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("2"));
        QVERIFY(control<QPushButton>(w(), "OKButton_0")->isEnabled());
    }

    void aQuotedFieldOpenAtTheEndEndsTheRun() {
        const std::string dest = dir().file("out.txt");
        // The quote before "open" is never closed, so the field runs over the line break to the
        // end of the source. Only "x", padded to two characters, is written before that.
        setFiles(dir().write("in.txt", "x\r\n\"open,\r\nstill"), dest,
                 dir().write("layout.txt", "2,L\r\n"));
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"Input past end of file"});
        QCOMPARE(readFile(dest), std::string("x \r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("1"));

        // The next run starts afresh: no fault is left over from this one.
        fake().calls.clear();
        // The first run left "x " in the destination, so this one has to ask about appending. The
        // path boxes are untouched; just the source's content is replaced.
        fake().answers = {Answer::Ok};
        dir().write("in.txt", "y\r\n");
        executeAndWait(w());
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(readFile(dest), std::string("x \r\ny \r\n"));
    }

    void aWriteErrorIsReportedWithItsText() {
        // On Linux /dev/full can be opened but refuses each write for lack of space. Two records
        // are converted, yet exactly one message may appear.
        setFiles(dir().write("in.txt", "a\r\nb\r\n"), "/dev/full",
                 dir().write("layout.txt", "1,L\r\n"));
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
    }
};

QTEST_MAIN(Conv2fixTest)
#include "Conv2fixTest.moc"
