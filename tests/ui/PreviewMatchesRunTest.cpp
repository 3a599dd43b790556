// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of every method writes the very bytes its run writes first: the same run over
// the same source, read from a bounded copy and written to memory (quoted fields over line
// ends, a lone CR and a last line without its end included); and it tells the record that
// stops the run or that runs past what it reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsciiformFixture.h"
#include "support/WindowFixture.h"
#include "ui/Preview.h"

using namespace quillex;
using namespace quillex::testing;

// Each test asks a window for its preview recipe, has the preview made directly without the pane,
// and then executes the same window and compares the bytes. The preview must come first: only then
// can it be seen that the destination does not exist yet, and that the preview owes nothing to the
// run's output. Most methods go through the inherited window fixture, while the reformatter tests
// build an AsciiformFixture of their own. The declaration on this line lets std::string be a
// column type in the data tables.
Q_DECLARE_METATYPE(std::string)

namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// PreviewSupplier is a separate base of the window and not a QWidget, so it takes a dynamic_cast
// across to reach it. The report is returned by the call itself, so these tests need no waiting
// for a pane.
ui::PreviewReport previewOf(QWidget* window) {
    return ui::makePreview(dynamic_cast<ui::PreviewSupplier*>(window)->previewRecipe());
}

// Five records: a comma inside quotes, a line end inside quotes, one after a lone CR, one of two
// empty fields, and a last one without its line end.
const std::string kComma = "\"a,b\",c\r\n\"two\r\nlines\",d\rlone,cr\r\n,\r\nlast,x";

}  // namespace

class PreviewMatchesRunTest : public WindowFixture<> {
    Q_OBJECT

    // Sets the window's third input: the delimiter, the group size or the layout file.
    void setOption(const QString& window, const std::string& option) {
        // An empty option leaves the window's third input as it was when opened.
        if (option.empty()) return;
        if (window == "Misccon")
            setText(w(), "Delimiterlist", q(option));
        else if (window == "Combrecords")
            setText(w(), "Specbox", q(option));
        else
            setText(w(), "Specbox", q(dir().write("layout.txt", option)));
    }

  private slots:
    // This also runs after the reformatter tests, which never call openFixture, so closeFixture
    // has to cope with no window being open.
    void cleanup() { closeFixture(); }

