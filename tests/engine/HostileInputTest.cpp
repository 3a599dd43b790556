// SPDX-License-Identifier: GPL-3.0-or-later
// Every byte value through every converter that copies field content unchanged: NUL, the C0
// controls, DEL and bytes 128-255 must come out exactly as they went in, and only the method's
// own separators, quotes and line ends may act as syntax. Each case runs the real run over a
// file, as the windows and the command line do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "convert/delimited/CombineRecords.h"
#include "convert/delimited/CommaToHtml.h"
#include "convert/delimited/CommaToList.h"
#include "convert/delimited/DelimiterToComma.h"
#include "convert/delimited/FileAppend.h"
#include "convert/delimited/TabToComma.h"
#include "convert/fixed/CommaToFixed.h"
#include "convert/fixed/FixedLayoutFile.h"
#include "convert/fixed/FixedRestructure.h"
#include "convert/fixed/FixedToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/ReformatRun.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

namespace quillex {
namespace {

using testing::allBytesBut;
using testing::cat;
using testing::readFile;
using testing::TempDir;

// The contents the cases are built from. In byte order a double quote (34) is followed by '#'
// (35), never by a comma, and the last byte is 255: a quoted field holding `quotedText` cannot
// close early, and no line trimmed of spaces loses a byte.
const std::string lineText = allBytesBut("\r\n");    // one whole line
const std::string quotedText = lineText;             // inside double quotes
const std::string bareText = allBytesBut(",\r\n");   // an unquoted comma-delimited field
const std::string tabField = allBytesBut("\t\r\n");  // a tab-separated field
const std::string nulField = allBytesBut(std::string_view("\0\r\n", 3));

// Two comma-delimited records: a quoted field then a bare one; the second's quoted field goes
// on over a lone LF, which joins it to the next line as CR LF.
const std::string commaSource = cat({"\"", quotedText, "\",", bareText, "\r\n",  //
                                     "\"", quotedText, "\n", quotedText, "\",", bareText, "\r\n"});
const std::string joinedText = cat({quotedText, "\r\n", quotedText});

using MakeRun =
    std::function<std::unique_ptr<core::RecordRun>(core::LineReader&, core::AppendWriter&)>;

// Runs a conversion over the source file and returns what it appended to a fresh destination.
std::string runOver(const std::string& sourcePath, const TempDir& dir, const MakeRun& make) {
    core::LineReader source;
    core::AppendWriter destination;
    const std::string out = dir.file("out.txt");
    EXPECT_TRUE(source.open(sourcePath).ok());
    EXPECT_TRUE(destination.open(out).ok());
    auto run = make(source, destination);
    while (run->steps(1 << 20) > 0) {
    }
    destination.close();
    EXPECT_TRUE(source.error().ok()) << source.error().text;
    EXPECT_TRUE(destination.error().ok()) << destination.error().text;
    return readFile(out);
}

template <class Convert>
MakeRun lineByLine(Convert convert) {
    return [convert](core::LineReader& source, core::AppendWriter& destination) {
        return std::make_unique<core::LineByLineRun<Convert>>(source, destination, convert);
    };
}

convert::Layout layoutOf(const TempDir& dir, const std::string& text,
                         convert::LayoutSyntax syntax) {
    const convert::LayoutReading reading =
        convert::readLayoutFile(dir.write("layout.txt", text), syntax);
    EXPECT_TRUE(reading.ok()) << reading.message;
    return reading.layout;
}

struct NoQuestions final : reformat::RunCallbacks {
    bool confirmAbort() override { return true; }
    void showMessage(const std::string& text) override { ADD_FAILURE() << text; }
};

// The reformat run as the command line sets it up: the first record sampled into the grid, an
// .asc layout applied over it.
std::string reformatOver(const std::string& sourcePath, const TempDir& dir,
                         const std::string& asc) {
    std::vector<reformat::LayoutRow> lines;
    EXPECT_TRUE(reformat::readLayoutFile(dir.write("layout.asc", asc), lines).ok());
    core::LineReader source;
    core::AppendWriter destination;
    const std::string out = dir.file("out.txt");
    EXPECT_TRUE(source.open(sourcePath).ok());
    reformat::SampledShape sample;
    EXPECT_TRUE(reformat::sampleFirstRecordShape(source, sample).ok());
    reformat::OpenedGrid grid(sample.fieldCount, std::move(sample.tabbedValues));
    grid.applyLayout(std::move(lines));
    EXPECT_TRUE(destination.open(out).ok());
    NoQuestions callbacks;
    reformat::ReformatRun run(grid.snapshot(), source, destination, callbacks);
    run.replayFirst(std::move(sample.lines));
    while (run.steps(1 << 20) > 0) {
    }
    destination.close();
    EXPECT_EQ(run.outcome(), reformat::ReformatRun::Outcome::Finished) << run.error().text;
    return readFile(out);
}

struct Case {
    const char* method;
    std::string source;
    std::string expected;
    std::function<std::string(const std::string& sourcePath, const TempDir& dir)> convert;
};

TEST(HostileInput, EveryByteValuePassesThroughUnchanged) {
    using convert::LayoutSyntax;
    const Case cases[] = {
        {"tab2csv", cat({tabField, "\t", tabField, "\n", tabField, "\r"}),
         cat({"\"", tabField, "\",\"", tabField, "\"\r\n\"", tabField, "\"\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir,
                            [](auto& s, auto& d) { return convert::makeTabToCommaRun(s, d); });
         }},
        {"misc2csv Tab", cat({tabField, "\t", tabField, "\t\r\n"}),
         cat({"\"", tabField, "\",\"", tabField, "\",\"\"\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, lineByLine(convert::DelimiterToComma("\t")));
         }},
        // Both bytes of the delimiter occur in the line, never side by side.
        {"misc2csv \\x80\\xff", cat({lineText, "\x80\xff", lineText}),
         cat({"\"", lineText, "\",\"", lineText, "\"\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, lineByLine(convert::DelimiterToComma("\x80\xff")));
         }},
        {"misc2csv NUL", cat({nulField, std::string_view("\0", 1), nulField}),
         cat({"\"", nulField, "\",\"", nulField, "\"\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, lineByLine(convert::DelimiterToComma(std::string(1, '\0'))));
         }},
        {"csv2html", commaSource,
         cat({"<TR>\r\n\t<TD>", quotedText, "</TD><TD>", bareText, "</TD>\r\n</TR>\r\n",  //
              "<TR>\r\n\t<TD>", joinedText, "</TD><TD>", bareText, "</TD>\r\n</TR>\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir,
                            [](auto& s, auto& d) { return convert::makeCommaToHtmlRun(s, d); });
         }},
        {"csv2list", commaSource,
         cat({quotedText, "\r\n", bareText, "\r\n\r\n", joinedText, "\r\n", bareText, "\r\n\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, [](core::LineReader& s, core::AppendWriter& d) {
                 return convert::makeCommaToListRun(s, d, true, convert::ListStep::Field);
             });
         }},
        {"csv2list by record", commaSource,
         cat({quotedText, "\r\n", bareText, "\r\n\r\n", joinedText, "\r\n", bareText, "\r\n\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, [](core::LineReader& s, core::AppendWriter& d) {
                 return convert::makeCommaToListRun(s, d, true, convert::ListStep::Record);
             });
         }},
        {"combine-records", cat({lineText, "\r\n", lineText, "\n", lineText}),
         cat({lineText, ",", lineText, "\r\n", lineText, "\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, [](core::LineReader& s, core::AppendWriter& d) {
                 return std::make_unique<convert::CombineRecordsRun>(s, d, 2);
             });
         }},
        // Line ends too: the file is copied whole.
        {"combine-files", allBytesBut(""), allBytesBut("") + "\r\n",
         [](const std::string& path, const TempDir& dir) {
             const std::string work = dir.file("WORKFILE.TXT");
             EXPECT_TRUE(convert::appendFileTo(work, path).error.ok());
             return readFile(work);
         }},
        {"fixed2csv", lineText,
         cat({"\"", lineText.substr(0, 127), "\",", lineText.substr(127), "\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir,
                            lineByLine(convert::FixedToComma(layoutOf(dir, "1,127\r\n128,127,N\r\n",
                                                                      LayoutSyntax::Extraction))));
         }},
        // 300 columns take the quoted field whole and cut the joined one; 260 zero-fill the bare
        // one.
        {"csv2fixed", commaSource,
         cat({quotedText, std::string(300 - quotedText.size(), ' '),
              std::string(260 - bareText.size(), '0'), bareText, "\r\n",  //
              joinedText.substr(0, 300), std::string(260 - bareText.size(), '0'), bareText,
              "\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir, [&dir](core::LineReader& s, core::AppendWriter& d) {
                 return std::make_unique<convert::CommaToFixedRun>(
                     s, d, layoutOf(dir, "300,L\r\n260,Z\r\n", LayoutSyntax::Layout));
             });
         }},
        // A width below the value's length never cuts it.
        {"restructure", lineText, cat({lineText, std::string(6, ' '), lineText, lineText, "\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return runOver(path, dir,
                            lineByLine(convert::FixedRestructure(
                                layoutOf(dir, "254,L|1,254\r\n260,R|1,254\r\n3,Z|1,300\r\n",
                                         LayoutSyntax::Restructuring))));
         }},
        // Identity layout: every field to its own position; none is numeric, so all are quoted.
        {"reformat", commaSource,
         cat({"\"", quotedText, "\",\"", bareText, "\"\r\n\"", joinedText, "\",\"", bareText,
              "\"\r\n"}),
         [](const std::string& path, const TempDir& dir) {
             return reformatOver(path, dir, "1\t\t\r\n2\t\t\r\n");
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string got = c.convert(dir.write("in.txt", c.source), dir);
        EXPECT_EQ(got.size(), c.expected.size()) << c.method;
        EXPECT_TRUE(got == c.expected) << c.method;  // the bytes themselves, without printing them
    }
}

// A source handed over as an open descriptor (standard input redirected from a file) that is
// also the destination: the reader stops where the file ended when it was attached, from the
// descriptor's own offset on. More than a block of records, so the writer flushes mid-run.
TEST(HostileInput, AnAttachedFileThatIsAlsoTheDestinationEndsAtItsFormerSize) {
    TempDir dir;
    std::string original = "skipped\n";  // before the descriptor's offset
    std::string converted;
    for (int i = 0; i < 200000; ++i) {
        original += "a\tb\n";
        converted += "\"a\",\"b\"\r\n";
    }
    const std::string path = dir.write("data.txt", original);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 8, SEEK_SET), 8);
    core::LineReader source;
    source.attach(fd);
    core::AppendWriter destination;
    ASSERT_TRUE(destination.open(path).ok());
    auto run = convert::makeTabToCommaRun(source, destination);
    std::uint64_t records = 0;
    // Without the stop the run would read its own output for ever; give up well past the end.
    while (records <= 400000) {
        const std::uint64_t done = run->steps(1000);
        records += done;
        if (done < 1000) break;
    }
    destination.close();
    ::close(fd);
    EXPECT_EQ(records, 200000u);
    EXPECT_TRUE(readFile(path) == original + converted);
}

// Files in /proc report a size of 0 and still have content: the size at open must not cut
// them to nothing, neither for the line reader nor for the whole-file append.
TEST(HostileInput, AFileWithoutASizeIsReadToItsEnd) {
    for (const bool byName : {true, false}) {
        core::LineReader source;
        const int fd = byName ? -1 : ::open("/proc/self/status", O_RDONLY);
        if (byName)
            ASSERT_TRUE(source.open("/proc/self/status").ok());
        else
            source.attach(fd);
        std::string_view line;
        ASSERT_TRUE(source.next(line)) << byName;
        EXPECT_EQ(line.substr(0, 5), "Name:");
        if (fd >= 0) ::close(fd);
    }
    TempDir dir;
    const std::string work = dir.file("WORKFILE.TXT");
    ASSERT_TRUE(convert::appendFileTo(work, "/proc/self/status").error.ok());
    EXPECT_EQ(readFile(work).substr(0, 5), "Name:");
    // An empty work file appended to itself still ends, with its line end.
    ASSERT_TRUE(
        convert::appendFileTo(dir.write("empty.txt", ""), dir.file("empty.txt")).error.ok());
    EXPECT_EQ(readFile(dir.file("empty.txt")), "\r\n");
}

}  // namespace
}  // namespace quillex
