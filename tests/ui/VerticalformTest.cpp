// The vertical listing window: its departures from the frame (labels for file fields, one
// combined check, its own append question after opening the destination first, no counter,
// Stop between fields, closing itself after a whole run, its placement), and its error reports.
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/MainWindow.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

class VerticalformTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<ui::ConverterWindow> window_;
    std::unique_ptr<TempDir> dir_;
    ui::FakeServices& fake() { return services_->fake; }

    void setFiles(const std::string& source, const std::string& destination) {
        setText(window_.get(), "Sourcebox", q(source));
        setText(window_.get(), "Destbox", q(destination));
    }

  private slots:
    void init() {
        services_ = std::make_unique<ScriptedServices>();
        dir_ = std::make_unique<TempDir>();
        window_ = openWindow<ui::ConverterWindow>("Verticalform");
        QVERIFY(window_);
    }
    void cleanup() {
        window_.reset();
        services_.reset();
        dir_.reset();
    }

    void loadsWithItsOwnControls() {
        QCOMPARE(window_->windowTitle(), QString("Vertical List"));
        QCOMPARE(textOf(window_.get(), "Instructions"),
                 QString("Click on the Source File box and the Destination File box and specify "
                         "the field names."));
        QCOMPARE(textOf(window_.get(), "Label1"), QString("Source File"));
        QCOMPARE(textOf(window_.get(), "Label2"), QString("Destination File"));
        for (const char* name : {"Sourcebox", "Destbox"}) {
            QVERIFY(!control<QLineEdit>(window_.get(), name));  // not editable
            auto* label = control<QLabel>(window_.get(), name);
            QVERIFY(label);
            QVERIFY(label->frameShape() != QFrame::NoFrame);
            QVERIFY(label->text().isEmpty());
        }
        QVERIFY(!window_->findChild<QWidget*>("Statusbox"));
        QVERIFY(!window_->findChild<QWidget*>("Label3"));
        auto* compress = control<QCheckBox>(window_.get(), "Compressbox");
        QVERIFY(compress);
        QCOMPARE(compress->text(), QString("&Compress"));
        QVERIFY(compress->isChecked());
        QCOMPARE(control<QPushButton>(window_.get(), "OKButton_1")->text(), QString("&Close"));
        QVERIFY(window_->findChild<QAction*>("mnuOnlineHelp"));
    }

    void pickersSetTheLabels() {
        fake().files = {QString("/data/in.txt"), QString("/data/out.txt"), std::nullopt};
        QTest::mouseClick(control<QLabel>(window_.get(), "Sourcebox"), Qt::LeftButton);
        QTest::mouseClick(control<QLabel>(window_.get(), "Destbox"), Qt::LeftButton);
        QTest::mouseClick(control<QLabel>(window_.get(), "Destbox"), Qt::LeftButton);
        QCOMPARE(textOf(window_.get(), "Sourcebox"), QString("/data/in.txt"));
        QCOMPARE(textOf(window_.get(), "Destbox"), QString("/data/out.txt"));
        QCOMPARE(fake().count(ServiceCall::FileDialog), 3);
        QCOMPARE(fake().calls.first().text, QString("Text(*.txt)|*.txt"));
        QCOMPARE(int(fake().calls.first().mode), int(ui::FileDialogMode::Open));
    }

    void oneCombinedCheck_data() {
        QTest::addColumn<bool>("source");
        QTest::addColumn<bool>("destination");
        QTest::newRow("no source") << false << true;
        QTest::newRow("no destination") << true << false;
        QTest::newRow("neither") << false << false;
    }
    void oneCombinedCheck() {
        QFETCH(bool, source);
        QFETCH(bool, destination);
        const std::string dest = dir_->file("out.txt");
        setFiles(source ? dir_->write("in.txt", "a\n") : "", destination ? dest : "");
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Please specify Source and Destination files."});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Exclamation));
        QVERIFY(fake().calls.first().title.isEmpty());
        QVERIFY(!std::filesystem::exists(dest));
        QVERIFY(window_->isVisible());
    }

    void listsTheWholeSourceAndClosesItself_data() {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<QByteArray>("listing");
        QTest::newRow("ticked") << true << QByteArray("a\r\nb\r\n\r\nx, y\r\n\r\nq\r\nr\r\n\r\n");
        QTest::newRow("not ticked")
            << false << QByteArray("a\r\n\r\nb\r\n\r\nx, y\r\n\r\n\r\n\r\n\r\nq\r\nr\r\n\r\n");
    }
    void listsTheWholeSourceAndClosesItself() {
        QFETCH(bool, compress);
        QFETCH(QByteArray, listing);
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->write("in.txt", "a,,b\r\n  \"x, y\"  \r\n\r\n,,\r\nq,r"), dest);
        control<QCheckBox>(window_.get(), "Compressbox")->setChecked(compress);
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(fake().count(ServiceCall::Beep), 0);
        QCOMPARE(readFile(dest), listing.toStdString());
        QVERIFY(!window_->isVisible());
    }

    void asksItsOwnQuestionAfterOpeningTheDestination_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("appended");
        QTest::newRow("yes") << int(Answer::Yes) << true;
        QTest::newRow("no") << int(Answer::No) << false;
        QTest::newRow("cancel") << int(Answer::Cancel) << false;
    }
    void asksItsOwnQuestionAfterOpeningTheDestination() {
        QFETCH(int, answer);
        QFETCH(bool, appended);
        const std::string dest = dir_->write("out.txt", "old\r\n");
        setFiles(dir_->write("in.txt", "a,b\r\n"), dest);
        fake().answers = {Answer(answer)};
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(), QStringList{q(dest) + " is not empty.  OK to append? "});
        const ui::ServiceCall& question = fake().calls.first();
        QCOMPARE(question.title, q(dest));
        QCOMPARE(int(question.icon), int(Icon::Exclamation));
        QCOMPARE(int(question.buttons), int(ui::Buttons::YesNoCancel));
        QCOMPARE(readFile(dest), std::string(appended ? "old\r\na\r\nb\r\n\r\n" : "old\r\n"));
        QCOMPARE(window_->isVisible(), !appended);
    }

    void opensTheDestinationFirst() {
        // Both unusable: only the destination is reported.
        setFiles(dir_->file("missing.txt"), dir_->file("no/such/dir.txt"));
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Destination File."});

        // A missing source is found once the destination exists (created empty).
        fake().calls.clear();
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->file("missing.txt"), dest);
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File."});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::exists(dest));
        QCOMPARE(readFile(dest), std::string());
        QVERIFY(!window_->isRunning());
        QVERIFY(window_->isVisible());

        // The question comes between opening the destination and opening the source.
        fake().calls.clear();
        const std::string old = dir_->write("old.txt", "old\r\n");
        setFiles(dir_->file("missing.txt"), old);
        fake().answers = {Answer::Yes};
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 (QStringList{q(old) + " is not empty.  OK to append? ", "Invalid Source File."}));
        QCOMPARE(readFile(old), std::string("old\r\n"));
    }

    void sameFileForBothEndsAfterTheSourcesEnd() {
        // No name check: the run reads only what the file held when it was opened.
        const std::string file = dir_->write("both.txt", "a,b\r\n");
        setFiles(file, file);
        fake().answers = {Answer::Yes};
        executeAndWait(window_.get());
        QCOMPARE(readFile(file), std::string("a,b\r\na\r\nb\r\n\r\n"));
    }

    void stopDropsTheRecordBeingBuilt() {
        std::string longRecord;
        // Long enough that the first slice cannot finish it on any machine.
        for (int i = 0; i < 10000000; ++i) longRecord += "x,";
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->write("in.txt", "a,b\r\n" + longRecord + "\r\nc\r\n"), dest);
        click(window_.get(), "OKButton_0");
        QVERIFY(window_->isRunning());
        click(window_.get(), "Stopbutton");  // seen after the first slice, inside the long record
        QTRY_VERIFY_WITH_TIMEOUT(!window_->isRunning(), 60000);
        QCOMPARE(readFile(dest), std::string("a\r\nb\r\n\r\n"));
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(fake().count(ServiceCall::Beep), 0);
        QVERIFY(window_->isVisible());
        QVERIFY(control<QPushButton>(window_.get(), "OKButton_0")->isEnabled());
    }

    void aWriteErrorIsReportedAndTheWindowStays() {
        setFiles(dir_->write("in.txt", "a,b\r\nc\r\n"), "/dev/full");
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(window_->isVisible());
    }

    void placedOnTheMainWindowAndOpenedAfreshAfterClosing() {
        window_.reset();
        app::MainWindow main;
        main.resize(1200, 800);
        main.show();
        auto* window = qobject_cast<ui::ConverterWindow*>(main.showMethodWindow("Verticalform"));
        QVERIFY(window);
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->pos(), QPoint((main.width() - frame->width()) / 2, 1440 / 15));

        const std::string dest = dir_->file("out.txt");
        setText(window, "Sourcebox", q(dir_->write("in.txt", "a\r\n")));
        setText(window, "Destbox", q(dest));
        control<QCheckBox>(window, "Compressbox")->setChecked(false);
        click(window, "OKButton_0");
        const QPointer<QWidget> closed = window;
        QTRY_VERIFY(frame.isNull());  // closed and gone with its window
        QVERIFY(closed.isNull());
        QCOMPARE(readFile(dest), std::string("a\r\n\r\n"));

        QWidget* again = main.showMethodWindow("Verticalform");
        QVERIFY(again);
        QVERIFY(textOf(again, "Sourcebox").isEmpty());
        QVERIFY(control<QCheckBox>(again, "Compressbox")->isChecked());
    }
};

QTEST_MAIN(VerticalformTest)
#include "VerticalformTest.moc"
