// SPDX-License-Identifier: GPL-3.0-or-later
// The converter-frame windows against the file-system faults, a data row per window: a source
// that fails to read part-way (EIO, from the read-fault wrappers linked into this program), a
// source, destination or layout file that is a folder, and a destination on a full disk where
// the window's own tests lack it, and a disk that fills part-way. Each case checks the window's
// exact messages, that nothing looks like a completed run, and what the destination holds.
#include <filesystem>

#include "support/FileSizeLimit.h"
#include "support/ReadFault.h"
#include "support/WindowFixture.h"
#include "ui/RunMeter.h"

using namespace quillex;
using namespace quillex::testing;
using ui::Icon;

namespace {

struct FrameWindow {
    QString name;
    std::string layout;      // the Specbox file's content; empty: the window has none
    std::string source;      // the read fault is placed 3 bytes into its last line
    std::string before;      // what the lines before the last one write
    bool destinationFirst;   // the destination is opened (created) before the source
    QString invalidSource;   // its message for a source that cannot be opened
    QString folderAsTarget;  // its message for a destination folder, asking nothing
};

const QString kInvalidDest = "Invalid Destination File.";

const std::vector<FrameWindow> kWindows = {
    {"Tabform", "", "a\tb\r\nc\td\r\neeeeee\tf\r\n", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n", false,
     "Invalid Source File.", kInvalidDest},
    {"Misccon", "", "a\tb\r\nc\td\r\neeeeee\tf\r\n", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n", false,
     "Invalid Source File.", kInvalidDest},
    {"HTMLform", "", "a,b\r\nc,d\r\neeeeee,f\r\n",
     "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>c</TD><TD>d</TD>\r\n</TR>\r\n",
     false, "Invalid Source File.", kInvalidDest},
    // Opens the destination first and asks its own question only once it is open.
    {"Verticalform", "", "a,b\r\nc,d\r\neeeeee,f\r\n", "a\r\nb\r\n\r\nc\r\nd\r\n\r\n", true,
     "Invalid Source File.", kInvalidDest},
    // A destination that cannot be opened shows itself at the first write.
    {"Combrecords", "", "a\r\nb\r\ncccccc\r\n", "a\r\nb\r\n", true, "Invalid Source File",
     "Is a directory"},
    {"Fixedwform", "1,1\r\n3,1\r\n", "a b\r\nc d\r\neeeeee\r\n", "\"a\",\"b\"\r\n\"c\",\"d\"\r\n",
     false, "Invalid Source File.", kInvalidDest},
    {"Conv2fix", "2,L\r\n2,R\r\n", "a,b\r\nc,d\r\neeeeee,f\r\n", "a  b\r\nc  d\r\n", true,
     "Invalid Source File", "Invalid Destination File"},
    {"FW_restr", "2,R|3,1\r\n2,L|1,1\r\n", "a b\r\nc d\r\neeeeee\r\n", " ba \r\n dc \r\n", false,
     "Invalid Source File.", kInvalidDest},
};

const FrameWindow& frameWindow(const QString& name) {
    for (const FrameWindow& window : kWindows)
        if (window.name == name) return window;
    qFatal("no such window");
}

std::uint64_t lastLineFault(const std::string& source) {
    return source.rfind("\r\n", source.size() - 3) + 2 + 3;
}

}  // namespace

class FaultInjectionTest : public WindowFixture<> {
    Q_OBJECT

    const FrameWindow& window() const { return frameWindow(w()->objectName()); }

    // Every test function has this column; init() opens the window it names.
    static void addWindows(bool layoutOnly = false) {
        QTest::addColumn<QString>("window");
        for (const FrameWindow& window : kWindows)
            if (!layoutOnly || !window.layout.empty())
                QTest::newRow(qPrintable(window.name)) << window.name;
    }

    // Source and destination, and the window's layout file when it reads one.
    void setUp(const std::string& source, const std::string& destination) {
        if (window().layout.empty())
            setFiles(source, destination);
        else
            setFiles(source, destination, dir().write("layout.txt", window().layout));
    }

    // The counter shows n, or the window has none.
    void checkCounter(const QString& n) {
        if (control<QLabel>(w(), "Statusbox")) QCOMPARE(textOf(w(), "Statusbox"), n);
    }

  private slots:
    void init() {
        QFETCH(QString, window);
        openFixture(window);
        QVERIFY(w());
    }
    void cleanup() {
        disarmReadFault();
        closeFixture();
    }

    void aReadFaultPartWayKeepsTheRecordsBeforeItAndIsReported_data() { addWindows(); }
    void aReadFaultPartWayKeepsTheRecordsBeforeItAndIsReported() {
        const std::string source = dir().write("in.txt", window().source);
        const std::string dest = dir().file("out.txt");
        setUp(source, dest);
        QVERIFY(armReadFault(source, lastLineFault(window().source)));
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"Input/output error"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        // Whole records only: the line the fault cut is not converted as if it had ended there.
        QCOMPARE(readFile(dest), window().before);
        checkCounter("2");
        QVERIFY(w()->isVisible());  // Verticalform closes itself only after a complete run
        QVERIFY(control<QPushButton>(w(), "OKButton_0")->isEnabled());
    }

