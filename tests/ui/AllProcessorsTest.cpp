// SPDX-License-Identifier: GPL-3.0-or-later
// Options > "Use all processors": kept and shown; with it on, every window whose method can be
// cut into blocks writes the bytes of quillex-cli and of its own one pass on a source cut in
// many places, and Stop or closing the window during such a run ends it at once, leaving whole
// records, even while it waits for a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>

#include "core/BlockChoice.h"
#include "core/MethodTable.h"
#include "support/MainWindowFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/WindowTest.h"
#include "ui/RunMeter.h"

using namespace quillex;
using namespace quillex::testing;

namespace {

// Each kind of line end, empty lines, quotes and quoted line breaks, a last line with no end:
// with blocks of a few dozen bytes, cuts fall everywhere among them.
std::string mixedSource() {
    std::string text;
    for (int i = 0; i < 120; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 6) {
            case 0:
                text += "a" + n + "\tb," + n + "\tc\r\n";
                break;
            case 1:
                text += "\"q" + n + ", with comma\"\t\"x\"\"y\"\r\n";
                break;
            case 2:
                text += "lone" + n + "\r";
                break;
            case 3:
                text += "lf" + n + "|" + n + "\n";
                break;
            case 4:
                text += "\"open " + n + "\r\nstill quoted\",z\r\n";
                break;
            default:
                text += "\r\n";
                break;
        }
    }
    return text + "last|line";
}

// quillex-cli's output for the arguments, the last being DEST; a fault in the data (exit 1)
// leaves the records before it.
std::string cliBytes(const QStringList& arguments, const std::string& destination) {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/quillex-cli", arguments);
    if (!process.waitForFinished(30000) || process.exitCode() > 1) {
        qWarning() << process.readAllStandardError();
        return "(quillex-cli failed)";
    }
    return readFile(destination);
}

// Reads, as a window closes, whether its last run went over blocks: Verticalform closes itself
// after its run.
class ClosingWatch : public QObject {
  public:
    bool ranInBlocks = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            ranInBlocks = static_cast<ui::ConverterWindow*>(watched)->ranInBlocks();
        return false;
    }
};

}  // namespace

class AllProcessorsTest : public QObject, MainWindowFixture {
    Q_OBJECT

    QAction* item() const { return main_->findChild<QAction*>("mnuAllProcessors"); }
    QLabel* shown() const { return main_->statusBar()->findChild<QLabel*>("RunProcessors"); }

    ui::ConverterWindow* open(const QString& name) {
        return qobject_cast<ui::ConverterWindow*>(main_->showMethodWindow(name));
    }

    // What a run shows and writes. The summary's time is left out.
    struct Ending {
        std::string bytes;
        bool inBlocks = false;
        QString counter;
        QString summary;
        QStringList messages;
        bool closed = true;
    };
    // Runs a new window of the kind over source, and closes it if it stays open after its run.
    Ending runWindow(const QString& window, const QString& third, const std::string& source,
                     bool allProcessors) {
        ui::Settings::setUseAllProcessors(allProcessors);
        const int messagesBefore = int(services_->fake.messages().size());
        const std::string destination = home_->file(allProcessors ? "blocks.out" : "one.out");
        QPointer<ui::ConverterWindow> w = open(window);
        if (!third.isEmpty()) setText(w, window == "Misccon" ? "Delimiterlist" : "Specbox", third);
        setText(w, "Sourcebox", q(source));
        setText(w, "Destbox", q(destination));
        ClosingWatch watch;
        w->installEventFilter(&watch);
        executeAndWait(w);
        Ending ending;
        ending.inBlocks = w ? w->ranInBlocks() : watch.ranInBlocks;
        if (w) ending.counter = textOf(w, "Statusbox");
        ending.summary = main_->findChild<QLabel*>("RunFigures")->text();
        ending.summary.replace(QRegularExpression(R"([\d.]+ s\b)"), "(time)");
        ending.messages = services_->fake.messages().mid(messagesBefore);
        if (w) {
            // Deleted later: the next run must get a new window, not this one.
            const QPointer<QWidget> frame = w->parentWidget();
            frame->close();
            ending.closed = QTest::qWaitFor([&] { return frame.isNull(); });
        }
        ending.bytes = readFile(destination);
        return ending;
    }

  private slots:
    void init() { startProgram(); }
    void cleanup() { stopProgram(); }

