// SIGTERM and SIGHUP in the desktop program: they end it as Exit does, asking nothing, after
// the slice of a running conversion has ended; the destination then holds whole records only.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/StopSignalWatcher.h"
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
        const int total = 2000000;
        for (int i = 0; i < total; ++i) big += "field\tvalue\tmore\r\n";
        const std::string dest = dir().file("out.txt");
        setFiles(dir().write("in.txt", big), dest);
        bool ended = false;
        // Ending the program destroys its windows, as leaving the event loop does in main().
        const app::StopSignalWatcher watcher([&] {
            ended = true;
            closeWindow();
        });
        click(w(), "OKButton_0");
        QVERIFY(w()->isRunning());
        QTRY_VERIFY(!readFile(dest).empty());  // mid-run: some slices have written
        ::raise(signal);
        QTRY_VERIFY(ended);
        QVERIFY(fake().messages().isEmpty());  // nothing was asked
        const std::size_t size = readFile(dest).size();
        QVERIFY(size > 0 && size < std::size_t(total) * 24);
        QCOMPARE(size % 24, std::size_t(0));  // flushed, whole records
    }

    // A run blocked reading a FIFO that stays open: the signal ends the read, so the program
    // ends at once instead of when the writer closes (here after 3 s, so the test cannot hang).
    void aSignalEndsARunBlockedOnAnOpenPipe() {
        openFixture("Tabform");
        const std::string fifo = dir().file("in.fifo");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        const std::string dest = dir().file("out.txt");
        std::thread writer([fifo] {
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            [[maybe_unused]] const ssize_t put = ::write(fd, "a\tb\r\nc\r\n", 8);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            ::close(fd);
        });
        setFiles(fifo, dest);
        bool ended = false;
        const app::StopSignalWatcher watcher([&] {
            ended = true;
            closeWindow();
        });
        // To the thread that runs the slices, blocked in its read.
        std::thread signaller([main = ::pthread_self()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::pthread_kill(main, SIGTERM);
        });
        QElapsedTimer clock;
        clock.start();
        click(w(), "OKButton_0");
        QTRY_VERIFY(ended);
        const qint64 elapsed = clock.elapsed();
        signaller.join();
        writer.join();
        QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
        QCOMPARE(readFile(dest), std::string("\"a\",\"b\"\r\n\"c\"\r\n"));
    }
};

QTEST_MAIN(StopSignalTest)
#include "StopSignalTest.moc"