    // The second record's quoted field goes on in the next line, which fails to read.
    void aReadFaultInsideAQuotedFieldOverLinesDropsThatRecord_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("written");
        QTest::newRow("HTMLform") << "HTMLform"
                                  << "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n";
        QTest::newRow("Verticalform") << "Verticalform"
                                      << "a\r\nb\r\n\r\n";
        QTest::newRow("Conv2fix") << "Conv2fix"
                                  << "a  b\r\n";
    }
    void aReadFaultInsideAQuotedFieldOverLinesDropsThatRecord() {
        QFETCH(QString, written);
        const std::string text = "a,b\r\n1,\"two\r\nlines\",3\r\n";
        const std::string source = dir().write("in.txt", text);
        const std::string dest = dir().file("out.txt");
        setUp(source, dest);
        QVERIFY(armReadFault(source, text.find("lines") + 2));
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"Input/output error"});
        QCOMPARE(readFile(dest), written.toStdString());
        checkCounter("1");
        QVERIFY(w()->isVisible());
    }

    void aSourceFolderIsRefusedBeforeAnythingIsWritten_data() { addWindows(); }
    void aSourceFolderIsRefusedBeforeAnythingIsWritten() {
        const std::string dest = dir().file("out.txt");
        setUp(dir().folder("in.txt"), dest);
        setText(w(), "Statusbox", "7");
        click(w(), "OKButton_0");
        QVERIFY(!w()->isRunning());
        QCOMPARE(fake().messages(), QStringList{window().invalidSource});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QCOMPARE(std::filesystem::exists(dest), window().destinationFirst);
        QCOMPARE(readFile(dest), std::string());
        if (w()->objectName() != "Combrecords") checkCounter("7");  // it clears it at the start
    }

    void aDestinationFolderIsRefusedAndStaysAsItWas_data() { addWindows(); }
    void aDestinationFolderIsRefusedAndStaysAsItWas() {
        const std::string dest = dir().folder("out.txt");
        setUp(dir().write("in.txt", window().source), dest);
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{window().folderAsTarget});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        QVERIFY(std::filesystem::is_directory(dest));
        QVERIFY(std::filesystem::exists(dir().path() / "out.txt" / "inside"));
        QVERIFY(textOf(w(), "Statusbox").isEmpty());  // no record counted
    }

    void aLayoutFileThatIsAFolderOrFailsToReadChangesNothing_data() { addWindows(true); }
    void aLayoutFileThatIsAFolderOrFailsToReadChangesNothing() {
        const std::string dest = dir().file("out.txt");
        const std::string layout = dir().write("layout.txt", window().layout);
        for (const std::string& bad : {dir().folder("layout-folder"), layout}) {
            fake().calls.clear();
            setFiles(dir().write("in.txt", window().source), dest, bad);
            if (bad == layout) QVERIFY(armReadFault(layout, 4));  // inside the first line
            click(w(), "OKButton_0");
            disarmReadFault();
            QVERIFY(!w()->isRunning());
            QCOMPARE(fake().messages(), QStringList{"Specification File is not valid."});
            QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
            QVERIFY(!std::filesystem::exists(dest));
            QVERIFY(textOf(w(), "Statusbox").isEmpty());
        }
    }

    // The other windows have this case in their own tests.
    void aFullDiskIsReportedOnceAtTheEnd_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Fixedwform") << "Fixedwform";
        QTest::newRow("FW_restr") << "FW_restr";
    }
    void aFullDiskIsReportedOnceAtTheEnd() {
        setUp(dir().write("in.txt", window().source), "/dev/full");
        executeAndWait(w());
        QCOMPARE(fake().messages(), QStringList{"No space left on device"});
        QCOMPARE(int(fake().calls.last().icon), int(Icon::Exclamation));
        checkCounter("");  // no record was written
    }

    // The counter (and the status bar's count) says how many records the destination holds
    // when the disk fills part-way: exactly those a run over that many source lines writes.
    void aDiskThatFillsPartWayIsCountedAsWritten_data() {
        QTest::addColumn<QString>("window");
        for (const FrameWindow& window : kWindows)
            if (window.name != "Verticalform")  // no counter; its status bar counts fields
                QTest::newRow(qPrintable(window.name)) << window.name;
    }
    void aDiskThatFillsPartWayIsCountedAsWritten() {
        constexpr std::uint64_t kLimit = 1 << 20;
        std::string lines;
        while (lines.size() < 3 * kLimit) lines += window().source;
        const std::string dest = dir().file("out.txt");
        setUp(dir().write("in.txt", lines), dest);
        {
            const ScopedFileSizeLimit disk(kLimit);
            executeAndWait(w());
        }
        QCOMPARE(fake().messages(), QStringList{"File too large"});
        const std::uint64_t counted = textOf(w(), "Statusbox").toULongLong();
        QVERIFY(counted > 0);
        QCOMPARE(ui::runMeterOf(w())->units(), counted);

        std::size_t end = 0;
        for (std::uint64_t i = 0; i < counted; ++i) end = lines.find("\r\n", end) + 2;
        const std::string expected = dir().file("expected.txt");
        setUp(dir().write("first.txt", lines.substr(0, end)), expected);
        executeAndWait(w());
        QCOMPARE(readFile(dest).size(), readFile(expected).size());
        QVERIFY(readFile(dest) == readFile(expected));
    }
};

QTEST_MAIN(FaultInjectionTest)
#include "FaultInjectionTest.moc"
