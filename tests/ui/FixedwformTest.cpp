// The fixed-width to comma-delimited window: no field checks, the layout read after the append
// question and before anything is opened, and the frame's open messages with their full stops.
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;

// Tests one window with a fixture of its own: init() builds the scripted services, a temporary
// folder and the window for every test, and cleanup() takes them down. A test puts paths into the
// fields, queues the answers the window will ask for, clicks Execute, then compares the recorded
// messages, the destination file and the counter.
class FixedwformTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedServices> services_;
    // Empty outside init() and cleanup(), so w() returns null there and fake() must not be called.
    std::unique_ptr<ui::ConverterWindow> window_;
    std::unique_ptr<TempDir> dir_;
    ui::FakeServices& fake() { return services_->fake; }
    QWidget* w() { return window_.get(); }

    // Fills the three path fields as text and checks nothing, so tests can pass empty or missing
    // paths.
    void setFiles(const std::string& source, const std::string& dest, const std::string& spec) {
        setText(w(), "Sourcebox", q(source));
        setText(w(), "Destbox", q(dest));
        setText(w(), "Specbox", q(spec));
    }

  private slots:
    // The services are set up before the window is opened, so that the fake is in place for
    // whatever the window asks of them.
    void init() {
        services_ = std::make_unique<ScriptedServices>();
        dir_ = std::make_unique<TempDir>();
        window_ = openWindow<ui::ConverterWindow>("Fixedwform");
        QVERIFY(window_);
    }
    // Tears down in dependency order: the window goes while its services still exist, and the
    // folder goes last, after the window that worked on its files. Keep this order when adding
    // members.
    void cleanup() {
        window_.reset();
        services_.reset();
        dir_.reset();
    }

    void loadsWithTheSpecificationField() {
        QCOMPARE(window_->windowTitle(), QString("Fixed-Width to Comma-Delimited"));
        QCOMPARE(control<QLabel>(w(), "Label4")->text(), QString("Specification File"));
        QVERIFY(control<QLineEdit>(w(), "Specbox"));
        // The next click on the Specbox receives this path as the chosen file.
        fake().files = {QString("/data/layout.txt")};
        QTest::mouseClick(control<QLineEdit>(w(), "Specbox"), Qt::LeftButton);
        QCOMPARE(textOf(w(), "Specbox"), QString("/data/layout.txt"));
        QCOMPARE(fake().calls.last().text, QString("Text(*.txt)|*.txt"));
        QVERIFY(textOf(w(), "Sourcebox").isEmpty());
    }

    // The destination is a new file, so the run asks nothing. The output must match the expected
    // file byte for byte, and the label must show 6.
    void convertsTheFixture() {
        const std::string fixtures = QUILLEX_FIXTURES "/fixed/fixed2csv/";
        const std::string dest = dir_->file("out.txt");
        setFiles(fixtures + "source.txt", dest, fixtures + "layout.txt");
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), readFile(fixtures + "expected.txt"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("6"));
    }

    // Blank layout lines define no fields but are no error, so the lines a and b each become an
    // empty record.
    void anEmptyLayoutWritesAnEmptyRecordPerLine() {
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->write("in.txt", "a\r\nb\r\n"), dest,
                 dir_->write("layout.txt", "\r\n  \r\n"));
        executeAndWait(window_.get());
        QCOMPARE(readFile(dest), std::string("\r\n\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("2"));
    }

    // Uses a non-empty destination and a layout whose third line is faulty. The blank second line
    // counts towards the number in the message.
    void asksBeforeAppendingThenReportsTheLayoutAndChangesNothing() {
        const std::string dest = dir_->write("out.txt", "old\r\n");
        setText(w(), "Statusbox", "9");
        setFiles(dir_->write("in.txt", "abc\r\n"), dest,
                 dir_->write("layout.txt", "1,2\r\n\r\n11,N\r\n"));
        fake().answers = {Answer::Ok};
        // A plain click is enough, as the run is refused before it starts; isRunning() is checked
        // below to confirm that.
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 (QStringList{"Destionation file is not empty.  OK to append to the file?",
                              "Incorrect specifications line 3"}));
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(!window_->isRunning());
        QCOMPARE(readFile(dest), std::string("old\r\n"));
        // Still the value set at the start, so a refused run leaves the counter alone.
        QCOMPARE(textOf(w(), "Statusbox"), QString("9"));

        // Without this the size check below would also count the two messages of the first click.
        fake().calls.clear();
        fake().answers = {Answer::Cancel};  // Cancel: the layout is not even read
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages().size(), 1);
    }

    void aFaultyLayoutCreatesNothing_data() {
        QTest::addColumn<QString>("layout");  // empty: no such file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QString() << "Specification File is not valid.";
        // A lone tab is not skipped as a blank line; it is read as a specification and lacks its
        // comma.
        QTest::newRow("no comma") << "\t\r\n"
                                  << "Incorrect specifications line 1";
        QTest::newRow("negative") << "1,5\r\n-1,5\r\n"
                                  << "Incorrect specifications line 2";
    }
    void aFaultyLayoutCreatesNothing() {
        QFETCH(QString, layout);
        QFETCH(QString, message);
        // An empty row value stands for a path with no file behind it; other values are written to
        // disk first.
        const std::string spec = layout.isEmpty() ? dir_->file("none.txt")
                                                  : dir_->write("layout.txt", layout.toStdString());
        setFiles(dir_->write("in.txt", "abc\r\n"), dir_->file("out.txt"), spec);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        // The file would exist if the destination had been opened before the layout was checked.
        QVERIFY(!std::filesystem::exists(dir_->file("out.txt")));
    }

    void hasNoFieldChecksAndTheFramesOpenMessages() {
        // Valid on purpose: a faulty layout would be reported first and hide the open messages
        // tested here.
        const std::string spec = dir_->write("layout.txt", "1,2\r\n");
        setFiles("", "", spec);  // empty fields are not checked: the source fails to open
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});

        fake().calls.clear();
        setFiles(dir_->file("missing.txt"), dir_->file("out.txt"), spec);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});
        // A source that can't be opened ends the run before the destination is created.
        QVERIFY(!std::filesystem::exists(dir_->file("out.txt")));

        fake().calls.clear();
        // The source exists this time, and the destination can't be created because its parent
        // folders are missing.
        setFiles(dir_->write("in.txt", "a\r\n"), dir_->file("no/such/dir.txt"), spec);
        click(w(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
    }
};

// Generates main() for this test program; the .moc include after it supplies the meta-object code
// for the class above.
QTEST_MAIN(FixedwformTest)
#include "FixedwformTest.moc"
