// SPDX-License-Identifier: GPL-3.0-or-later
// Options > Standard CSV quoting: off in a fresh store, remembered from one start of the main
// window to the next, and read by the windows: the HTML rows and the reformatter (its sampling
// and its run) read doubled quotes once it is on; the status bar and the preview say so.
#include <QAction>
#include <QLabel>
#include <cstdlib>

#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"
#include "windows/reformat/AsciiformWindow.h"
#include "windows/reformat/SpecGridWidget.h"

using namespace quillex;
using namespace quillex::testing;

// Toggles the menu's quoting action in a running main window and checks what follows from it: the
// stored setting, the on-screen signs, and how two converters read and write doubled quotes. Each
// test gets its own program start and stop. The setting outlives the main window but the action
// does not, so option() looks the action up through main_ at each call and stays usable after a
// restart.
class QuotingOptionTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QAction* option() const { return main_->findChild<QAction*>("mnuStandardQuoting"); }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void isACheckableItemOfTheOptionsMenuRememberedBetweenStarts() {
        QVERIFY(option());
        QCOMPARE(option()->text(), QString("&Standard CSV quoting"));
        QVERIFY(option()->isCheckable());
        QVERIFY(!option()->isChecked());
        QCOMPARE(ui::Settings::commaDialect(), core::CommaDialect::Classic);
        option()->trigger();
        QCOMPARE(ui::Settings::commaDialect(), core::CommaDialect::Standard);
        // The new window has a new action, so its check mark can only come from the stored
        // setting.
        restartMainWindow();
        QVERIFY(option()->isChecked());
        option()->trigger();
        QCOMPARE(ui::Settings::commaDialect(), core::CommaDialect::Classic);
    }

    void theStatusBarAndThePreviewSayWhenItIsOn() {
        // True only when both signs show. It finds the labels anew each time, so it also works
        // after the restart below.
        const auto marked = [&] {
            return !main_->findChild<QLabel*>("RunDialect")->isHidden() &&
                   main_->findChild<QLabel*>("Previewoutputlabel")->text() ==
                       "Output (standard CSV quoting)";
        };
        main_->findChild<QAction*>("mnuPreview")->trigger();
        main_->showMethodWindow("HTMLform");
        QTRY_VERIFY(!marked());
        option()->trigger();
        QTRY_VERIFY(marked());
        restartMainWindow();
        QTRY_VERIFY(marked());
        option()->trigger();
        QTRY_VERIFY(!marked());
    }

    void theHtmlWindowReadsDoubledQuotesWhenItIsOn() {
        const std::string source = home_->write("in.csv", "1,\"ha \"\"ha\"\"\"\r\n");
        // Each run gets a destination name of its own, since a file that already holds bytes would
        // bring up the append question.
        const auto runOnce = [&](const std::string& name) {
            auto* html = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow("HTMLform"));
            setText(html, "Sourcebox", q(source));
            setText(html, "Destbox", q(home_->file(name)));
            executeAndWait(html);
            return readFile(home_->file(name));
        };
        QCOMPARE(runOnce("classic.htm"),
                 std::string("<TR>\r\n\t<TD>1</TD><TD>ha \"\"ha\"\"</TD>\r\n</TR>\r\n"));
        // Switched between two runs with no restart. The field's inner pairs now each become one
        // quote: ha ""ha"" turns into ha "ha".
        option()->trigger();
        QCOMPARE(runOnce("standard.htm"),
                 std::string("<TR>\r\n\t<TD>1</TD><TD>ha \"ha\"</TD>\r\n</TR>\r\n"));
    }

    void theReformatterSamplesAndRunsInTheStandardDialect() {
        // On before the source is opened, because opening it already takes the sample checked in
        // the grid.
        option()->trigger();
        const std::string source = home_->write("in.csv", "1,\"ha \"\"ha\"\"\"\r\n");
        auto* reformatter =
            qobject_cast<reformat::AsciiformWindow*>(main_->showMethodWindow("Asciiform"));
        QVERIFY(reformatter);
        // Queued first, as the scripted file dialog takes its answer from here when the action
        // opens it.
        services_->fake.files.push_back(q(source));
        reformatter->findChild<QAction*>("mnuAscii")->trigger();
        const auto* grid = reformatter->findChild<reformat::SpecGridWidget*>("Thegrid");
        QCOMPARE(grid->cell(2, 1), QString("ha \"ha\""));
        click(reformatter, "OKbutton_0");
        QTRY_VERIFY_WITH_TIMEOUT(!reformatter->isRunning(), 60000);
        // Writing doubles the quotes again and encloses the value, while the number stays bare, so
        // the output equals the source byte for byte.
        QCOMPARE(readFile(home_->file("TEMP.TXT")), std::string("1,\"ha \"\"ha\"\"\"\r\n"));
    }
};

QTEST_MAIN(QuotingOptionTest)
#include "QuotingOptionTest.moc"
