// SPDX-License-Identifier: GPL-3.0-or-later
// The small core pieces: the writer, text helpers, the leading-number value, the program folder
// and the slice driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <new>

#include "core/AppendWriter.h"
#include "core/LeadingNumber.h"
#include "core/ProgramDir.h"
#include "core/RecordRun.h"
#include "core/Text.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

TEST(AppendWriter, CreatesAppendsAndNeverTruncates) {
    testing::TempDir dir;
    const std::string path = dir.file("out.txt");
    {
        AppendWriter writer;
        ASSERT_TRUE(writer.open(path).ok());
        writer.write("a");
        writer.endRecord();
    }
    {
        AppendWriter writer;
        ASSERT_TRUE(writer.open(path).ok());
        writer.buffer() += "b";
        writer.endRecord();
        writer.close();
        EXPECT_EQ(writer.bytesWritten(), 3u);
    }
    EXPECT_EQ(testing::readFile(path), "a\r\nb\r\n");
}

TEST(AppendWriter, WritesEveryByteInOrderPastTheFlushThreshold) {
    // Whatever the size the destination had, and with flushes between records, the bytes come
    // out whole and in order.
    for (const std::size_t before :
         {std::size_t(0), std::size_t(1), std::size_t(4095), std::size_t(5000)}) {
        testing::TempDir dir;
        std::string expected(before, 'o');
        const std::string path = dir.write("out.txt", expected);
        {
            AppendWriter writer;
            ASSERT_TRUE(writer.open(path).ok());
            for (int i = 0; i < 60000; ++i) {
                const std::string record = std::to_string(i * 7919);
                writer.write(record);
                writer.endRecord();
                expected.append(record).append("\r\n");
                if (i == 30000) writer.flush();
            }
            ASSERT_LT(before + writer.bytesWritten(), expected.size());  // some still pending
        }
        EXPECT_EQ(testing::readFile(path), expected) << before;
    }
}

TEST(AppendWriter, WholeRecordsWrittenDirectlyFollowThePendingOnesAsOneRecord) {
    // Records built apart go out after those still in the buffer, and with LF ends are changed
    // on the way as the buffer's are.
    for (const LineEnd end : {LineEnd::CrLf, LineEnd::Lf}) {
        testing::TempDir dir;
        const std::string path = dir.write("out.txt", "old\r\n");
        AppendWriter writer;
        writer.setLineEnd(end);
        ASSERT_TRUE(writer.open(path).ok());
        writer.write("first");
        writer.endRecord();
        writer.writeWholeRecords("a,b\r\nc\r\n");
        writer.write("last");
        writer.endRecord();
        writer.close();
        EXPECT_TRUE(writer.error().ok());
        EXPECT_EQ(writer.recordsEnded(), 3u);
        EXPECT_EQ(writer.recordsDelivered(), 3u);
        EXPECT_EQ(testing::readFile(path), end == LineEnd::Lf
                                               ? "old\r\nfirst\na,b\nc\nlast\n"
                                               : "old\r\nfirst\r\na,b\r\nc\r\nlast\r\n");
    }
}

TEST(AppendWriter, KeepsTheFirstErrorOfAFullDisk) {
    AppendWriter writer;
    ASSERT_TRUE(writer.open("/dev/full").ok());
    writer.write("x");
    writer.endRecord();
    writer.flush();
    writer.write("y");
    writer.endRecord();
    writer.close();
    EXPECT_EQ(writer.error().kind, ErrorKind::System);
    EXPECT_EQ(writer.error().text, "No space left on device");
}

// Every write the writer makes, recorded by watching the file grow: each must end at a record
// boundary. A flush in the middle of a record keeps that record back.
TEST(AppendWriter, EveryWriteEndsAtARecordBoundary) {
    testing::TempDir dir;
    const std::string path = dir.write("out.txt", "old\r\n");
    AppendWriter writer;
    ASSERT_TRUE(writer.open(path).ok());
    const std::string record(1000, 'r');
    for (int i = 0; i < 1000; ++i) {
        writer.write(record.substr(0, 500));
        writer.flush();  // as a window's slice may end inside a record
        writer.write(record.substr(500));
        writer.endRecord();
        const std::string now = testing::readFile(path);
        ASSERT_EQ((now.size() - 5) % 1002, 0u) << i;
        ASSERT_TRUE(now.size() < 5 || now.compare(now.size() - 2, 2, "\r\n") == 0);
    }
    writer.write("unfinished");
    writer.close();  // a record a run never ended is not written
    EXPECT_EQ(testing::readFile(path).size(), 5 + 1000 * 1002u);
}