    void previewIsTheStartOfTheRun_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<std::string>("source");
        QTest::addColumn<std::string>("option");
        QTest::addColumn<QString>("outcome");
        // The quoted text crosses a line end here, and the expected count is 5, not 4: for tabs,
        // and for the "|" text below, the line end closes the record even inside quotes. In kComma
        // it does not.
        const std::string tabs = "a\tb\r\n\tc\rd\t\n\"q\r\nx\"\tlast";
        // The lines end in CR LF, a lone CR, LF and nothing, and one is empty: 5 in all.
        // Combrecords in groups of 2 makes 3 records of them, the last from a single line.
        const std::string fixed = "ABC  00042\r\nDEF  00007\rGHI\n\r\nJKLMNOPQRSTU";
        const std::string misc = "a|b\r\nc|d\re|\"q\r\nx\"|y\nlast|z";
        const struct {
            const char* window;
            std::string source;
            std::string option;
            const char* outcome;
        } cases[] = {
            {"Tabform", tabs, "", "5 records shown"},
            {"Misccon", misc, "|", "5 records shown"},
            {"HTMLform", kComma, "", "5 records shown"},
            {"Verticalform", kComma, "", "5 records shown"},
            {"Combrecords", fixed, "2", "3 records shown"},
            {"Fixedwform", fixed, "1,3\r\n4,7,N\r\n", "5 records shown"},
            {"Conv2fix", kComma, "4,L\r\n3,Z\r\n", "5 records shown"},
            {"FW_restr", fixed, "5,L|1,3\r\n4,Z|6,5\r\n", "5 records shown"},
        };
        for (const auto& c : cases) {
            QTest::addRow("%s", c.window)
                << QString(c.window) << c.source << c.option << QString(c.outcome);
            // More records than the preview shows: it shows the first 20.
            QTest::addRow("%s, many records", c.window)
                << QString(c.window) << repeated(c.source + "\r\n", 30) << c.option
                << QString("20 records shown");
        }
        // The layout has two lines and record 3 has three fields. The two records before it are
        // still written, by the preview as by the run.
        QTest::addRow("Conv2fix, a record with too many fields")
            << QString("Conv2fix") << std::string("a,b\r\nc,d\r\ne,f,g\r\nh,i\r\n")
            << std::string("4,L\r\n3,Z\r\n") << QString("record 3: Incompatible field count.");
        // The open quote takes in the rest of the file, so record 2 never ends; only record 1 is
        // left in the output.
        QTest::addRow("Conv2fix, a quote left open")
            << QString("Conv2fix") << std::string("a,b\r\n\"c,d\r\n")
            << std::string("4,L\r\n3,Z\r\n") << QString("record 2: Input past end of file");
    }
    void previewIsTheStartOfTheRun() {
        QFETCH(QString, window);
        QFETCH(std::string, source);
        QFETCH(std::string, option);
        QFETCH(QString, outcome);
        openFixture(window);
        const std::string destination = dir().file("out.txt");
        setFiles(dir().write("in.txt", source), destination);
        setOption(window, option);

        const ui::PreviewReport preview = previewOf(w());
        QCOMPARE(preview.outcome, outcome);
        QVERIFY(!QFileInfo::exists(q(destination)));  // nothing written but to memory
        executeAndWait(w());
        const std::string run = readFile(destination);
        // An empty preview would pass as the start of any run, so it is ruled out before the
        // comparison.
        QVERIFY(!preview.output.empty());
        // When the preview stops at its limit, its bytes must be a true beginning of a longer
        // file. In all the other rows, the two failing ones included, both must end at the same
        // byte.
        if (outcome.endsWith("20 records shown")) {
            QCOMPARE(run.substr(0, preview.output.size()), preview.output);
            QVERIFY(run.size() > preview.output.size());
        } else {
            QCOMPARE(preview.output, run);
        }
    }

    void previewReadsNoFurtherThanItShows() {
        openFixture("Tabform");
        // The first record is longer than the preview reads: nothing of it is converted.
        setFiles(dir().write("in.txt", std::string(1 << 20, 'x') + "\r\nb\r\n"),
                 dir().file("out.txt"));
        ui::PreviewReport preview = previewOf(w());
        QCOMPARE(preview.outcome, QString("record 1 is longer than the preview reads"));
        QVERIFY(preview.output.empty());
        // The source text is bounded as well: it stays under 8192 bytes although the file holds
        // more than 1,048,576.
        QVERIFY(preview.sourceText.size() < 8192);

        // Records before it are shown.
        setFiles(dir().write("in.txt", "a\r\nb\r\n" + std::string(1 << 20, 'x')),
                 dir().file("out.txt"));
        preview = previewOf(w());
        // The third record begins within reach but has no end there, so it is named and left out;
        // cutting it short would show bytes the run never writes.
        QCOMPARE(preview.outcome,
                 QString("2 records shown; record 3 is longer than the preview reads"));
        QCOMPARE(preview.output, std::string("\"a\"\r\n\"b\"\r\n"));
    }

    // The preview ends where the run stops at text not valid in the source's set, and names it.
    void previewStopsAtInvalidTextAsTheRunDoes_data() {
        QTest::addColumn<std::string>("source");
        QTest::addColumn<QString>("outcome");
        // 0x81 has no character in WINDOWS-1252, so decoding must fail exactly there.
        QTest::newRow("first byte")
            << std::string("\x81x\r\nb\r\n") << QString("record 1: line 1: not valid WINDOWS-1252");
        QTest::newRow("a line's first byte") << std::string("a\r\n\x81x\r\nb\r\n")
                                             << QString("record 2: line 2: not valid WINDOWS-1252");
        QTest::newRow("inside a line") << std::string("a\r\nx\x81\r\nb\r\n")
                                       << QString("record 2: line 2: not valid WINDOWS-1252");
        QTest::newRow("after a lone CR") << std::string("a\r\x81x\r\nb\r\n")
                                         << QString("record 2: line 2: not valid WINDOWS-1252");
    }
    void previewStopsAtInvalidTextAsTheRunDoes() {
        QFETCH(std::string, source);
        QFETCH(QString, outcome);
        core::TextEncoding encoding;
        encoding.input = "WINDOWS-1252";
        openFixture("Tabform");
        ui::Settings::setTextEncoding(encoding);
        const std::string destination = dir().file("out.txt");
        setFiles(dir().write("in.txt", source), destination);
        const ui::PreviewReport preview = previewOf(w());
        QCOMPARE(preview.outcome, outcome);
        executeAndWait(w());
        // Whatever the run had written before it stopped must be there in the preview, and nothing
        // beyond it.
        QCOMPARE(preview.output, readFile(destination));
    }

    void aLayoutThatIsAFifoIsNotRead() {
        openFixture("Fixedwform");
        const std::string fifo = dir().file("layout.txt");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        // Opened for both reading and writing, the FIFO needs no other end, so neither this open
        // nor the write below blocks. It also keeps the bytes in place while the preview is made.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // bytes wait in it
        QVERIFY(writer >= 0);
        QCOMPARE(::write(writer, "1,3\r\n", 5), ssize_t(5));
        setFiles(dir().write("in.txt", "abc\r\n"), dir().file("out.txt"), fifo);
        const ui::PreviewReport preview = previewOf(w());
        QCOMPARE(preview.outcome, ui::kNoPreviewForKind);
        QCOMPARE(preview.layoutMessage, ui::kNoPreviewForKind);
        char bytes[8] = {};
        // All 5 bytes come back, so the preview took none. The buffer has room for 8, so extra
        // bytes would show up too.
        QCOMPARE(::read(writer, bytes, sizeof bytes), ssize_t(5));
        ::close(writer);
    }

    void asciiformPreviewIsTheStartOfItsRun() {
        AsciiformFixture f;
        f.open();
        // Two copies of the five kComma records are followed by an empty line, a record ended by a
        // lone CR, and one whose quote is never closed.
        f.openSource(f.dir.write("source.csv", repeated(kComma + "\r\n", 2) +
                                                   "\r\nJohn,Smith,\"12,5\",7\rnot,\"closed"));
        f.openLayout(f.dir.write("layout.asc",
                                 "3  x\t\tUpper Case\r\n"
                                 "\tName: [2] [1]\tAll Trim\r\n"
                                 "1  x\t\tAlpha\r\n"));
        const ui::PreviewReport preview = previewOf(f.w());
        QVERIFY(!preview.output.empty());
        f.executeAndWait();
        QCOMPARE(preview.output, readFile(f.work()));
        // The outcome starts with the record at fault instead of a count.
        QVERIFY(preview.outcome.startsWith("record "));  // the quote left open ends the run
    }

    // The stored quoting and the character count are the preview's as they are the run's.
    void asciiformPreviewReadsAndCountsAsItsRun_data() {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("characters");
        QTest::addColumn<std::string>("written");
        // MASK=[2][1] puts the second position before the first. Counted in bytes, position 2 of
        // "Jürgen" is 0xC3, the first half of ü, so the field becomes "\xC3J". In "c" there is no
        // position 2, which leaves "c". Classic writes the inner quotes as they are.
        QTest::newRow("classic") << int(core::CommaDialect::Classic) << false
                                 << std::string("\"\xC3J\",\"x \"y\" z\"\r\n\"c\",\"d\"\r\n");
        // The same mask result, but Standard doubles the quotes inside a field.
        QTest::newRow("standard") << int(core::CommaDialect::Standard) << false
                                  << std::string("\"\xC3J\",\"x \"\"y\"\" z\"\r\n\"c\",\"d\"\r\n");
        // Counted in characters, position 2 is the whole ü, so the result is "üJ".
        QTest::newRow("standard, characters")
            << int(core::CommaDialect::Standard) << true
            << std::string("\"\u00FCJ\",\"x \"\"y\"\" z\"\r\n\"c\",\"d\"\r\n");
    }
    void asciiformPreviewReadsAndCountsAsItsRun() {
        QFETCH(int, dialect);
        QFETCH(bool, characters);
        QFETCH(std::string, written);
        AsciiformFixture f;
        // The dialect and the encoding go into the stored settings, not to the window, so preview
        // and run must each pick them up from there.
        ui::Settings::setCommaDialect(core::CommaDialect(dialect));
        core::TextEncoding encoding;
        encoding.columnsInCharacters = characters;
        ui::Settings::setTextEncoding(encoding);
        f.open();
        f.openSource(f.dir.write("source.csv", "J\u00FCrgen,x \"y\" z\r\nc,d\r\n"));
        f.openLayout(f.dir.write("layout.asc", "\t\tMASK=[2][1]\r\n"));
        const ui::PreviewReport preview = previewOf(f.w());
        f.executeAndWait();
        QCOMPARE(f.fake().messages(), QStringList());
        // Both sides are held against the written-out bytes and not just against each other, so a
        // mistake they shared would still be found.
        QCOMPARE(readFile(f.work()), written);
        QCOMPARE(preview.output, written);
    }

    void asciiformPreviewTellsAMessageTheRunGoesOnAfter() {
        AsciiformFixture f;
        f.open();
        f.openSource(f.dir.write("source.csv", "abc,x\r\ndef,y\r\n"));
        f.openLayout(f.dir.write("layout.asc", "1  x\t\tMASK=[0]\r\n"));
        const ui::PreviewReport preview = previewOf(f.w());
        // MASK=[0] names no valid position. Both records are still shown, and though the mask
        // applies to each of them, the outcome quotes the first message only.
        QCOMPARE(preview.outcome, QString("2 records shown; record 1: Error in abc"));
        QCOMPARE(f.fake().messages(), QStringList());  // told in the pane, not in a box
    }
};

QTEST_MAIN(PreviewMatchesRunTest)
#include "PreviewMatchesRunTest.moc"
