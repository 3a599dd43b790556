// SPDX-License-Identifier: GPL-3.0-or-later
// The two fixed-width source windows on the layout-file frame, each behaviour checked on both
// (a data row per window): no field checks, the layout read after the append question and
// before anything is opened, and the frame's open messages with their full stops.
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;

// Drives two converter windows through one set of test functions, with a table row choosing the
// window. Qt Test calls init() before each row to open the window the row names, and cleanup()
// after it. Most tests write their input into the fixture's temporary folder, fill the file fields
// with setFiles() and press Execute. They then compare three things: the messages recorded by
// fake(), the text of the destination file and the counter in Statusbox. Dialog picks and answers
// have to be queued in fake() before the click that uses them.
class FixedwformFW_restrTest : public WindowFixture<> {
    Q_OBJECT

    // Every test function has this column: init() opens the window it names.
    static void addWindowColumn() { QTest::addColumn<QString>("window"); }

  private slots:
    // QFETCH works here because Qt Test has already selected the data row when it calls init(). A
    // test function without a "window" column would abort at this point. If the window does not
    // open, the QVERIFY fails and the test body is not run for that row.
    void init() {
        QFETCH(QString, window);
        openFixture(window);
        QVERIFY(w());
    }
    // Runs even when a failed comparison has returned early from the test body, so the next row
    // does not inherit an open window.
    void cleanup() { closeFixture(); }

    void loadsWithTheSpecificationField_data() {
        addWindowColumn();
        QTest::addColumn<QString>("title");
        QTest::newRow("Fixedwform") << "Fixedwform"
                                    << "Fixed-Width to Comma-Delimited";
        QTest::newRow("FW_restr") << "FW_restr"
                                  << "Fixed-Width Restructuring";
    }
    void loadsWithTheSpecificationField() {
        QFETCH(QString, title);
        QCOMPARE(w()->windowTitle(), title);
        QCOMPARE(control<QLabel>(w(), "Label4")->text(), QString("Specification File"));
        QVERIFY(control<QLineEdit>(w(), "Specbox"));
        // Queues the dialog's reply before the click that asks for it. The path is only shown in
        // the field, so the file need not exist.
        fake().files = {QString("/data/layout.txt")};
        QTest::mouseClick(control<QLineEdit>(w(), "Specbox"), Qt::LeftButton);
        QCOMPARE(textOf(w(), "Specbox"), QString("/data/layout.txt"));
        QCOMPARE(fake().calls.last().text, QString("Text(*.txt)|*.txt"));
        // The picked path goes to the clicked field alone.
        QVERIFY(textOf(w(), "Sourcebox").isEmpty());
    }

