// SPDX-License-Identifier: GPL-3.0-or-later
// How runs stop part-way: a signal inside a group of combine-records or a file of combine-files,
// a file-size limit under every method, and Ctrl+C into a pipe nobody reads. Each leaves the old
// bytes followed by whole units of the full run (records, groups, files), or says what was cut.
// The test waits for the child to take what it was given (the pipe running empty or full),
// never for a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/RunningCli.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

using namespace std::chrono_literals;

// The files a Child's streams go to, opened before it starts and closed once it has.
struct ChildFiles {
    std::string errPath;
    int err = -1, null = -1;
    explicit ChildFiles(std::string path)
        : errPath(std::move(path)),
          err(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)),
          null(::open("/dev/null", O_WRONLY)) {}
    ~ChildFiles() {
        ::close(err);
        ::close(null);
    }
};

// quillex-cli fed through a pipe (FedCli), its output where the test says (-1: /dev/null), its
// messages in a file; and, when given, a file-size limit of its own.
struct Child : private ChildFiles, FedCli {
    Child(std::vector<std::string> args, const TempDir& dir, int out = -1,
          std::uint64_t fileSizeLimit = 0)
        : ChildFiles(dir.file("stderr")),
          FedCli(std::move(args),
                 {.out = out >= 0 ? out : null, .err = err, .fileSizeLimit = fileSizeLimit}) {}
    // Writes bytes to the child's input and waits until it has read them all.
    void feed(const std::string& bytes) {
        ASSERT_TRUE(send(bytes));
        ASSERT_TRUE(hasReadAll());
    }
    int exitStatus(std::chrono::milliseconds limit = 10s) { return waitFor(limit); }
    std::string messages() const { return readFile(errPath); }
};

std::string repeated(const std::string& unit, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += unit;
    return all;
}

TEST(StopCli, ASignalInsideAGroupFromAPipeWritesTheWholeGroupsOnly) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    Child cli({"combine-records", "--count", "3", "-", dest}, dir);
    cli.feed("1\r\n2\r\n3\r\n");
    cli.feed("4\r\n5\r\n");  // the next group waits for a line that never comes
    ::kill(cli.pid, SIGTERM);
    EXPECT_EQ(cli.exitStatus(), 143);
    EXPECT_EQ(readFile(dest), "1,2,3\r\n");
    EXPECT_EQ(cli.messages(), "quillex-cli: terminated: 1 records written\n");
}

TEST(StopCli, ASignalInsideAFileCutsTheWorkFileBackToWholeFiles) {
    TempDir dir;
    const std::string work = dir.write("WORKFILE.TXT", "old\r\n");
    const std::string first = dir.write("first.txt", "a\r\n");
    const std::string last = dir.write("last.txt", "never\r\n");
    Child cli({"combine-files", "--append", "--workfile", work, first, "-", last}, dir);
    cli.feed("part of a li");  // standard input stalls inside its first line
    ::kill(cli.pid, SIGTERM);
    EXPECT_EQ(cli.exitStatus(), 143);
    EXPECT_EQ(readFile(work), "old\r\na\r\n\r\n");
    EXPECT_EQ(cli.messages(), "quillex-cli: terminated: 1 files appended\nquillex-cli: " + work +
                                  ": cut back to the 10 bytes it had before standard input\n");
}

// One line repeated and what it becomes, for each method: a run under a file-size limit ends
// with "File too large" and the destination cut back to whole records, not killed by SIGXFSZ.
struct Method {
    const char* name;
    std::vector<std::string> options;
    const char* layout;  // --spec content, or nullptr
    const char* line;
    const char* record;  // what the method writes for the line (for two lines: combine-records)
};

const Method kMethods[] = {
    {"tab2csv", {}, nullptr, "a\tb\r\n", "\"a\",\"b\"\r\n"},
    {"misc2csv", {"--delimiter", "|"}, nullptr, "a|b\r\n", "\"a\",\"b\"\r\n"},
    {"csv2html", {}, nullptr, "a,b\r\n", "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n"},
    {"csv2list", {}, nullptr, "a,b\r\n", "a\r\nb\r\n\r\n"},
    {"combine-records", {"--count", "2"}, nullptr, "a\r\n", "a,a\r\n"},
    {"fixed2csv", {}, "1,1\r\n3,1\r\n", "a b\r\n", "\"a\",\"b\"\r\n"},
    {"csv2fixed", {}, "2,L\r\n2,R\r\n", "a,b\r\n", "a  b\r\n"},
    {"restructure", {}, "2,R|3,1\r\n2,L|1,1\r\n", "a b\r\n", " ba \r\n"},
    {"reformat", {}, "2\t\t\r\n1\t\t\r\n", "a,b\r\n", "\"b\",\"a\"\r\n"},
};

