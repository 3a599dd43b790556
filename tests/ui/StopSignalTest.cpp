// SIGTERM and SIGHUP in the desktop program: they end it as Exit does, asking nothing, after
// the slice of a running conversion has ended; the destination then holds whole records only.
#include <csignal>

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
};

QTEST_MAIN(StopSignalTest)
#include "StopSignalTest.moc"
