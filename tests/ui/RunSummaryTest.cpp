// SPDX-License-Identifier: GPL-3.0-or-later
// The summary the main window's status bar keeps after a run: how the run ended when a fault of
// its own ended it, one record named in the singular, and the summary of a window that closes
// itself after its run, named by its caption, standing over the window that comes to the front;
// after a classic run, how many values it wrote that hold a double quote.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "support/MainWindowFixture.h"
#include "support/WindowTest.h"
#include "windows/reformat/AsciiformWindow.h"

using namespace quillex;
using namespace quillex::testing;

class RunSummaryTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QString figures() const { return main_->findChild<QLabel*>("RunFigures")->text(); }

    ui::ConverterWindow* open(const QString& name, const std::string& source,
                              const std::string& destination) {
        auto* window = qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow(name));
        setText(window, "Sourcebox", q(source));
        setText(window, "Destbox", q(destination));
        return window;
    }

    static bool matches(const QString& text, const QString& pattern) {
        return QRegularExpression(pattern).match(text).hasMatch();
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void aRunEndedByItsOwnFaultSaysSo_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("too many fields")
            << "a,b\r\na,b,c,d\r\n"
            << R"(^Incompatible field count\. \(1 record in [\d.]+ s\)$)";
        QTest::newRow("quote open at the end")
            << "a,b\r\nc,d\r\n\"open,\r\nstill"
            << R"(^Input past end of file \(2 records in [\d.]+ s\)$)";
    }
    void aRunEndedByItsOwnFaultSaysSo() {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        ui::ConverterWindow* conv =
            open("Conv2fix", home_->write("in.txt", source.toStdString()), home_->file("out.txt"));
        setText(conv, "Specbox", q(home_->write("layout.txt", "2,L\r\n2,R\r\n")));
        executeAndWait(conv);
        QVERIFY2(matches(figures(), expected), qPrintable(figures()));
    }

    void oneRecordIsSingular() {
        ui::ConverterWindow* tab =
            open("Tabform", home_->write("in.txt", "a\tb\r\n"), home_->file("out.txt"));
        executeAndWait(tab);
        QVERIFY2(matches(figures(), R"(^1 record in [\d.]+ s$)"), qPrintable(figures()));
    }

    // Classic quoting leaves a quote inside a value as it is; standard quoting doubles it.
    void aClassicRunSaysHowManyValuesHoldAQuote() {
        const QString note = QStringLiteral(
            "  \u00b7  %1 a double quote; classic quoting leaves them as they are, which most "
            "CSV readers misread; --quoting=standard doubles them");
        const std::string source = home_->write("in.txt", "5\" x 7\ta\"b\r\nplain\r\n");
        executeAndWait(open("Tabform", source, home_->file("out.txt")));
        QVERIFY2(
            matches(figures(), R"(^2 records in [\d.]+ s)" +
                                   QRegularExpression::escape(note.arg("2 values hold")) + '$'),
            qPrintable(figures()));

        auto* reformatter =
            qobject_cast<reformat::AsciiformWindow*>(main_->showMethodWindow("Asciiform"));
        QVERIFY(reformatter);
        services_->fake.files.push_back(q(home_->write("in.csv", "\"5\" x\",\"b\"\r\n")));
        reformatter->findChild<QAction*>("mnuAscii")->trigger();
        click(reformatter, "OKbutton_0");
        QTRY_VERIFY_WITH_TIMEOUT(!reformatter->isRunning(), 60000);
        QVERIFY2(figures().endsWith(note.arg("1 value holds")), qPrintable(figures()));

        main_->findChild<QAction*>("mnuStandardQuoting")->trigger();
        executeAndWait(open("Tabform", source, home_->file("standard.txt")));
        QVERIFY2(matches(figures(), R"(^2 records in [\d.]+ s$)"), qPrintable(figures()));
    }

    // Verticalform closes itself after a complete run; the window that then comes to the front
    // had a run of its own, whose summary shows again once the user brings it forward.
    void theSummaryOfAWindowThatClosedItselfStaysNamed() {
        ui::ConverterWindow* tab =
            open("Tabform", home_->write("in.txt", "a\tb\r\nc\td\r\n"), home_->file("out.txt"));
        executeAndWait(tab);
        QMdiSubWindow* tabFrame = main_->mdiArea()->activeSubWindow();

        ui::ConverterWindow* vertical =
            open("Verticalform", home_->write("in.csv", "a,b\r\nc,d\r\n"), home_->file("list.txt"));
        const QPointer<QWidget> window = vertical;
        click(vertical, "OKButton_0");
        QTRY_VERIFY(window.isNull());
        QCOMPARE(main_->mdiArea()->activeSubWindow(), tabFrame);
        QVERIFY2(matches(figures(), R"(^Vertical List: 4 fields in [\d.]+ s$)"),
                 qPrintable(figures()));

        main_->showMethodWindow("HTMLform");
        main_->mdiArea()->setActiveSubWindow(tabFrame);
        QVERIFY2(matches(figures(), R"(^2 records in [\d.]+ s$)"), qPrintable(figures()));
    }
};

QTEST_MAIN(RunSummaryTest)
#include "RunSummaryTest.moc"
