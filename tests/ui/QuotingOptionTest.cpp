// Options > Standard CSV quoting: off in a fresh store, remembered from one start of the main
// window to the next, and read by the windows: the HTML rows and the reformatter (its sampling
// and its run) read doubled quotes once it is on.
#include <QAction>
#include <QTableWidget>
#include <cstdlib>

#include "app/MainWindow.h"
#include "reformat/AsciiformWindow.h"
#include "support/WindowTest.h"

using namespace quillex;
using namespace quillex::testing;

class QuotingOptionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> home_;
    std::unique_ptr<ScriptedServices> services_;
    std::unique_ptr<app::MainWindow> window_;

    QAction* option() const { return window_->findChild<QAction*>("mnuStandardQuoting"); }

  private slots:
    void init() {
        home_ = std::make_unique<TempDir>();
        setenv("QUILLEX_HOME", home_->path().c_str(), 1);
        services_ = std::make_unique<ScriptedServices>();
        window_ = std::make_unique<app::MainWindow>();
        window_->show();
    }
    void cleanup() {
        window_.reset();
        services_.reset();
        unsetenv("QUILLEX_HOME");
    }

    void isACheckableItemOfTheOptionsMenuRememberedBetweenStarts() {
        QVERIFY(option());
        QCOMPARE(option()->text(), QString("&Standard CSV quoting"));
        QVERIFY(option()->isCheckable());
        QVERIFY(!option()->isChecked());
        QCOMPARE(ui::Settings::commaDialect(), core::CommaDialect::Classic);
        option()->trigger();
        QCOMPARE(ui::Settings::commaDialect(), core::CommaDialect::Standard);
        window_ = std::make_unique<app::MainWindow>();
        QVERIFY(option()->isChecked());
        option()->trigger();
        QCOMPARE(ui::Settings::commaDialect(), core::CommaDialect::Classic);
    }

    void theHtmlWindowReadsDoubledQuotesWhenItIsOn() {
        const std::string source = home_->write("in.csv", "1,\"ha \"\"ha\"\"\"\r\n");
        const auto runOnce = [&](const std::string& name) {
            auto* html = qobject_cast<ui::ConverterWindow*>(window_->showMethodWindow("HTMLform"));
            setText(html, "Sourcebox", q(source));
            setText(html, "Destbox", q(home_->file(name)));
            executeAndWait(html);
            return readFile(home_->file(name));
        };
        QCOMPARE(runOnce("classic.htm"),
                 std::string("<TR>\r\n\t<TD>1</TD><TD>ha \"\"ha\"\"</TD>\r\n</TR>\r\n"));
        option()->trigger();
        QCOMPARE(runOnce("standard.htm"),
                 std::string("<TR>\r\n\t<TD>1</TD><TD>ha \"ha\"</TD>\r\n</TR>\r\n"));
    }

    void theReformatterSamplesAndRunsInTheStandardDialect() {
        option()->trigger();
        const std::string source = home_->write("in.csv", "1,\"ha \"\"ha\"\"\"\r\n");
        auto* reformatter =
            qobject_cast<reformat::AsciiformWindow*>(window_->showMethodWindow("Asciiform"));
        QVERIFY(reformatter);
        services_->fake.files.push_back(q(source));
        reformatter->findChild<QAction*>("mnuAscii")->trigger();
        const auto* grid = reformatter->findChild<QTableWidget*>("Thegrid");
        QCOMPARE(grid->item(1, 1)->text(), QString("ha \"ha\""));
        click(reformatter, "OKbutton_0");
        QTRY_VERIFY_WITH_TIMEOUT(!reformatter->isRunning(), 60000);
        QCOMPARE(readFile(home_->file("TEMP.TXT")), std::string("1,\"ha \"\"ha\"\"\"\r\n"));
    }
};

QTEST_MAIN(QuotingOptionTest)
#include "QuotingOptionTest.moc"
