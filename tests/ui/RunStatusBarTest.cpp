// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's status bar follows the active window's run: the bar over the source's
// bytes, the rates and the time left while it runs, the summary (or what it stopped with) after,
// for a converter on the frame and for Verticalform, which has no counter of its own.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRegularExpression>
#include <cstdlib>

#include "app/MainWindow.h"
#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"
#include "ui/RunMeter.h"
#include "windows/reformat/AsciiformWindow.h"

using namespace quillex;
using namespace quillex::testing;

class RunStatusBarTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QString figures() const { return main_->findChild<QLabel*>("RunFigures")->text(); }
    QProgressBar* bar() const { return main_->findChild<QProgressBar*>("RunProgress"); }

    ui::ConverterWindow* open(const QString& name, const std::string& source,
                              const std::string& destination) {
        auto* window = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow(name));
        // A run of small slices is still going after its first, however fast the machine.
        window->setSliceBudget(ui::SlicePump::kOneBatch);
        setText(window, "Sourcebox", q(source));
        setText(window, "Destbox", q(destination));
        return window;
    }

    // Serves events until the run has converted something but not all, and returns the figures
    // seen then; empty if the run ended first.
    QString figuresDuringTheRun(ui::ConverterWindow* window) {
        const ui::RunMeter* meter = ui::runMeterOf(window);
        click(window, "OKButton_0");
        while (window && window->isRunning()) {
            QCoreApplication::processEvents();
            if (meter->units() > 0 && meter->bytesRead() < meter->sourceSize()) return figures();
        }
        return {};
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void aSlicedConverterShowsItsProgressThenItsSummary() {
        std::string lines;
        for (int i = 0; i < 2000; ++i) lines += "field one\tfield two\tfield three\r\n";
        ui::ConverterWindow* tab =
            open("Tabform", home_->write("in.txt", lines), home_->file("out.txt"));
        QVERIFY(figures().isEmpty());

        const QString during = figuresDuringTheRun(tab);
        QVERIFY2(QRegularExpression(
                     R"(^[\d,]+ records  ·  [\d,]+ records/s  ·  [\d.]+ MB/s  ·  \d+:\d\d left$)")
                     .match(during)
                     .hasMatch(),
                 qPrintable(during));
        QVERIFY(bar()->isVisible());
        QVERIFY(bar()->value() > 0 && bar()->value() < bar()->maximum());

        QTRY_VERIFY(!tab->isRunning());
        QVERIFY2(QRegularExpression(R"(^2,000 records in [\d.]+ s$)").match(figures()).hasMatch(),
                 qPrintable(figures()));
        QVERIFY(bar()->isHidden());
        // The window's own counter is as it was.
        QCOMPARE(textOf(tab, "Statusbox"), QString("2000"));
    }

    void stopAndErrorsAreWhatTheSummarySays() {
        std::string lines;
        for (int i = 0; i < 1000; ++i) lines += "field one\tfield two\tfield three\r\n";
        const std::string source = home_->write("in.txt", lines);
        ui::ConverterWindow* tab = open("Tabform", source, home_->file("out.txt"));
        tab->execute();
        click(tab, "Stopbutton");  // seen after the first slice
        QTRY_VERIFY(!tab->isRunning());
        QVERIFY2(figures().startsWith("Stopped ("), qPrintable(figures()));

        setText(tab, "Destbox", "/dev/full");
        tab->execute();
        QTRY_VERIFY(!tab->isRunning());
        QVERIFY2(figures().startsWith("No space left on device ("), qPrintable(figures()));
    }

    // A window closed during its run stops it; the bar says so rather than go on showing a run.
    void aWindowClosedDuringItsRunLeavesNoStaleFigures() {
        std::string lines;
        for (int i = 0; i < 1000; ++i) lines += "field one\tfield two\tfield three\r\n";
        ui::ConverterWindow* tab =
            open("Tabform", home_->write("in.txt", lines), home_->file("out.txt"));
        tab->execute();
        const QPointer<QWidget> window = tab;
        main_->mdiArea()->activeSubWindow()->close();
        QTRY_VERIFY(window.isNull());
        QVERIFY2(figures().startsWith("Stopped ("), qPrintable(figures()));
        QVERIFY(bar()->isHidden());
    }

    // Verticalform shows nothing of its own while it runs; the status bar counts its fields, and
    // keeps the summary, naming the window, when the window closes itself after the run.
    void verticalformIsCoveredToo() {
        std::string lines;
        for (int i = 0; i < 2000; ++i) lines += "alpha,beta,gamma,delta\r\n";
        ui::ConverterWindow* vertical =
            open("Verticalform", home_->write("in.txt", lines), home_->file("out.txt"));
        const QPointer<QWidget> window = vertical;
        const QString during = figuresDuringTheRun(vertical);
        QVERIFY2(during.contains(QRegularExpression(R"(^[\d,]+ fields  ·  .* left$)")),
                 qPrintable(during));
        QTRY_VERIFY(window.isNull());
        QVERIFY2(QRegularExpression(R"(^Vertical List: 8,000 fields in [\d.]+ s$)")
                     .match(figures())
                     .hasMatch(),
                 qPrintable(figures()));
    }

    void theReformatterIsCoveredToo() {
        auto* reformatter =
            qobject_cast<reformat::AsciiformWindow*>(main_->showMethodWindow("Asciiform"));
        services_->fake.files.push_back(q(home_->write("in.csv", "a,b\r\nc,d\r\ne,f\r\n")));
        reformatter->findChild<QAction*>("mnuAscii")->trigger();
        click(reformatter, "OKbutton_0");
        QTRY_VERIFY(!reformatter->isRunning());
        QVERIFY2(figures().startsWith("3 records in "), qPrintable(figures()));
    }

    // The bar shows the run of the window in front.
    void followsTheActiveWindow() {
        ui::ConverterWindow* tab =
            open("Tabform", home_->write("in.txt", "a\tb\r\n"), home_->file("out.txt"));
        tab->execute();
        QTRY_VERIFY(!tab->isRunning());
        QVERIFY(figures().startsWith("1 record in"));
        main_->showMethodWindow("HTMLform");
        QVERIFY(figures().isEmpty());
        main_->showMethodWindow("Tabform");
        QVERIFY(figures().startsWith("1 record in"));
        main_->showMethodWindow("Fixedtxt");  // a window without runs
        QVERIFY(figures().isEmpty());
    }
};

QTEST_MAIN(RunStatusBarTest)
#include "RunStatusBarTest.moc"