constexpr std::uint64_t kLimit = 300 * 1024;  // ulimit -f 300

TEST(StopCli, AFileSizeLimitEndsEveryMethodWithItsMessageAndWholeRecords) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        TempDir dir;
        const std::string old = "old\r\n";
        const std::string dest = dir.write("out.txt", old);
        const std::string source = dir.write("in.txt", repeated(m.line, 200000));
        std::vector<std::string> args{m.name};
        if (m.layout) {
            args.push_back("--spec");
            args.push_back(dir.write("layout.txt", m.layout));
        }
        args.insert(args.end(), m.options.begin(), m.options.end());
        args.insert(args.end(), {"--append", source, dest});
        Child cli(args, dir, -1, kLimit);
        cli.closeInput();
        EXPECT_EQ(cli.exitStatus(), 1);
        EXPECT_EQ(cli.messages(), "quillex-cli: " + dest + ": File too large\n");
        const std::string got = readFile(dest);
        ASSERT_GT(got.size(), old.size());
        EXPECT_LE(got.size(), kLimit);
        const std::string record = m.record;
        const std::string added = got.substr(old.size());
        EXPECT_EQ(added.size() % record.size(), 0u) << added.size();
        EXPECT_TRUE(added == repeated(record, int(added.size() / record.size())));
    }
}

TEST(StopCli, AFileSizeLimitCutsTheWorkFileBackToWholeFiles) {
    TempDir dir;
    const std::string work = dir.write("WORKFILE.TXT", "old\r\n");
    const std::string first = dir.write("first.txt", "a\r\n");
    const std::string big = dir.write("big.txt", std::string(kLimit, 'x'));
    Child cli({"combine-files", "--append", "--workfile", work, first, big}, dir, -1, kLimit);
    cli.closeInput();
    EXPECT_EQ(cli.exitStatus(), 1);
    EXPECT_EQ(cli.messages(), "quillex-cli: " + work + ": File too large\nquillex-cli: " + work +
                                  ": cut back to the 10 bytes it had before " + big + "\n");
    EXPECT_EQ(readFile(work), "old\r\na\r\n\r\n");
}

// Ctrl+C while a reader leaves standard output full: what it was given is counted, and the
// record it took in part is named; also one longer than the writer's buffer, which goes out in
// pieces.
TEST(StopCli, CtrlCIntoAStalledPipeCountsTheRecordsItTookWhole) {
    std::string tabs, converted;
    for (int i = 0; i < 20000; ++i) {
        const std::string k = std::to_string(1000000 + i);
        tabs += k + "\t" + k + "\r\n";
        converted += "\"" + k + "\",\"" + k + "\"\r\n";
    }
    const std::string longField(1 << 20, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {tabs, converted},
        {longField + "\r\n", "\"" + longField + "\"\r\n"},
    };
    for (const auto& [source, conversion] : cases) {
        SCOPED_TRACE(source.size());
        TempDir dir;
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const int capacity = ::fcntl(output[1], F_SETPIPE_SZ, 4096);
        ASSERT_GT(capacity, 0);
        Child cli({"tab2csv", dir.write("in.txt", source), "-"}, dir, output[1]);
        ::close(output[1]);
        ASSERT_TRUE(waitUntil([&] { return unreadBytes(output[0]) == capacity; }));  // full, unread
        ::kill(cli.pid, SIGINT);
        EXPECT_EQ(cli.exitStatus(), 130);
        std::string got(std::size_t(capacity) + 1, '\0');
        got.resize(std::size_t(std::max<ssize_t>(0, ::read(output[0], got.data(), got.size()))));
        ::close(output[0]);
        ASSERT_EQ(got.size(), std::size_t(capacity));
        EXPECT_TRUE(got == conversion.substr(0, got.size()));
        std::size_t whole = 0;
        for (std::size_t at = got.find("\r\n"); at != std::string::npos;
             at = got.find("\r\n", at + 2))
            ++whole;
        std::string expected =
            "quillex-cli: interrupted: " + std::to_string(whole) + " records written";
        if (!got.ends_with("\r\n"))
            expected += "; record " + std::to_string(whole + 1) + " was cut short";
        EXPECT_EQ(cli.messages(), expected + "\n");
    }
}

}  // namespace
}  // namespace quillex::testing
