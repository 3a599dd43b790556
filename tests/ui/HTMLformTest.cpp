// The HTML rows window on the standard frame: its checks and question in order, rows counted
// by record (not by source line), Stop and the error reported once at the end.
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;
using ui::ServiceCall;

namespace {
std::string row(const std::string& cells) {
    return "<TR>\r\n\t" + cells + "\r\n</TR>\r\n";
}
}  // namespace

class HTMLformTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<ui::ConverterWindow> window_;
    std::unique_ptr<TempDir> dir_;
    ui::FakeServices& fake() { return services_->fake; }

  private slots:
    void init() {
        services_ = std::make_unique<ScriptedServices>();
        dir_ = std::make_unique<TempDir>();
        window_ = openWindow<ui::ConverterWindow>("HTMLform");
        QVERIFY(window_);
    }
    void cleanup() {
        window_.reset();
        services_.reset();
        dir_.reset();
    }

    void loadsWithTheFrameControls() {
        QCOMPARE(window_->windowTitle(), QString("HTML Table Tags"));
        QCOMPARE(textOf(window_.get(), "Label1"), QString("Source File "));
        QCOMPARE(textOf(window_.get(), "Label2"), QString("Destination File "));
        QCOMPARE(textOf(window_.get(), "Label3"), QString("Counter"));
        QVERIFY(control<QLineEdit>(window_.get(), "Sourcebox"));
        QVERIFY(control<QLineEdit>(window_.get(), "Destbox"));
        QVERIFY(control<QLabel>(window_.get(), "Statusbox"));
        QVERIFY(!window_->findChild<QWidget*>("Specbox"));
        QCOMPARE(control<QPushButton>(window_.get(), "OKButton_0")->text(), QString("&Execute"));
    }

    void checksTheFieldsInOrder_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty source") << " "
                                      << ""
                                      << "Please specify the source file.";
        QTest::newRow("empty destination") << "in.txt"
                                           << "  "
                                           << "Please specify the destination file.";
        QTest::newRow("same name") << "A.TXT"
                                   << "a.txt "
                                   << "Destination and Source files must have different names.";
    }
    void checksTheFieldsInOrder() {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        setText(window_.get(), "Sourcebox", source);
        setText(window_.get(), "Destbox", destination);
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        QVERIFY(!window_->isRunning());
    }

    void writesRowsAndCountsRecordsNotLines() {
        const std::string dest = dir_->write("out.txt", "old\r\n");
        setText(window_.get(), "Sourcebox",
                q(dir_->write("in.txt", "a,b\r\n1,\"spread\r\nover\r\nthree\",3\r\nc\r\n")));
        setText(window_.get(), "Destbox", q(dest));
        fake().answers = {Answer::Ok};
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(),
                 QStringList{"Destionation file is not empty.  OK to append to the file?"});
        QCOMPARE(int(fake().calls.first().icon), int(Icon::Question));
        QCOMPARE(readFile(dest), "old\r\n" + row("<TD>a</TD><TD>b</TD>") +
                                     row("<TD>1</TD><TD>spread\r\nover\r\nthree</TD><TD>3</TD>") +
                                     row("<TD>c</TD>"));
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("3"));
    }

    void aFieldOpenAtTheEndIsWrittenAndCounted() {
        const std::string dest = dir_->file("out.txt");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "a\r\n\"open\r\nrest")));
        setText(window_.get(), "Destbox", q(dest));
        executeAndWait(window_.get());
        QVERIFY(fake().messages().isEmpty());
        QCOMPARE(readFile(dest), row("<TD>a</TD>") + row("<TD>open\r\nrest</TD>"));
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("2"));
    }

    void cancelledQuestionAndOpenFailuresWriteNothing() {
        const std::string dest = dir_->write("out.txt", "old\r\n");
        setText(window_.get(), "Sourcebox", q(dir_->file("missing.txt")));
        setText(window_.get(), "Destbox", q(dest));
        fake().answers = {Answer::Cancel, Answer::Ok};
        click(window_.get(), "OKButton_0");
        click(window_.get(), "OKButton_0");
        QCOMPARE(fake().messages(),
                 (QStringList{"Destionation file is not empty.  OK to append to the file?",
                              "Destionation file is not empty.  OK to append to the file?",
                              "Invalid Source File."}));
        QCOMPARE(readFile(dest), std::string("old\r\n"));
    }

    void stopKeepsWholeRows() {
        std::string big;
        for (int i = 0; i < 1000000; ++i) big += "field,\"value\"\r\n";
        const std::string dest = dir_->file("out.txt");
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", big)));
        setText(window_.get(), "Destbox", q(dest));
        click(window_.get(), "OKButton_0");
        click(window_.get(), "Stopbutton");
        QTRY_VERIFY(!window_->isRunning());
        QCOMPARE(fake().count(ServiceCall::Beep), 1);
        const int count = textOf(window_.get(), "Statusbox").toInt();
        QVERIFY(count >= 1 && count < 1000000);
        const std::size_t rowSize = row("<TD>field</TD><TD>value</TD>").size();
        QCOMPARE(readFile(dest).size(), std::size_t(count) * rowSize);
    }

    void aWriteErrorIsReportedOnceAtTheEnd() {
        setText(window_.get(), "Sourcebox", q(dir_->write("in.txt", "a\nb\n")));
        setText(window_.get(), "Destbox", "/dev/full");
        executeAndWait(window_.get());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(textOf(window_.get(), "Statusbox"), QString("2"));
    }
};

QTEST_MAIN(HTMLformTest)
#include "HTMLformTest.moc"
