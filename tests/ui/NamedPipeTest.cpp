// SPDX-License-Identifier: GPL-3.0-or-later
// A named pipe as a window's source or destination: opening it waits for the program at its
// other end, and that wait must not hold up the program. The window waits with Stop in reach,
// Stop gives the wait up, the other windows run meanwhile, and the run goes on once the other
// end comes (the test opens it itself, as that program would).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/WindowFixture.h"

using namespace quillex;
using namespace quillex::testing;

class NamedPipeTest : public WindowFixture<> {
    Q_OBJECT

    std::string makePipe(const std::string& name) {
        const std::string path = dir().file(name);
        if (::mkfifo(path.c_str(), 0600) != 0) qFatal("mkfifo failed");
        return path;
    }

    // Sets the window's files, where "pipe" names the pipe.
    void setFiles(const QString& source, const QString& destination, const std::string& pipe) {
        const auto path = [&](const QString& name) {
            return name == "pipe" ? pipe : dir().write(name.toStdString(), "a,b\r\nc,d\r\n");
        };
        WindowFixture::setFiles(path(source), source == "pipe"
                                                  ? dir().file(destination.toStdString())
                                                  : path(destination));
    }

  private slots:
    void init() {
        QFETCH(QString, window);
        openFixture(window);
    }
    void cleanup() { closeFixture(); }

    void stopGivesUpTheWait_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::newRow("source") << "Tabform"
                                << "pipe"
                                << "out.txt";
        QTest::newRow("destination") << "HTMLform"
                                     << "in.txt"
                                     << "pipe";
        QTest::newRow("destination opened first") << "Verticalform"
                                                  << "in.txt"
                                                  << "pipe";
    }
    void stopGivesUpTheWait() {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        const std::string pipe = makePipe("pipe");
        setFiles(source, destination, pipe);
        click(w(), "OKButton_0");
        QVERIFY(w()->isRunning());
        QVERIFY(!control<QPushButton>(w(), "OKButton_0")->isEnabled());
        click(w(), "Stopbutton");
        QVERIFY(!w()->isRunning());
        QVERIFY(control<QPushButton>(w(), "OKButton_0")->isEnabled());
        QVERIFY(fake().messages().isEmpty());
        if (source == "pipe") QVERIFY(!std::filesystem::exists(dir().file("out.txt")));
    }

    void aPipeSourceIsReadOnceItsWriterComes_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Tabform") << "Tabform";
    }
    void aPipeSourceIsReadOnceItsWriterComes() {
        const std::string pipe = makePipe("pipe");
        const std::string out = dir().file("out.txt");
        WindowFixture::setFiles(pipe, out);
        click(w(), "OKButton_0");

        // Another window runs to its end while this one waits.
        auto html = openWindow<ui::ConverterWindow>("HTMLform");
        setText(html.get(), "Sourcebox", q(dir().write("in.csv", "x\r\n")));
        setText(html.get(), "Destbox", q(dir().file("out.htm")));
        executeAndWait(html.get());
        QCOMPARE(readFile(dir().file("out.htm")), std::string("<TR>\r\n\t<TD>x</TD>\r\n</TR>\r\n"));
        QVERIFY(w()->isRunning());

        // The window has the pipe open for reading, so this open does not wait.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        QVERIFY(writer >= 0);
        const std::string lines = "a\tb\r\nc\td\r\n";
        QCOMPARE(::write(writer, lines.data(), lines.size()), ssize_t(lines.size()));
        ::close(writer);
        QTRY_VERIFY(!w()->isRunning());
        QCOMPARE(readFile(out), std::string("\"a\",\"b\"\r\n\"c\",\"d\"\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("2"));
        QVERIFY(fake().messages().isEmpty());
    }

    void aPipeDestinationIsWrittenOnceItsReaderComes_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("HTMLform") << "HTMLform";
    }
    void aPipeDestinationIsWrittenOnceItsReaderComes() {
        const std::string pipe = makePipe("pipe");
        WindowFixture::setFiles(dir().write("in.csv", "x,y\r\n"), pipe);
        click(w(), "OKButton_0");
        QVERIFY(w()->isRunning());
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QTRY_VERIFY(!w()->isRunning());
        char bytes[256];
        const ssize_t got = ::read(reader, bytes, sizeof bytes);
        ::close(reader);
        QCOMPARE(std::string(bytes, std::size_t(std::max<ssize_t>(got, 0))),
                 std::string("<TR>\r\n\t<TD>x</TD><TD>y</TD>\r\n</TR>\r\n"));
        QCOMPARE(textOf(w(), "Statusbox"), QString("1"));
    }
};

QTEST_MAIN(NamedPipeTest)
#include "NamedPipeTest.moc"
