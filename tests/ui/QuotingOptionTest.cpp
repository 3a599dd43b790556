// Options > Standard CSV quoting: off in a fresh store, remembered from one start of the main
// window to the next, and read by the windows when a run starts.
#include <QAction>
#include <cstdlib>

#include "app/MainWindow.h"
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
};

QTEST_MAIN(QuotingOptionTest)
#include "QuotingOptionTest.moc"