    void theOptionIsKeptAndShown() {
        QVERIFY(item()->isCheckable());
        QVERIFY(!item()->isChecked());
        QVERIFY(!shown()->isVisibleTo(main_.get()));
        QCOMPARE(ui::runSettings({}).jobs, 1u);
        QAccessibleInterface* menu =
            QAccessible::queryAccessibleInterface(main_->findChild<QMenu*>("mnuOptions"));
        QStringList names;
        for (int i = 0; i < menu->childCount(); ++i)
            names << menu->child(i)->text(QAccessible::Name);
        QVERIFY2(names.contains("Use all processors"), qPrintable(names.join('|')));

        item()->trigger();
        QCOMPARE(ui::runSettings({}).jobs, core::processorCount());
        QVERIFY(shown()->isVisibleTo(main_.get()));
        QCOMPARE(shown()->text(), QString("All processors (%1)").arg(core::processorCount()));

        restartMainWindow();
        QVERIFY(item()->isChecked());
        QVERIFY(shown()->isVisibleTo(main_.get()));
        item()->trigger();
        QCOMPARE(ui::runSettings({}).jobs, 1u);
        QVERIFY(!shown()->isVisibleTo(main_.get()));
    }

    void eachWindowWritesTheBytesOfOnePass_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("third");  // Specbox's layout, or the window's own field
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("lead");  // before the mixed source
        QTest::addColumn<QString>("tail");  // and after it
        QTest::newRow("Tabform") << "Tabform" << QStringList{"tab2csv"} << "" << false << ""
                                 << "";
        QTest::newRow("Tabform, standard quoting")
            << "Tabform" << QStringList{"tab2csv"} << "" << true << ""
            << "";
        QTest::newRow("Misccon") << "Misccon" << QStringList{"misc2csv", "--delimiter=|"} << "|"
                                 << false << ""
                                 << "";
        QTest::newRow("HTMLform") << "HTMLform" << QStringList{"csv2html"} << "" << false << ""
                                  << "";
        QTest::newRow("HTMLform, standard quoting")
            << "HTMLform" << QStringList{"csv2html"} << "" << true << ""
            << "";
        QTest::newRow("Combrecords")
            << "Combrecords" << QStringList{"combine-records", "--count=4"} << "4" << false << ""
            << "";
        QTest::newRow("Fixedwform") << "Fixedwform" << QStringList{"fixed2csv"} << "1,3\n4,2N\n"
                                    << false << ""
                                    << "";
        QTest::newRow("FW_restr") << "FW_restr" << QStringList{"restructure"} << "5,R|2,3\n"
                                  << false << ""
                                  << "";
        // Counts fields, empty ones it leaves out included, and closes itself after its run;
        // blocks end inside records of many fields.
        QString fields;
        for (int i = 0; i < 16; ++i)
            fields += QString(",,x,\"quoted %1\r\nbreak\",y\r\n").arg(QString(i, 'n'));
        QTest::newRow("Verticalform")
            << "Verticalform" << QStringList{"csv2list"} << "" << false << fields << "";
        QTest::newRow("Verticalform, standard quoting")
            << "Verticalform" << QStringList{"csv2list"} << "" << true << fields << "";
        const QString layout = "4,L\n6,R\n";
        for (const bool standard : {false, true}) {
            const QString dialect = standard ? ", standard quoting" : "";
            QTest::addRow("Conv2fix%s", qPrintable(dialect))
                << "Conv2fix" << QStringList{"csv2fixed"} << layout << standard << ""
                << "";
            // The fault ends the run at its record, which lies blocks past the first.
            QTest::addRow("Conv2fix, too many fields%s", qPrintable(dialect))
                << "Conv2fix" << QStringList{"csv2fixed"} << layout << standard << ""
                << "\r\nx,y,z\r\nafter,it\r\n";
            QTest::addRow("Conv2fix, a quote open at the end%s", qPrintable(dialect))
                << "Conv2fix" << QStringList{"csv2fixed"} << layout << standard << ""
                << "\r\nfine,row\r\n\"never closed,\r\nstill open";
        }
    }
    void eachWindowWritesTheBytesOfOnePass() {
        QFETCH(QString, window);
        QFETCH(QStringList, command);
        QFETCH(QString, third);
        QFETCH(bool, standard);
        QFETCH(QString, lead);
        QFETCH(QString, tail);
        const core::Method* method = core::methodOfWindow(window.toStdString());
        QVERIFY(method);
        QVERIFY(method->runsInBlocks && !method->windowKeepsOnePass);
        const ScopedEnvironment smallBlocks(
            {{std::string("QUILLEX_JOB_BLOCK"), std::string("48")}});
        if (standard) {
            ui::Settings::setCommaDialect(core::CommaDialect::Standard);
            command << "--quoting=standard";
        }
        const std::string in =
            home_->write("in.txt", lead.toStdString() + mixedSource() + tail.toStdString());
        QString spec;
        if (QStringList{"Fixedwform", "FW_restr", "Conv2fix"}.contains(window)) {
            spec = q(home_->write("layout.txt", third.toStdString()));
            command << "--spec" << spec;
        }
        const std::string cliOut = home_->file("cli.out");
        const std::string cli = cliBytes(command << q(in) << q(cliOut), cliOut);

        const Ending onePass = runWindow(window, spec.isEmpty() ? third : spec, in, false);
        QVERIFY(onePass.closed);
        QVERIFY(!onePass.inBlocks);
        const Ending blocks = runWindow(window, spec.isEmpty() ? third : spec, in, true);
        QVERIFY(blocks.inBlocks);
        QVERIFY(!onePass.bytes.empty());
        QCOMPARE(blocks.bytes, onePass.bytes);
        QCOMPARE(blocks.counter, onePass.counter);
        QCOMPARE(blocks.summary, onePass.summary);
        QCOMPARE(blocks.messages, onePass.messages);
        QCOMPARE(onePass.messages.isEmpty(), tail.isEmpty() || window != "Conv2fix");
        QCOMPARE(cli, onePass.bytes);
    }

    // The source is a pipe whose writer stays: the run waits for it with blocks written, and
    // only the stop can end it. The unfinished line after the last line end is not written.
    void stopOrClosingEndsARunThatWaitsForItsSource_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("Stop") << false;
        QTest::newRow("closing the window") << true;
    }
    void stopOrClosingEndsARunThatWaitsForItsSource() {
        QFETCH(bool, closing);
        const ScopedEnvironment smallBlocks(
            {{std::string("QUILLEX_JOB_BLOCK"), std::string("48")}});
        ui::Settings::setUseAllProcessors(true);
        const std::string pipe = home_->file("pipe");
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        const std::string out = home_->file("out.txt");
        QPointer<ui::ConverterWindow> w = open("Tabform");
        setText(w, "Sourcebox", q(pipe));
        setText(w, "Destbox", q(out));
        click(w, "OKButton_0");
        QVERIFY(w->isRunning());
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        QVERIFY(writer >= 0);
        QCOMPARE(::fcntl(writer, F_SETFL, 0), 0);  // the run reads while this writes
        // More blocks than a run holds cut and not yet written, so that some are written.
        const unsigned count = 40 * (core::processorCount() + 2);
        std::string lines, expected;
        for (unsigned i = 0; i < count; ++i) {
            lines += "line\t" + std::to_string(i) + "\r\n";
            expected += "\"line\",\"" + std::to_string(i) + "\"\r\n";
        }
        lines += "unfinished";
        QCOMPARE(::write(writer, lines.data(), lines.size()), ssize_t(lines.size()));

        QTRY_VERIFY(!textOf(w, "Statusbox").isEmpty());
        QVERIFY(w->ranInBlocks());
        QVERIFY(w->isRunning());
        QCOMPARE(QApplication::focusWidget(), control<QPushButton>(w, "Stopbutton"));
        QVERIFY(!control<QPushButton>(w, "OKButton_0")->isEnabled());
        QVERIFY(services_->fake.calls.last().kind == ui::ServiceCall::Busy);
        if (closing) {
            main_->mdiArea()->activeSubWindow()->close();
            QTRY_VERIFY(!w);
        } else {
            click(w, "Stopbutton");
            QTRY_VERIFY(!w->isRunning());
            QCOMPARE(services_->fake.count(ui::ServiceCall::Beep), 1);
            QCOMPARE(ui::runMeterOf(w)->endMessage(), QString("Stopped"));
            QVERIFY(control<QPushButton>(w, "OKButton_0")->isEnabled());
        }
        ::close(writer);
        QVERIFY(!services_->fake.calls.last().busy);
        QCOMPARE(services_->fake.messages(), QStringList());
        const std::string written = readFile(out);
        QVERIFY(!written.empty());
        QVERIFY(written.ends_with("\r\n"));
        QVERIFY(expected.starts_with(written));
    }

    // Every window that runs in blocks has its row above.
    void everyMethodInBlocksIsCompared() {
        const QStringList compared{"Tabform",    "Misccon",  "HTMLform",     "Combrecords",
                                   "Fixedwform", "FW_restr", "Verticalform", "Conv2fix"};
        for (const core::Method& method : core::methods())
            if (method.runsInBlocks && !method.windowKeepsOnePass)
                QVERIFY2(compared.contains(method.window), method.window);
    }
};

QTEST_MAIN(AllProcessorsTest)
#include "AllProcessorsTest.moc"
