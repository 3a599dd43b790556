// The combine-records window and its departures from the frame: no field checks, the counter
// cleared at the start, the destination opened first and its failure shown at the first write,
// "Invalid Source File" without a full stop, and the first error ending the run.
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

class CombrecordsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<ui::ConverterWindow> window_;
    std::unique_ptr<TempDir> dir_;
    ui::FakeServices& fake() { return services_->fake; }
    QComboBox* specbox() { return control<QComboBox>(window_.get(), "Specbox"); }

    void setFiles(const std::string& source, const std::string& destination) {
        setText(window_.get(), "Sourcebox", q(source));
        setText(window_.get(), "Destbox", q(destination));
    }

  private slots:
    void init() {
        services_ = std::make_unique<ScriptedServices>();
        dir_ = std::make_unique<TempDir>();
        window_ = openWindow<ui::ConverterWindow>("Combrecords");
        QVERIFY(window_);
    }
    void cleanup() {
        window_.reset();
        services_.reset();
        dir_.reset();
    }

    void loadsWithAFixedListOfGroupSizes() {
        QCOMPARE(window_->windowTitle(), QString("Combine Records"));
        QCOMPARE(control<QLabel>(window_.get(), "Label4")->text(), QString("Number of Records"));
        QVERIFY(!specbox()->isEditable());
        QCOMPARE(specbox()->count(), 25);
        for (int i = 0; i < 25; ++i) QCOMPARE(specbox()->itemText(i), QString::number(i + 1));
        QCOMPARE(specbox()->currentText(), QString("1"));
        // The counter's caption is the control named after the window.
        QCOMPARE(control<QLabel>(window_.get(), "Combrecords")->text(), QString("Counter"));
        QVERIFY(!control<QLabel>(window_.get(), "Label3"));
        QVERIFY(window_->findChild<QAction*>("mnuOnlineHelp"));
    }

    void combinesGroupsAndKeepsTheGroupSize() {
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->write("in.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n"), dest);
        specbox()->setCurrentIndex(2);
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), std::string("1,2,3\r\n4,5,6\r\n7\r\n"));
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("3"));

        fake().answers = {Answer::Ok};
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(readFile(dest), std::string("1,2,3\r\n4,5,6\r\n7\r\n1,2,3\r\n4,5,6\r\n7\r\n"));
        QCOMPARE(specbox()->currentText(), QString("3"));
    }

    void cancelOnTheAppendQuestionWritesNothing() {
        const std::string dest = dir_->write("out.txt", "old\r\n");
        setFiles(dir_->write("in.txt", "a\r\n"), dest);
        fake().answers = {Answer::Cancel};
        click(window_.get(), "OKButton_0");
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        QCOMPARE(int(fake().calls.first().buttons), int(ui::Buttons::OkCancel));
        QVERIFY(!window_->isRunning());
        QCOMPARE(readFile(dest), std::string("old\r\n"));
    }

    void noFieldChecksAndTheDestinationIsOpenedFirst() {
        setFiles("", "");
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File"});

        fake().calls.clear();
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->file("missing.txt"), dest);
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{"Invalid Source File"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::exists(dest));  // created before the source failed
        QCOMPARE(readFile(dest), std::string());
    }

    void theSameFileAsSourceAndDestinationIsReadOnlyToItsFormerEnd() {
        const std::string file = dir_->write("in.txt", "a\r\nb\r\n");
        setFiles(file, file);
        specbox()->setCurrentIndex(1);
        fake().answers = {Answer::Ok};
        executeAndWait(window_.get());
        QCOMPARE(readFile(file), std::string("a\r\nb\r\na,b\r\n"));
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("1"));
    }

    void theCounterIsClearedAtTheStart() {
        setText(window_.get(), "Statusbox", "7");
        setFiles(dir_->write("in.txt", ""), dir_->file("out.txt"));
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QVERIFY(textOf(window_.get(), "Statusbox").isEmpty());
    }

    void aDestinationThatCannotBeOpenedShowsAtTheFirstWrite() {
        const std::string dest = dir_->file("no/such/dir.txt");
        setFiles(dir_->write("empty.txt", ""), dest);
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());  // nothing was written, so nothing failed

        setFiles(dir_->write("in.txt", "a\r\nb\r\n"), dest);
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(), QStringList{"No such file or directory"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(textOf(window_.get(), "Statusbox").isEmpty());
    }

    void aWriteErrorEndsTheRunAtOnce() {
        std::string big;
        for (int i = 0; i < 200000; ++i) big += "0123456789\r\n";
        setFiles(dir_->write("in.txt", big), "/dev/full");
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QVERIFY(textOf(window_.get(), "Statusbox").toInt() < 200000);
        QVERIFY(control<QPushButton>(window_.get(), "OKButton_0")->isEnabled());
    }

    void stopBeepsAndLeavesTheRestUnread() {
        // Large enough that one slice (about 10 ms) cannot finish it.
        std::string big;
        for (int i = 0; i < 2000000; ++i) big += "field,value\r\n";
        const std::string dest = dir_->file("out.txt");
        setFiles(dir_->write("in.txt", big), dest);
        specbox()->setCurrentIndex(1);
        click(window_.get(), "OKButton_0");
        click(window_.get(), "Stopbutton");
        QTRY_VERIFY(!window_->isRunning());
        QCOMPARE(fake().count(ServiceCall::Beep), 1);
        const int count = textOf(window_.get(), "Statusbox").toInt();
        QVERIFY(count >= 1 && count < 1000000);
        QCOMPARE(readFile(dest).size(), std::size_t(count) * 25);  // whole groups, flushed
    }

    void closeEndsTheProgram() {
        click(window_.get(), "OKButton_1");
        QVERIFY(fake().ended());
    }
};

QTEST_MAIN(CombrecordsTest)
#include "CombrecordsTest.moc"