    void convertsTheFixture_data() {
        addWindowColumn();
        QTest::addColumn<QString>("fixture");  // a folder under fixtures/fixed
        // Kept as text because it is compared with what Statusbox shows.
        QTest::addColumn<QString>("count");
        QTest::newRow("Fixedwform") << "Fixedwform"
                                    << "fixed2csv"
                                    << "6";
        QTest::newRow("FW_restr") << "FW_restr"
                                  << "restructure"
                                  << "5";
    }
    void convertsTheFixture() {
        QFETCH(QString, fixture);
        QFETCH(QString, count);
        // QUILLEX_FIXTURES has to be a string literal, since it is joined to "/fixed/" by placing
        // the two side by side. The closing slash lets the file names be appended directly below.
        const std::string fixtures =
            std::string(QUILLEX_FIXTURES "/fixed/").append(fixture.toStdString()).append("/");
        // Only names the file. As it does not exist yet, no append question is asked and the
        // message list can be required to be empty.
        const std::string dest = dir().file("out.txt");
        setFiles(fixtures + "source.txt", dest, fixtures + "layout.txt");
        executeAndWait(w());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), readFile(fixtures + "expected.txt"));
        QCOMPARE(textOf(w(), "Statusbox"), count);
    }

    void anEmptyLayoutWritesAnEmptyRecordPerLine_data() {
        addWindowColumn();
        QTest::newRow("Fixedwform") << "Fixedwform";
        QTest::newRow("FW_restr") << "FW_restr";
    }
    void anEmptyLayoutWritesAnEmptyRecordPerLine() {
        const std::string dest = dir().file("out.txt");
        // The layout holds an empty line and a line of blanks, so it defines no column and is
        // still accepted. Each of the two source lines then gives just its line end: four bytes in
        // all and a count of 2.
        setFiles(dir().write("in.txt", "a\r\nb\r\n"), dest,
                 dir().write("layout.txt", "\r\n  \r\n"));
        executeAndWait(w());
        QCOMPARE(readFile(dest), std::string("\r\n\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("2"));
    }

    void asksBeforeAppendingThenReportsTheLayoutAndChangesNothing_data() {
        addWindowColumn();
        QTest::addColumn<QString>("layout");  // its line 3 is faulty
        QTest::addColumn<QString>("message");
        QTest::newRow("Fixedwform") << "Fixedwform"
                                    << "1,2\r\n\r\n11,N\r\n"
                                    << "Incorrect specifications line 3";
        QTest::newRow("FW_restr") << "FW_restr"
                                  << "5,L|1,5\r\n\r\n5,L|1\r\n"
                                  << "Incorrect specifications in line 3";
    }
    void asksBeforeAppendingThenReportsTheLayoutAndChangesNothing() {
        QFETCH(QString, layout);
        QFETCH(QString, message);
        const std::string dest = dir().write("out.txt", "old\r\n");
        // A value no run here would give, so that both a cleared and a rewritten counter would
        // show up in the last comparison.
        setText(w(), "Statusbox", "9");
        setFiles(dir().write("in.txt", "abc\r\n"), dest,
                 dir().write("layout.txt", layout.toStdString()));
        fake().answers = {Answer::Ok};
        click(w(), "OKButton_0");
        // Comparing the whole list also fixes the order: the question comes first, the layout
        // message second.
        QCOMPARE(
            fake().messages(),
            (QStringList{"Destionation file is not empty.  OK to append to the file?", message}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // Checked straight after the click without waiting: the layout error is found before any
        // run starts.
        QVERIFY(!w()->isRunning());
        QCOMPARE(readFile(dest), std::string("old\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("9"));

        // Forgets the first press, so the size below counts only the second. The layout is still
        // faulty, so reading it would have added a second message.
        fake().calls.clear();
        fake().answers = {Answer::Cancel};  // Cancel: the layout is not even read
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages().size(), 1);
    }

    // Row names carry the window's name because both windows share one table. An empty layout text
    // means a missing file, so a layout without columns cannot be expressed here and has its own
    // test above.
    void aFaultyLayoutCreatesNothing_data() {
        addWindowColumn();
        QTest::addColumn<QString>("layout");  // empty: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("Fixedwform missing")
            << "Fixedwform" << QString() << "Specification File is not valid.";
        QTest::newRow("Fixedwform no comma") << "Fixedwform"
                                             << "\t\r\n"
                                             << "Incorrect specifications line 1";
        // The first line is valid, which shows that the number belongs to the faulty line.
        QTest::newRow("Fixedwform negative") << "Fixedwform"
                                             << "1,5\r\n-1,5\r\n"
                                             << "Incorrect specifications line 2";
        QTest::newRow("FW_restr missing")
            << "FW_restr" << QString() << "Specification File is not valid.";
        QTest::newRow("FW_restr tab only") << "FW_restr"
                                           << "\t\r\n"
                                           << "Incorrect specification line 1";
        QTest::newRow("FW_restr flag") << "FW_restr"
                                       << "5,X|1,5\r\n"
                                       << "A specification line does not have a L/R/Z flag.";
        // A width of 0 is reported in the same words as a blank value, and without a line number.
        QTest::newRow("FW_restr width") << "FW_restr"
                                        << "0,L|1,5\r\n"
                                        << "A specification line has a blank value.";
        // FW_restr words this differently from its tab-only case, so each row spells out its full
        // message.
        QTest::newRow("FW_restr negative") << "FW_restr"
                                           << "5,L|1,5\r\n5,L|-1,5\r\n"
                                           << "Incorrect specification in line 2";
    }
    void aFaultyLayoutCreatesNothing() {
        QFETCH(QString, layout);
        QFETCH(QString, message);
        // file() only gives a path, which leaves the layout missing, while write() creates the
        // file and returns its path.
        const std::string layoutFile = layout.isEmpty()
                                           ? dir().file("none.txt")
                                           : dir().write("layout.txt", layout.toStdString());
        setFiles(dir().write("in.txt", "abc\r\n"), dir().file("out.txt"), layoutFile);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        // The source is readable here, so a missing output file shows that the layout is checked
        // before the destination is created.
        QVERIFY(!std::filesystem::exists(dir().file("out.txt")));
    }

    // The layouts must be valid, or the run would end with a layout message before it reached the
    // source and destination.
    void hasNoFieldChecksAndTheFramesOpenMessages_data() {
        addWindowColumn();
        QTest::addColumn<QString>("layout");  // a valid one
        QTest::newRow("Fixedwform") << "Fixedwform"
                                    << "1,2\r\n";
        QTest::newRow("FW_restr") << "FW_restr"
                                  << "2,L|1,2\r\n";
    }
    void hasNoFieldChecksAndTheFramesOpenMessages() {
        QFETCH(QString, layout);
        const std::string layoutFile = dir().write("layout.txt", layout.toStdString());
        setFiles("", "", layoutFile);  // empty fields are not checked: the source fails to open
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});

        fake().calls.clear();
        // The destination could be created this time. That it is not shows that the source is
        // opened first.
        setFiles(dir().file("missing.txt"), dir().file("out.txt"), layoutFile);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});
        QVERIFY(!std::filesystem::exists(dir().file("out.txt")));

        fake().calls.clear();
        // The source now opens, but the destination's folder does not exist, so creating the file
        // fails.
        setFiles(dir().write("in.txt", "a\r\n"), dir().file("no/such/dir.txt"), layoutFile);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it, or its
// meta-object code would be missing at link time.
QTEST_MAIN(FixedwformFW_restrTest)
#include "FixedwformFW_restrTest.moc"
