// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter window against the file-system faults: a source that fails to read part-way
// (during the run and while sampling), a folder as source or layout file, and a work file
// TEMP.TXT that cannot be created or written. Each case checks the window's exact message, that
// the run does not look completed, and what TEMP.TXT holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "AsciiformFixture.h"
#include "support/FileSizeLimit.h"
#include "support/ReadFault.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Answer;
using ui::Icon;

namespace {

const std::string kSource = "a,b\r\nc,d\r\neeeeee,f\r\n";
const std::string kLayout = "2\t\t\r\n1\t\t\r\n";  // the two fields swapped
const std::uint64_t kInLastLine = 10 + 3;

}  // namespace

class FaultInjectionAsciiformTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AsciiformFixture> f_;
    AsciiformFixture& f() { return *f_; }
    ui::FakeServices& fake() { return f_->fake(); }

    // The window with kSource sampled and kLayout opened; returns the source's path.
    std::string prepare() {
        f().open();
        const std::string source = f().dir.write("source.csv", kSource);
        f().openSource(source);
        f().openLayout(f().dir.write("layout.asc", kLayout));
        fake().calls.clear();
        return source;
    }
    // Not running, and idle as after any run.
    void checkIdle() {
        QVERIFY(!f().window->isRunning());
        f().checkIdle();
    }
    // The program folder moved for this test (the fixture sets its own again for the next).
    static void useProgramDir(const std::string& dir) {
        ::setenv("QUILLEX_HOME", dir.c_str(), 1);
        app::initAppValues();
    }

  private slots:
    void init() { f_ = std::make_unique<AsciiformFixture>(); }
    void cleanup() {
        disarmReadFault();
        f_.reset();
    }

    void aReadFaultDuringTheRunEndsItKeepingTheRecordsBefore() {
        const std::string source = prepare();
        QVERIFY(armReadFault(source, kInLastLine));
        f().executeAndWait();
        QCOMPARE(fake().messages(), QStringList{"Input/output error"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // Whole records only: the line the fault cut is not converted as if it had ended there.
        QCOMPARE(readFile(f().work()), std::string("\"b\",\"a\"\r\n\"d\",\"c\"\r\n"));
        checkIdle();
    }

    void aSourceThatCannotBeSampledShowsItsTextAndKeepsExecuteHidden_data() {
        QTest::addColumn<bool>("folder");  // else a read fault inside the first line
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << true << "Is a directory";
        QTest::newRow("read fault") << false << "Input/output error";
    }
    void aSourceThatCannotBeSampledShowsItsTextAndKeepsExecuteHidden() {
        QFETCH(bool, folder);
        QFETCH(QString, message);
        f().open();
        const std::string source =
            folder ? f().dir.folder("in.csv") : f().dir.write("in.csv", kSource);
        if (!folder) QVERIFY(armReadFault(source, 2));
        f().openSource(source);
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(f().widget("OKbutton_0")->isHidden());
        QCOMPARE(f().dataRows(), 1);
        QVERIFY(!f().w()->windowTitle().contains("IN.CSV"));
    }

    void aLayoutFileThatIsAFolderOrFailsToReadChangesNothingSilently() {
        prepare();
        const QString before = f().spec(1) + f().spec(2);
        const bool saveEnabled = f().action("mnuSave")->isEnabled();
        const std::string layout = f().dir.write("other.asc", "9\t\t\r\n8\t\t\r\n");
        for (const std::string& bad : {f().dir.folder("folder.asc"), layout}) {
            if (bad == layout) QVERIFY(armReadFault(layout, 3));
            f().openLayout(bad);
            disarmReadFault();
            QVERIFY(fake().messages().isEmpty());
            QCOMPARE(f().spec(1) + f().spec(2), before);
            QCOMPARE(f().action("mnuSave")->isEnabled(), saveEnabled);
        }
    }

    void aWorkFileThatCannotBeOpenedIsReportedAndNothingRuns_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("message");
        QTest::newRow("under a plain file") << "plain"
                                            << "Not a directory";
        QTest::newRow("missing folder") << "missing"
                                        << "No such file or directory";
        QTest::newRow("TEMP.TXT a folder") << "folder"
                                           << "Is a directory";
        // Never written through: neither the link's target nor a missing one is touched.
        QTest::newRow("TEMP.TXT a link to a file") << "link"
                                                   << "Too many levels of symbolic links";
        QTest::newRow("TEMP.TXT a dangling link") << "dangling"
                                                  << "Too many levels of symbolic links";
        // With a reader there, a run that took the pipe would write into it.
        QTest::newRow("TEMP.TXT a pipe") << "pipe"
                                         << "Not a regular file";
        QTest::newRow("TEMP.TXT held by another run") << "locked"
                                                      << "Another run is appending to this file";
    }
    void aWorkFileThatCannotBeOpenedIsReportedAndNothingRuns() {
        QFETCH(QString, where);
        QFETCH(QString, message);
        prepare();
        const std::string plain = f().dir.write("plain.txt", "x");
        if (where == "plain")
            useProgramDir(plain + "/sub");
        else if (where == "missing")
            useProgramDir(f().dir.file("missing"));
        const std::string work = f().dir.file("TEMP.TXT");
        int held = -1;  // the other end of the pipe, or the other run's lock
        if (where == "folder")
            f().dir.folder("TEMP.TXT");
        else if (where == "link")
            QCOMPARE(::symlink(plain.c_str(), work.c_str()), 0);
        else if (where == "dangling")
            QCOMPARE(::symlink(f().dir.file("missing").c_str(), work.c_str()), 0);
        if (where == "pipe") {
            QCOMPARE(::mkfifo(work.c_str(), 0600), 0);
            held = ::open(work.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } else if (where == "locked") {
            held = ::open(f().dir.write("TEMP.TXT", "").c_str(), O_WRONLY | O_CLOEXEC);
            QCOMPARE(::flock(held, LOCK_EX), 0);
        }
        f().clickButton("OKbutton_0");
        QCOMPARE(fake().messages(), QStringList{message});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        checkIdle();
        QCOMPARE(readFile(plain), std::string("x"));
        QVERIFY(!std::filesystem::exists(f().dir.file("missing")));
        if (held >= 0) {
            char byte;
            QVERIFY(::read(held, &byte, 1) <= 0);  // nothing came through the pipe
            if (where == "locked") QCOMPARE(readFile(work), std::string());
            ::close(held);
        }
    }

    void aWorkFileOnAFullDiskIsReportedAtTheEnd() {
        prepare();
        {
            const ScopedFileSizeLimit diskFull(0);  // the work file takes no byte
            f().executeAndWait();
        }
        QCOMPARE(fake().messages(), QStringList{"File too large"});
        QCOMPARE(readFile(f().work()), std::string());
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        checkIdle();
    }
};

QTEST_MAIN(FaultInjectionAsciiformTest)
#include "FaultInjectionAsciiformTest.moc"
