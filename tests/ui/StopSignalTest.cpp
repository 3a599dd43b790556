// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGHUP in the desktop program: they end it as Exit does, asking nothing, after
// the slice of a running conversion has ended; the destination then holds whole records only.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "app/StopSignalWatcher.h"
#include "support/ProcessState.h"
#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;

class StopSignalTest : public WindowFixture<> {
    Q_OBJECT

  private slots:
    void cleanup() { closeFixture(); }

    void aSignalEndsTheProgramKeepingWholeRecords_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalEndsTheProgramKeepingWholeRecords() {
        QFETCH(int, signal);
        openFixture("Tabform");
        std::string big;
        const int total = 2000;  // slices of one batch: many slices, however fast the machine
        for (int i = 0; i < total; ++i) big += "field\tvalue\tmore\r\n";
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", big), dest);
        w()->setSliceBudget(ui::SlicePump::kOneBatch);
        bool ended = false;
        // Ending the program destroys its windows, as leaving the event loop does in main().
        const app::StopSignalWatcher watcher([&] {
            ended = true;
            closeWindow();
        });
        click(w(), "OKButton_0");
        QVERIFY(w()->isRunning());
        // Mid-run: a slice at a time until one has written.
        while (readFile(dest).empty()) QCoreApplication::processEvents();
        ::raise(signal);
        QTRY_VERIFY(ended);
        QVERIFY(fake().messages().isEmpty());  // nothing was asked
        const std::size_t size = readFile(dest).size();
        QVERIFY(size > 0 && size < std::size_t(total) * 24);
        QCOMPARE(size % 24, std::size_t(0));  // flushed, whole records
    }

    // A run blocked reading a FIFO that stays open: the signal ends the read, so the program
    // ends while the writer still holds the FIFO open (it lets go only when the program has
    // ended, or after a long limit that keeps a broken build from hanging).
    void aSignalEndsARunBlockedOnAnOpenPipe() {
        openFixture("Tabform");
        const std::string fifo = dir().file("in.fifo");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string dest = dir().file("out.txt");
        std::atomic<bool> ended = false;
        std::atomic<bool> writerGaveUp = false;
        std::atomic<int> writerEnd = -1;
        std::thread writer([&] {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            [[maybe_unused]] const ssize_t put = ::write(fd, "a\tb\r\nc\r\n", 8);
            writerEnd = fd;
            writerGaveUp = !waitUntil([&] { return ended.load(); });
            ::close(fd);
        });
        setFiles(fifo, dest);
        const app::StopSignalWatcher watcher([&] {
            ended = true;
            closeWindow();
        });
        // To the thread that runs the slices, once it has read what was written and waits in
        // its read for more.
        std::thread signaller([&, main = ::pthread_self(), tid = ::getpid()] {
            waitUntil([&] {
                return writerEnd >= 0 && unreadBytes(writerEnd) == 0 &&
                       inSystemCall(::getpid(), SYS_read, -1, tid);
            });
            ::pthread_kill(main, SIGTERM);
        });
        click(w(), "OKButton_0");
        QTRY_VERIFY_WITH_TIMEOUT(ended, 120000);
        signaller.join();
        writer.join();
        QVERIFY(!writerGaveUp);
        QCOMPARE(readFile(dest), std::string("\"a\",\"b\"\r\n\"c\"\r\n"));
    }
};

QTEST_MAIN(StopSignalTest)
#include "StopSignalTest.moc"
