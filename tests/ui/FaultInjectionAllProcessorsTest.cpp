// SPDX-License-Identifier: GPL-3.0-or-later
// A run on all processors meets a fault as one pass does: a source that fails to read part-way
// keeps the records before the fault and reports it, and a disk that fills part-way leaves whole
// records, counted exactly.
#include "support/FileSizeLimit.h"
#include "support/ReadFault.h"
#include "support/ScopedEnvironment.h"
#include "support/WindowFixture.h"
#include "ui/RunMeter.h"

using namespace quillex;
using namespace quillex::testing;

// Runs the same source in one pass and on all processors and requires the same outcome under a
// fault. runTo() sets the processor option, runs the window and gathers the result in a Run, which
// the tests then compare. The block size comes from an environment variable that each test sets
// before its runs. init() fetches the "window" column, so every test function here needs a data
// function that supplies it.
class FaultInjectionAllProcessorsTest : public WindowFixture<> {
    Q_OBJECT

    struct Run {
        std::string written;
        QStringList messages;
        QString counter;
        QString endMessage;
        // Without this check a run that quietly fell back to one pass would match the other and
        // prove nothing.
        bool inBlocks = false;
    };

    // Messages add up over a test, so the count taken beforehand lets mid() return just those of
    // this run.
    Run runTo(const std::string& source, const std::string& name, bool allProcessors) {
        ui::Settings::setUseAllProcessors(allProcessors);
        const int before = int(fake().messages().size());
        setFiles(source, dir().file(name));
        executeAndWait(w());
        return {readFile(dir().file(name)), fake().messages().mid(before), textOf(w(), "Statusbox"),
                ui::runMeterOf(w())->endMessage(), w()->ranInBlocks()};
    }

    static void addWindows() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Tabform") << "Tabform";
        // Its own ending: a source it read nothing of reports no error.
        QTest::newRow("Combrecords") << "Combrecords";
    }

  private slots:
    void init() {
        QFETCH(QString, window);
        openFixture(window);
        QVERIFY(w());
    }
    void cleanup() {
        // A failed check returns from the test function early, so the fault is disarmed here,
        // where it happens in any case.
        disarmReadFault();
        closeFixture();
    }

    void aReadFaultPartWayEndsAsInOnePass_data() { addWindows(); }
    void aReadFaultPartWayEndsAsInOnePass() {
        const ScopedEnvironment smallBlocks(
            {{std::string("QUILLEX_JOB_BLOCK"), std::string("64")}});
        std::string lines;
        for (int i = 0; i < 200; ++i) lines += "field\t" + std::to_string(i) + "\r\n";
        const std::string source = dir().write("in.txt", lines);
        // The 200 lines make 2090 bytes, so the fault sits at 2090 / 2 + 3 = 1048. That is three
        // bytes into the line numbered 105, which leaves 105 whole records before it.
        QVERIFY(armReadFault(source, lines.size() / 2 + 3));
        const Run onePass = runTo(source, "one.txt", false);
        const Run blocks = runTo(source, "blocks.txt", true);
        QVERIFY(blocks.inBlocks);
        QCOMPARE(onePass.messages, QStringList{"Input/output error"});
        QCOMPARE(blocks.messages, onePass.messages);
        QCOMPARE(blocks.endMessage, QString("Input/output error"));
        // Two empty outputs would also be equal, so the one-pass run must have kept something.
        QVERIFY(!onePass.written.empty());
        QCOMPARE(blocks.written, onePass.written);
        QCOMPARE(blocks.counter, onePass.counter);
    }

    void aDiskThatFillsPartWayKeepsWholeCountedRecords_data() { addWindows(); }
    void aDiskThatFillsPartWayKeepsWholeCountedRecords() {
        const ScopedEnvironment blocks({{std::string("QUILLEX_JOB_BLOCK"), std::string("4096")}});
        constexpr std::uint64_t kLimit = 1 << 18;
        std::string lines;
        for (int i = 0; lines.size() < 3 * kLimit; ++i) lines += "f\t" + std::to_string(i) + "\r\n";
        const std::string source = dir().write("in.txt", lines);
        // The full output is made before the limit applies and serves as the reference that the
        // cut one must be a prefix of.
        const std::string all = runTo(source, "all.txt", false).written;
        Run run;
        {
            // The limit covers the run alone. The source, at least three times as large as the
            // limit, has to be written before it.
            const ScopedFileSizeLimit disk(kLimit);
            run = runTo(source, "full.txt", true);
        }
        QVERIFY(run.inBlocks);
        QCOMPARE(run.messages, QStringList{"File too large"});
        QVERIFY(!run.written.empty());
        QVERIFY(all.starts_with(run.written));
        QVERIFY(run.written.ends_with("\r\n"));
        std::uint64_t records = 0;
        // Each search resumes two bytes on, past the line end just found, so every written line
        // end counts once. The counter and the run meter must both equal that number.
        for (std::size_t at = 0; (at = run.written.find("\r\n", at)) != std::string::npos; at += 2)
            ++records;
        QCOMPARE(run.counter, QString::number(records));
        QCOMPARE(ui::runMeterOf(w())->units(), records);
    }
};

QTEST_MAIN(FaultInjectionAllProcessorsTest)
#include "FaultInjectionAllProcessorsTest.moc"