// A file that refuses more bytes part-way through a write (its size limit, like a disk that
// fills) is cut back to the last whole record; nothing is written after the failure, so the file
// is its old bytes and a prefix of the records. Pieces of an unfinished long record go too.
TEST(AppendWriter, AFailedWriteCutsARegularFileBackToWholeRecords) {
    testing::TempDir dir;
    for (const bool longRecord : {false, true}) {
        const std::string path = dir.write("out.txt", "old\r\n");
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{700005, 700005};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            AppendWriter writer;
            if (writer.open(path).failed()) ::_exit(3);
            if (longRecord) {
                writer.write("short");
                writer.endRecord();
                for (int i = 0; i < 20 && writer.error().ok(); ++i) {
                    writer.write(std::string(100000, 'L'));
                    writer.writeLongRecordPart();
                }
            } else {
                for (int i = 0; i < 100000; ++i) {
                    writer.write("0123456789abc");
                    writer.endRecord();
                }
            }
            writer.close();
            ::_exit(writer.error().text == "File too large" ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string got = testing::readFile(path);
        if (longRecord) {
            EXPECT_EQ(got, "old\r\nshort\r\n");
        } else {
            ASSERT_GT(got.size(), 5u);
            EXPECT_EQ((got.size() - 5) % 15, 0u);
            EXPECT_EQ(got.compare(got.size() - 15, 15, "0123456789abc\r\n"), 0);
        }
    }
}

// Another writer's bytes after this run's are never cut.
TEST(AppendWriter, NoCutBackWhenTheFileHasGrownUnderTheWriter) {
    testing::TempDir dir;
    const std::string path = dir.write("out.txt", "");
    AppendWriter writer;
    ASSERT_TRUE(writer.open(path).ok());
    writer.write("first");
    writer.endRecord();
    writer.flush();
    writer.write(std::string(AppendWriter::kFlushThreshold, 'L'));
    writer.writeLongRecordPart();
    {
        // Another program, which takes no lock, appends.
        const int other = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::write(other, "other\r\n", 7), 7);
        ::close(other);
    }
    writer.close();  // the long record is unfinished, but the file is no longer as it left it
    EXPECT_EQ(testing::readFile(path).size(), 7 + AppendWriter::kFlushThreshold + 7);
}

TEST(AppendWriter, WorkFilesRefuseASymbolicLink) {
    testing::TempDir dir;
    const std::string target = dir.write("target.txt", "kept");
    const std::string link = dir.file("TEMP.TXT");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    AppendWriter writer;
    AppendOpening refusing;
    refusing.links = LinkPolicy::Refuse;
    EXPECT_EQ(writer.open(link, refusing).text, "Too many levels of symbolic links");
    writer.close();
    EXPECT_TRUE(writer.open(link).ok());  // a destination the user chose follows it
    writer.write("x");
    writer.endRecord();
    writer.close();
    EXPECT_EQ(testing::readFile(target), "keptx\r\n");
}

TEST(AppendWriter, WithoutADestinationTheFirstRecordFails) {
    testing::TempDir dir;
    AppendWriter writer;
    const Error error = writer.open(dir.file("no/such/folder.txt"));
    EXPECT_TRUE(error.failed());
    writer.endRecord();
    EXPECT_EQ(writer.error().text, error.text);
}

TEST(Text, TrimsSpacesOnlyAndCasesAsciiOnly) {
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(trimSpaces("\ta \t"), "\ta \t");
    EXPECT_EQ(trimSpaces("   "), "");
    EXPECT_EQ(toUpperAscii("abc\xe9z"), "ABC\xe9Z");
    EXPECT_EQ(toLowerAscii("ABC\xc9Z"), "abc\xc9z");
    EXPECT_TRUE(equalsIgnoreCaseAscii("C:\\A.TXT", "c:\\a.txt"));
    EXPECT_FALSE(equalsIgnoreCaseAscii("a", "a "));
}

