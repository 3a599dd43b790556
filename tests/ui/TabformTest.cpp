// The tab window on the converter frame: checks in order, the append question, open failures,
// the counter, Stop, and an error in the loop reported once at the end.
#include <QSignalSpy>

#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

class TabformTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<ui::ConverterWindow> window_;
    std::unique_ptr<TempDir> dir_;
    ui::FakeServices& fake() { return services_->fake; }

private slots:
    void init() {
        services_ = std::make_unique<ScriptedServices>();
        dir_ = std::make_unique<TempDir>();
        window_ = openWindow<ui::ConverterWindow>("Tabform");
        QVERIFY(window_);
    }
    void cleanup() {
        window_.reset();
        services_.reset();
        dir_.reset();
    }

    void loadsWithTheFrameControls() {
        QCOMPARE(window_->windowTitle(), QString("Tab to Comma-Delimited"));
        QCOMPARE(control<QLabel>(window_.get(), "Label1")->text(), QString("Source File "));
        QCOMPARE(control<QLabel>(window_.get(), "Label2")->text(), QString("Destination File "));
        QCOMPARE(control<QLabel>(window_.get(), "Label3")->text(), QString("Counter"));
        QCOMPARE(control<QPushButton>(window_.get(), "OKButton_0")->text(), QString("&Execute"));
        QCOMPARE(control<QPushButton>(window_.get(), "OKButton_1")->text(), QString("&Close"));
        QCOMPARE(control<QPushButton>(window_.get(), "Stopbutton")->text(), QString("Stop"));
        QVERIFY(textOf(window_.get(), "Statusbox").isEmpty());
        QVERIFY(window_->findChild<QAction*>("mnuOnlineHelp"));
    }

    void checksTheFieldsInOrder_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("empty source") << "   " << "out.txt" << "Please specify the source file."
                                      << int(Icon::Exclamation);
        QTest::newRow("empty destination") << "in.txt" << "" << "Please specify the destination file."
                                           << int(Icon::Exclamation);
        QTest::newRow("same name") << "C:\\A.TXT" << "c:\\a.txt "
                                   << "Destination and Source files must have different names."
                                   << int(Icon::None);
    }
    void checksTheFieldsInOrder() {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        QFETCH(int, icon);
        setText(window_.get(), "Sourcebox", source);
        setText(window_.get(), "Destbox", destination);
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(fake().calls.first().icon), icon);
        QVERIFY(fake().calls.first().title.isEmpty());  // the program's title
        QVERIFY(!window_->isRunning());
    }

    void convertsAndCountsRecords() {
        const std::string dest = dir_->file("out.txt");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "a\tb\r\n\r\nc\t\n")));
        setText(window_.get(), "Destbox", q(dest));
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), std::string("\"a\",\"b\"\r\n\r\n\"c\"\r\n"));
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("3"));
        QVERIFY(control<QPushButton>(window_.get(), "OKButton_0")->isEnabled());
    }

    void asksBeforeAppendingAndCancelWritesNothing() {
        const std::string dest = dir_->write("out.txt", "old\r\n");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "x\n")));
        setText(window_.get(), "Destbox", q(dest));
        fake().answers = {Answer::Cancel};
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(int(fake().calls.first().buttons), int(ui::Buttons::OkCancel));
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        QCOMPARE(readFile(dest), std::string("old\r\n"));

        fake().answers = {Answer::Ok};
        executeAndWait(window_.get());
        QCOMPARE(readFile(dest), std::string("old\r\n\"x\"\r\n"));
    }

    void emptyDestinationAndEmptySourceAskNothingAndWriteNothing() {
        const std::string dest = dir_->write("out.txt", "");
        setText(window_.get(), "Statusbox", "7");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "")));
        setText(window_.get(), "Destbox", q(dest));
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), std::string());
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("7"));  // unchanged by an empty run
    }

    void reportsOpenFailures() {
        setText(window_.get(), "Sourcebox", q(dir_->file("missing.txt")));
        setText(window_.get(), "Destbox", q(dir_->file("out.txt")));
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});
        QVERIFY(!std::filesystem::exists(dir_->file("out.txt")));

        fake().calls.clear();
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "a\n")));
        setText(window_.get(), "Destbox", q(dir_->file("no/such/dir.txt")));
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Exclamation));
    }

    void stopAfterTheFirstSliceBeepsAndKeepsWhatWasWritten() {
        std::string big;
        for (int i = 0; i < 400000; ++i) big += "field\tvalue\tmore\r\n";
        const std::string dest = dir_->file("out.txt");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", big)));
        setText(window_.get(), "Destbox", q(dest));
        click(window_.get(), "OKButton_0");
        QVERIFY(window_->isRunning());
        QVERIFY(!control<QPushButton>(window_.get(), "OKButton_0")->isEnabled());
        click(window_.get(), "Stopbutton");  // seen after the first slice
        QTRY_VERIFY(!window_->isRunning());
        QCOMPARE(fake().count(ServiceCall::Beep), 1);
        const int count = textOf(window_.get(), "Statusbox").toInt();
        QVERIFY(count >= 1 && count < 400000);
        QCOMPARE(readFile(dest).size(), std::size_t(count) * 24);  // flushed, whole records
    }

    void aStopClickedBetweenRunsIsForgotten() {
        click(window_.get(), "Stopbutton");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "a\nb\n")));
        setText(window_.get(), "Destbox", q(dir_->file("out.txt")));
        executeAndWait(window_.get());
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("2"));
        QCOMPARE(fake().count(ServiceCall::Beep), 0);
    }

    void aWriteErrorIsReportedOnceAtTheEnd() {
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "a\nb\nc\n")));
        setText(window_.get(), "Destbox", "/dev/full");
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("3"));  // the loop ran on
    }

    void filePickersFillTheFieldsAndCancelKeepsThem() {
        fake().files = {QString("/data/in.txt"), std::nullopt};
        QTest::mouseClick(control<QLineEdit>(window_.get(), "Sourcebox"), Qt::LeftButton);
        QCOMPARE(textOf(window_.get(), "Sourcebox"), QString("/data/in.txt"));
        QCOMPARE(fake().calls.last().text, QString("Text(*.txt)|*.txt"));
        QCOMPARE(int(fake().calls.last().mode), int(ui::FileDialogMode::Open));
        QTest::mouseClick(control<QLineEdit>(window_.get(), "Sourcebox"), Qt::LeftButton);
        QCOMPARE(textOf(window_.get(), "Sourcebox"), QString("/data/in.txt"));
        QVERIFY(fake().messages().isEmpty());
    }

    void closeEndsTheProgramAndHelpOpensHelp() {
        click(window_.get(), "OKButton_1");
        QVERIFY(fake().ended());
        window_->findChild<QAction*>("mnuOnlineHelp")->trigger();
        QCOMPARE(fake().count(ServiceCall::Help), 1);
    }

    void aSourceThatIsAlsoTheDestinationIsReadOnlyToItsFormerEnd() {
        const std::string path = dir_->write("data.txt", "a\tb\r\n");
        std::filesystem::create_symlink(path, dir_->file("alias.txt"));
        setText(window_.get(), "Sourcebox", q(path));
        setText(window_.get(), "Destbox", q(dir_->file("alias.txt")));
        fake().answers = {Answer::Ok};
        executeAndWait(window_.get());
        QCOMPARE(readFile(path), std::string("a\tb\r\n\"a\",\"b\"\r\n"));
    }

    void closingTheWindowStopsItsRunFirst() {
        std::string big;
        for (int i = 0; i < 400000; ++i) big += "a\tb\r\n";
        const std::string dest = dir_->file("out.txt");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", big)));
        setText(window_.get(), "Destbox", q(dest));
        click(window_.get(), "OKButton_0");
        window_->close();
        QVERIFY(!window_->isRunning());
        QCOMPARE(readFile(dest).size() % 9, std::size_t(0));  // whole records, flushed
    }
};

QTEST_MAIN(TabformTest)
#include "TabformTest.moc"
