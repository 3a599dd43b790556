// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window's run: the work file and its append question, the same bytes as the
// command line, Stop with its question, the progress bar, errors, and closing during a run.
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <filesystem>

#include "AsciiformFixture.h"
#include "ui/RunMeter.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::ServiceCall;

namespace {

// Each layout line is one output column: lineup, fixed text and format, separated by TABs and
// ended by CR LF. A lineup is read by its leading field number, so "3  x" means field 3, and the
// order of the lines is the order of the output, not of the source.
const char* const kLayout =
    "3  x\t\tUpper Case\r\n"
    "\tName: [2] [1]\tAll Trim\r\n"
    "1  x\t\tAlpha\r\n"
    "4  x\t\t#,##0.00\r\n"
    "\t\tNumeric\r\n"
    "2  x\t\tMASK=[1].\r\n";

// A source record is 13 bytes, and without a layout its output record, with three quoted fields,
// two commas and CR LF, is 19. The tests divide output sizes by 19 to prove that no record was cut
// in half, so a change to this text needs a change there too.
std::string bigSource(int records) {
    std::string text;
    for (int i = 0; i < records; ++i) text += "abc,def,ghi\r\n";
    return text;
}

}  // namespace

class AsciiformRunTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    AsciiformFixture& f() { return *f_; }
    ui::FakeServices& fake() { return f_->fake(); }

    // The source has to be opened before the layout, because a layout only fills rows that exist
    // and the source's first record decides their number. An empty layout is not opened at all,
    // which leaves the sampled lineups in force. Clearing the calls last drops the file dialogs of
    // this setup, so the tests see only what the run shows; queued answers are kept.
    void prepare(const std::string& source, const std::string& layout = {}) {
        f().open();
        f().openSource(f().dir.write("source.csv", source));
        if (!layout.empty()) f().openLayout(f().dir.write("layout.asc", layout));
        fake().calls.clear();
    }
    // The last message box shown.
    ServiceCall box() {
        // Searched from the end because the log also holds calls of other kinds, which may follow
        // the box.
        for (auto it = fake().calls.crbegin(); it != fake().calls.crend(); ++it)
            if (it->kind == ServiceCall::MessageBox) return *it;
        // Without any box this is a default ServiceCall, whose icon and buttons mean nothing; the
        // tests therefore compare messages() before they look at box().
        return {};
    }

  private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so no row sees
    // the files, answers or window of the one before.
    void init() { f_ = std::make_unique<AsciiformFixture>(); }
    void cleanup() { f_.reset(); }

    void runWritesTheSameBytesAsTheCommandLine_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("lineFeeds");
        QTest::addColumn<QString>("message");  // the run's error, if any
        // Three records; the field that ran over two lines keeps its CR LF.
        QTest::newRow("layout of every kind")
            << "smith,john,\"1 main st, apt 2\",1234.5,7\r\n"
               "\r\n"
               "   \r\n"
               "\"doe\",  jane  ,\"quoted\r\nover two lines\",12,x\r\n"
               "lee,kim,3 elm,,\"8\"\r\n"
            << kLayout << 4 << "";
        QTest::newRow("first record over two lines") << "\"a\r\nb\",c\r\nd,e\r\n"
                                                     << "2  x\t\t\r\n1  x\t\tUpper Case\r\n"
                                                     << 3 << "";
        // The grid takes a TAB in a sampled value as the start of the next cell: the lineup
        // cell then holds "b", which is no field number.
        QTest::newRow("TAB in the first record") << "a\tb,c\r\nx\ty,z\r\n"
                                                 << "" << 0 << "Type mismatch";
        QTest::newRow("TAB in the first record, lineups from the layout") << "a\tb,c\r\nx\ty,z\r\n"
                                                                          << "1  x\t\t\r\n"
                                                                          << 2 << "";
        // Sampled rows after the layout's lines: their own fields, and one whose TAB shifts
        // its cells (its lineup cell is then "c").
        QTest::newRow("sampled rows after the layout") << "a,b,d,7\r\nw,x,y,8\r\n"
                                                       << "1\t\tUpper Case\r\n"
                                                       << 2 << "";
        QTest::newRow("TAB in a field after the layout") << "a,b\tc,d,7\r\nw,x,y,8\r\n"
                                                         << "1\t\tUpper Case\r\n"
                                                         << 0 << "Type mismatch";
        QTest::newRow("lone LF and CR line ends") << "a,b\nc,d\re,f"
                                                  << "\t[2]-[1]\t\r\n"
                                                  << 3 << "";
        // Lines beyond the grid's N + 19 rows are not loaded, in the window as on the line.
        QString longLayout;
        for (int i = 0; i < 19; ++i) longLayout += "\t\t\r\n";
        longLayout += "\tLAST\t\r\n\tBEYOND\t\r\n";
        QTest::newRow("layout longer than the grid") << "a\r\nb\r\n" << longLayout << 2 << "";
        // Rows in use at the spare rows' edge: text on the last spare row of a wider grid counts,
        // a format alone below the sampled rows does not (it would add an empty field).
        QString wideLayout;
        for (int i = 0; i < 21; ++i) wideLayout += "\t\t\r\n";
        wideLayout += "\tLAST\t\r\n\tBEYOND\t\r\n";
        QTest::newRow("text on the last spare row") << "a,b,c\r\n" << wideLayout << 1 << "";
        QTest::newRow("a format alone on a spare row") << "a,b\r\nc,d\r\n"
                                                       << "\t\t\r\n2\t\t\r\n\t\tUpper Case\r\n"
                                                       << 2 << "";
    }
    void runWritesTheSameBytesAsTheCommandLine() {
        QFETCH(QString, source);
        QFETCH(QString, layout);
        QFETCH(int, lineFeeds);
        QFETCH(QString, message);
        prepare(source.toStdString(), layout.toStdString());
        if (layout.isEmpty()) f().dir.write("layout.asc", "");
        f().executeAndWait();
        QCOMPARE(fake().messages().join("; "), message);
        f().checkIdle();
        if (message.isEmpty())
            QVERIFY(f().widget("Shape1")->isHidden() && f().widget("Shape2")->isHidden());
        const std::string windowBytes = readFile(f().work());
        QCOMPARE(int(std::count(windowBytes.begin(), windowBytes.end(), '\n')), lineFeeds);

        const QString cli = QCoreApplication::applicationDirPath() + "/quillex-cli";
        QVERIFY2(QFile::exists(cli), "quillex-cli is built beside the tests");
        const std::string cliOut = f().dir.file("cli.txt");
        QProcess process;
        process.start(cli, {"reformat", "--spec", q(f().dir.file("layout.asc")),
                            q(f().dir.file("source.csv")), q(cliOut)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), message.isEmpty() ? 0 : 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(message));
        QCOMPARE(windowBytes, readFile(cliOut));
    }

    void aNonEmptyWorkFileIsAppendedToOnlyAfterYes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("appends");
        QTest::newRow("yes") << int(Answer::Yes) << true;
        QTest::newRow("no") << int(Answer::No) << false;
        QTest::newRow("cancel") << int(Answer::Cancel) << false;
    }
    void aNonEmptyWorkFileIsAppendedToOnlyAfterYes() {
        QFETCH(int, answer);
        QFETCH(bool, appends);
        // Written before the run so that the work file already holds 5 bytes when Execute looks at
        // it.
        f().dir.write("TEMP.TXT", "old\r\n");
        prepare("a,b\r\n");
        fake().answers = {Answer(answer)};
        f().executeAndWait();
        const QString dir = q(f().dir.path().string()) + "/";
        QCOMPARE(fake().messages(),
                 QStringList{dir + "TEMP.TXT is not empty.  OK to append?  To delete the file, "
                                   "choose Delete from the File menu."});
        QCOMPARE(int(box().icon), int(Icon::Exclamation));
        QCOMPARE(int(box().buttons), int(Buttons::YesNoCancel));
        QCOMPARE(box().title, QString("TEMP.TXT"));
        // With no layout the sampled lineups write both fields in order and quoted. Yes puts that
        // record after the old bytes; No and Cancel both leave the file exactly as it was.
        QCOMPARE(readFile(f().work()), appends ? std::string("old\r\n\"a\",\"b\"\r\n") : "old\r\n");
        f().checkIdle();

        // After a delete the next run asks nothing.
        fake().calls.clear();
        // This one Yes is meant for the delete question. If the run asked about appending as well,
        // the log would hold two messages instead of the one expected below.
        fake().answers = {Answer::Yes};
        f().trigger("mnuDelete");
        f().executeAndWait();
        QCOMPARE(fake().messages().size(), 1);
        QCOMPARE(readFile(f().work()), std::string("\"a\",\"b\"\r\n"));
    }

    // A No goes on to the source's end; no event is handled between the start and the Stop
    // that a Yes answers, so the run cannot have ended first however fast it is.
    void stopAsksAndNoGoesOn() {
        const int total = 1500000;
        prepare(bigSource(total));
        fake().answers = {Answer::No};
        f().clickButton("OKbutton_0");
        QVERIFY(f().window->isRunning());
        QVERIFY(!f().widget("OKbutton_0")->isEnabled());
        QVERIFY(f().widget("Stopbutton")->isVisible());
        f().clickButton("Stopbutton");
        QTRY_COMPARE(fake().messages(), QStringList{"OK to abort the process?"});
        QCOMPARE(int(box().icon), int(Icon::Question));
        QCOMPARE(int(box().buttons), int(Buttons::YesNoCancel));
        QCOMPARE(box().title, QString("Stop"));
        QTRY_VERIFY_WITH_TIMEOUT(!f().window->isRunning(), 60000);
        QCOMPARE(fake().messages().size(), 1);
        QCOMPARE(readFile(f().work()).size(), std::size_t(total) * 19);
    }

    void stopAsksAndYesEndsTheRunKeepingWholeRecords() {
        const int total = 1500000;
        prepare(bigSource(total));
        fake().answers = {Answer::Yes};
        f().clickButton("OKbutton_0");
        QVERIFY(f().window->isRunning());
        f().clickButton("Stopbutton");
        QTRY_VERIFY_WITH_TIMEOUT(!f().window->isRunning(), 60000);
        QCOMPARE(fake().messages(), QStringList{"OK to abort the process?"});
        f().checkIdle();
        QVERIFY(f().widget("Shape1")->isHidden());
        const std::string out = readFile(f().work());
        QVERIFY(out.size() < std::size_t(total) * 19);
        QCOMPARE(out.size() % 19, std::size_t(0));  // "abc","def","ghi" CR LF each
    }

    void runErrorsEndTheRunWithTheirText_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("too many fields") << "a,b\r\nc,d\r\ne,f,g,h\r\nx,y\r\n"
                                         << ""
                                         << "Subscript out of range"
                                         << "\"a\",\"b\"\r\n\"c\",\"d\"\r\n";
        QTest::newRow("lineup out of range") << "a,b\r\n"
                                             << "9  z\t\t\r\n"
                                             << "Subscript out of range"
                                             << "";
        QTest::newRow("quote never closed") << "a,b\r\n\"open,b\r\n"
                                            << ""
                                            << "Input past end of file"
                                            << "\"a\",\"b\"\r\n";
        QTest::newRow("non-numeric") << "\"x\",b\r\n"
                                     << "\t\tNumeric\r\n"
                                     << "Non-numeric field in numeric designated field (x)"
                                     << "";
        QTest::newRow("bad truncate") << "a,b\r\n"
                                      << "\t\tTruncate=x\r\n"
                                      << "Type mismatch"
                                      << "";
    }
    void runErrorsEndTheRunWithTheirText() {
        QFETCH(QString, source);
        QFETCH(QString, layout);
        QFETCH(QString, message);
        QFETCH(QString, written);
        prepare(source.toStdString(), layout.toStdString());
        f().executeAndWait();
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(box().icon), int(Icon::Exclamation));
        QVERIFY(box().title.isEmpty());
        QCOMPARE(readFile(f().work()), written.toStdString());
        // The status bar's summary says how the run ended, not "Stopped".
        QCOMPARE(ui::runMeterOf(f().w())->endMessage(), message);
        f().checkIdle();
    }

    // Mask positions count from 1, so [0] names no character. Unlike the run errors above, this
    // one costs only the field: it is written empty, the box names its value, and the sampled row
    // 2 still delivers the second field.
    void aBadMaskPositionIsShownAndTheRunGoesOn() {
        prepare("ab,c\r\nde,f\r\n", "\t\tMASK=[0]\r\n");
        f().executeAndWait();
        QCOMPARE(fake().messages(), QStringList({"Error in ab", "Error in de"}));
        QCOMPARE(readFile(f().work()), std::string(",\"c\"\r\n,\"f\"\r\n"));
    }

    // Each box offers OK, "OK to All" (no more boxes; at the end a count of the records after
    // it that had one) and Stop (the run ends as a confirmed stop does, without the record).
    void aBadMaskBoxCanBeSilencedOrStopTheRun_data() {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("written");
        // The box for r1 silences everything after it. s1 belongs to the same record and is not
        // counted, so records 2 to 30 make the 29.
        QTest::newRow("OK to All at once")
            << QList<Answer>{Answer::OkToAll}
            << QStringList{"Error in r1", "Error in 29 more records."} << 30;
        QTest::newRow("OK to All at the second record")
            << QList<Answer>{Answer::Ok, Answer::Ok, Answer::OkToAll}
            << QStringList{"Error in r1", "Error in s1", "Error in r2", "Error in 28 more records."}
            << 30;
        // 30 records with two errors each make 60 boxes: 59 times OK, then OK to All on s30. The
        // empty list of boxes tells the test to check the number and the last text instead.
        QTest::newRow("OK to All at the last record")
            << QList<Answer>(59, Answer::Ok) + QList<Answer>{Answer::OkToAll} << QStringList()
            << 30;
        // The third box belongs to record 2, which is dropped as a whole, so only record 1 is in
        // the file.
        QTest::newRow("Stop at the second record")
            << QList<Answer>{Answer::Ok, Answer::Ok, Answer::Stop}
            << QStringList{"Error in r1", "Error in s1", "Error in r2"} << 1;
        QTest::newRow("Stop at once")
            << QList<Answer>{Answer::Stop} << QStringList{"Error in r1"} << 0;
    }
    void aBadMaskBoxCanBeSilencedOrStopTheRun() {
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(int, written);
        std::string source;
        for (int i = 1; i <= 30; ++i) source += QString("r%1,s%1\r\n").arg(i).toStdString();
        prepare(source, "\t\tMASK=[0]\r\n\t\tMASK=[0]\r\n");  // two errors in each record
        fake().answers.assign(answers.begin(), answers.end());
        f().executeAndWait();
        if (boxes.isEmpty()) {  // 59 boxes, then OK to All at the last one: nothing more to count
            QCOMPARE(fake().messages().size(), 60);
            QCOMPARE(fake().messages().last(), QString("Error in s30"));
        } else {
            QCOMPARE(fake().messages(), boxes);
        }
        // The first box is looked up here because box() gives the last one, and that may be the
        // closing count, which offers only OK.
        const auto first = std::find_if(
            fake().calls.cbegin(), fake().calls.cend(),
            [](const ServiceCall& call) { return call.kind == ServiceCall::MessageBox; });
        QCOMPARE(int(first->buttons), int(Buttons::OkOkToAllStop));
        QCOMPARE(int(first->icon), int(Icon::Exclamation));
        if (boxes.size() > 1 && boxes.last().contains("more record"))
            QCOMPARE(int(box().buttons), int(Buttons::Ok));
        // Both fields of a record fail their mask and are written empty, which leaves the comma
        // between them and the line end.
        std::string expected;
        for (int i = 0; i < written; ++i) expected += ",\r\n";
        QCOMPARE(readFile(f().work()), expected);
        QVERIFY(f().widget("Shape1")->isHidden());
        f().checkIdle();
    }

    // Execute is hidden until a source has been opened, so there is no button to click; the slot
    // is called by its name instead.
    void aRunWithoutASourceReportsIt() {
        f().open();
        QMetaObject::invokeMethod(f().window.get(), "execute");
        QCOMPARE(fake().messages().size(), 1);
        QCOMPARE(int(box().icon), int(Icon::Exclamation));
        QVERIFY(!f().window->isRunning());
        f().checkIdle();
    }

    // Closing has to end the run before it returns: the checks follow directly, without waiting
    // for events. The file must by then be written out to the end of a whole record.
    void closingTheWindowStopsItsRunFirst() {
        prepare(bigSource(1500000));
        f().clickButton("OKbutton_0");
        QVERIFY(f().window->isRunning());
        f().w()->close();  // nothing changed: the program ends
        QVERIFY(!f().window->isRunning());
        QVERIFY(fake().ended());
        QCOMPARE(readFile(f().work()).size() % 19, std::size_t(0));  // flushed, whole records
    }

    // A program folder whose name is not UTF-8: the work file is written there, not in a folder
    // spelt with replacement characters.
    void aProgramFolderNamedInOtherBytesGetsItsWorkFile() {
        // The byte E9 alone is not valid UTF-8. A path that passed through a Unicode string on its
        // way would come out as another folder name.
        const std::string home = f().dir.folder("caf\xe9");
        ::setenv("QUILLEX_HOME", home.c_str(), 1);
        // The program folder is taken from the environment here, so this has to come after the
        // variable is set and before prepare() opens the window.
        app::initAppValues();
        prepare("a,b\r\n");
        f().executeAndWait();
        QCOMPARE(readFile(home + "/TEMP.TXT"), std::string("\"a\",\"b\"\r\n"));
    }

    void theWorkFileInUseByARunIsNotDeleted() {
        prepare(bigSource(1500000));
        f().clickButton("OKbutton_0");
        // Waits for the first bytes on disk, so that the delete meets a file the run is really
        // writing.
        QTRY_VERIFY(std::filesystem::file_size(f().work()) > 0);
        fake().answers = {Answer::Yes};
        f().trigger("mnuDelete");
        QCOMPARE(fake().messages().last(), QString("Device or resource busy"));
        QCOMPARE(int(box().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::exists(f().work()));
        QVERIFY(f().window->isRunning());
        // Ends the run without its question. The file must still have its content afterwards, so
        // the refused delete neither removed nor emptied it.
        f().window->abandonRun();
        QVERIFY(std::filesystem::file_size(f().work()) > 0);
    }

    void aCloseThatKeepsTheWindowKeepsItsRun() {
        prepare(bigSource(1500000));
        // Set by hand to stand for an edit the user has not saved; without it the close would ask
        // nothing and end the program.
        reformat::specState().specChanged = 1;
        f().clickButton("OKbutton_0");
        QVERIFY(f().window->isRunning());
        fake().answers = {Answer::Yes};
        // The user agrees to save but cancels the Save As dialog. The close is then given up, and
        // the run must not have been stopped for it.
        fake().files = {std::nullopt};  // the save did not happen: the window stays
        f().w()->close();
        QVERIFY(f().w()->isVisible());
        QVERIFY(f().window->isRunning());
        QVERIFY(f().widget("Stopbutton")->isVisible());

        fake().answers = {Answer::No};  // only the window closes, and its run with it
        f().w()->close();
        QVERIFY(!f().window->isRunning());
        QVERIFY(!fake().ended());
        QCOMPARE(readFile(f().work()).size() % 19, std::size_t(0));
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AsciiformRunTest)
#include "AsciiformRunTest.moc"