TEST(LeadingNumber, ReadsTheLongestLeadingNumber) {
    const std::pair<const char*, double> cases[] = {
        {" 1 0 ", 10},
        {"10N", 10},
        {"x5", 0},
        {"-3", -3},
        {"", 0},
        {"2.5x", 2.5},
        {"1e3", 1000},
        {"1D2", 100},
        {"1e", 1},
        {"&H1F", 31},
        {"&o17", 15},
        {"&H", 0},
        {"+7", 7},
        {"6,N", 6},
        {".5", 0.5},
        {"1\t2\n3", 123},
        {"-", 0},
        {"3.", 3},
        {"&HFFz", 255},
        {"1.2.3", 1.2},
        // Beyond a double: infinite with its sign, or 0.
        {"1e400", HUGE_VAL},
        {"-2e999", -HUGE_VAL},
        {"0.001e-400", 0},
        {"1e-400", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(leadingNumberValue(text), value) << text;
}

TEST(LeadingNumber, ReadsWhereItStandsAfterLeadingSpaces) {
    const std::pair<const char*, double> cases[] = {
        {"1 2]", 1},   {"1  0]", 1}, {" 1 . 5 ]", 1}, {"  12]", 12}, {"1.6]", 1.6},
        {"&H1F]", 31}, {"&H 1", 0},  {"- 2", 0},      {"\t2", 0},    {"2e 1", 2},
        {"1D2", 100},  {"", 0},      {"   ", 0},      {"x1", 0},     {"-3]", -3},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(numberAfterSpaces(text), value) << text;
}

TEST(ProgramDir, WorkFolderFollowsTheHomeSettingThenTheKindOfCopy) {
    testing::TempDir dir;
    const std::string build = dir.path().string() + "/build/";
    const std::string installedBin = dir.path().string() + "/usr/bin/";
    std::filesystem::create_directories(build);
    std::filesystem::create_directories(installedBin);
    std::filesystem::create_directories(dir.path() / "usr/share/quillex");
    struct Case {
        std::string folder;
        HomeSettings settings;
        std::string expected;
    } cases[] = {
        {build, {}, build},
        {"/", {}, "/"},
        {build, {"/home/u/q", nullptr, nullptr}, "/home/u/q/"},
        {installedBin, {"/home/u/q/", nullptr, "/home/u"}, "/home/u/q/"},
        {build, {"", nullptr, "/home/u"}, build},
        {installedBin, {nullptr, nullptr, "/home/u"}, "/home/u/.local/share/quillex/"},
        {installedBin, {"", "/var/x", "/home/u"}, "/var/x/quillex/"},
        // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
        {installedBin, {nullptr, "rel", "/home/u"}, "/home/u/.local/share/quillex/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workFolderFor(c.folder, c.settings), c.expected) << c.folder;
}

TEST(ProgramDir, HelpFileIsSoughtInTheHomeFolderThenBesideTheProgramThenInShare) {
    testing::TempDir dir;
    const std::string bin = dir.path().string() + "/usr/bin/";
    const std::string share = dir.path().string() + "/usr/share/quillex/";
    const std::string home = dir.path().string() + "/home/";
    for (const std::string& folder : {bin, share, home})
        std::filesystem::create_directories(folder);
    const HomeSettings withHome{home.c_str(), nullptr, nullptr};
    const auto found = [&] { return helpFileFor(bin, "quillex.hlp", withHome); };

    EXPECT_EQ(found(), bin + "quillex.hlp");  // none there: beside the program, for the message
    dir.write("usr/share/quillex/quillex.hlp", "share");
    EXPECT_EQ(found(), share + "quillex.hlp");
    dir.write("usr/bin/quillex.hlp", "beside");
    EXPECT_EQ(found(), bin + "quillex.hlp");
    dir.write("home/quillex.hlp", "home");
    EXPECT_EQ(found(), home + "quillex.hlp");
}

class CountingRun final : public RecordRun {
  public:
    explicit CountingRun(int records) : left_(records) {}
    bool step() override { return left_-- > 0; }

  private:
    int left_;
};

TEST(RunSlice, StepsUntilTheEndAndAlwaysAtLeastOnce) {
    CountingRun run(100);
    const SliceOutcome all = runSlice(run, std::chrono::seconds(10));
    EXPECT_EQ(all.steps, 100u);
    EXPECT_TRUE(all.finished);

    CountingRun endless(1 << 30);
    const SliceOutcome first = runSlice(endless, std::chrono::nanoseconds(0));
    EXPECT_GE(first.steps, 1u);
    EXPECT_FALSE(first.finished);
}

// A record too big for memory ends the run with "Out of memory" instead of aborting the
// program; the records before it are written whole, the one being built is not.
TEST(RunSlice, RunningOutOfMemoryEndsTheRunKeepingTheRecordsBefore) {
    struct GreedyRun final : RecordRun {
        AppendWriter& out;
        int records = 0;
        explicit GreedyRun(AppendWriter& writer) : out(writer) {}
        bool step() override {
            out.write("record");
            if (++records == 4) throw std::bad_alloc();
            out.endRecord();
            return true;
        }
    };
    testing::TempDir dir;
    const std::string path = dir.file("out.txt");
    AppendWriter writer;
    ASSERT_TRUE(writer.open(path).ok());
    GreedyRun run(writer);
    const SliceOutcome outcome = runSlice(run, std::chrono::seconds(10));
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.error.kind, ErrorKind::OutOfMemory);
    EXPECT_EQ(outcome.error.text, "Out of memory");
    writer.close();
    EXPECT_EQ(testing::readFile(path), "record\r\nrecord\r\nrecord\r\n");
}

// The same where the run converts the lines already read many at a time: the records before the
// failing line are ended and written, nothing of that line is.
TEST(RunSlice, RunningOutOfMemoryInAManyLinePassKeepsTheRecordsBefore) {
    testing::TempDir dir;
    LineReader source;
    AppendWriter writer;
    ASSERT_TRUE(source.open(dir.write("in.txt", "a\r\nb\nc\rdd\r\ne\r\nf\r\n")).ok());
    ASSERT_TRUE(writer.open(dir.file("out.txt")).ok());
    auto convert = [](std::string_view line, OutBuffer& out) {
        out.append("<");
        if (line == "dd") throw std::bad_alloc();
        out.append(line);
        out.append(">");
    };
    LineByLineRun<decltype(convert)> run(source, writer, convert);
    const SliceOutcome outcome = runSlice(run, std::chrono::seconds(10));
    EXPECT_EQ(outcome.error.kind, ErrorKind::OutOfMemory);
    EXPECT_EQ(writer.recordsEnded(), 3u);
    writer.close();
    EXPECT_EQ(testing::readFile(dir.file("out.txt")), "<a>\r\n<b>\r\n<c>\r\n");
}

}  // namespace
}  // namespace quillex::core
