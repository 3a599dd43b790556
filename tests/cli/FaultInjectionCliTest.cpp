// SPDX-License-Identifier: GPL-3.0-or-later
// Every subcommand against the file-system faults that apply to it: a source that fails to read
// part-way (EIO, from the read-fault library preloaded into the binary), a source, destination
// or layout file that is a directory, a destination on a full disk, and a work file that cannot
// be created. Each case checks the message and exit status, and what the destination holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <tuple>
#include <utility>

#include "support/CliRunner.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnvironment.h"

namespace quillex::testing {
namespace {

// Runs quillex-cli with reads of `path` failing from byte `after` on.
CliResult runWithReadFault(const std::vector<std::string>& args, const std::string& path,
                           std::uint64_t after) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // AddressSanitizer wants its runtime first; the preloaded library comes before it.
    const std::string asanOptions =
        std::string(asan ? asan : "").append(":verify_asan_link_order=0");
    ScopedEnvironment environment({{"LD_PRELOAD", QUILLEX_READ_FAULT_LIBRARY},
                                   {"QUILLEX_READ_FAULT_PATH", path},
                                   {"QUILLEX_READ_FAULT_AFTER", std::to_string(after)},
                                   {"ASAN_OPTIONS", asanOptions}});
    return runCli(args);
}

bool mentions(const CliResult& result, const std::string& text) {
    return result.err.find(text) != std::string::npos;
}

struct Method {
    const char* name;
    std::vector<std::string> options;  // between the name and SOURCE DEST
    const char* layout;                // the --spec file's content; nullptr: no --spec
    const char* source;                // a read fault is placed 3 bytes into its last line
    const char* before;                // what the lines before the last one write
    bool destinationFirst;             // DEST is opened (created) before SOURCE
    const char* invalidSource;         // the message for a SOURCE that cannot be opened
};

const std::vector<Method> kMethods = {
    {"tab2csv",
     {},
     nullptr,
     "a\tb\r\nc\td\r\neeeeee\tf\r\n",
     "\"a\",\"b\"\r\n\"c\",\"d\"\r\n",
     false,
     "Invalid Source File. (Is a directory)"},
    {"misc2csv",
     {"--delimiter", "|"},
     nullptr,
     "a|b\r\nc|d\r\neeeeee|f\r\n",
     "\"a\",\"b\"\r\n\"c\",\"d\"\r\n",
     false,
     "Invalid Source File. (Is a directory)"},
    {"csv2html",
     {},
     nullptr,
     "a,b\r\nc,d\r\neeeeee,f\r\n",
     "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>c</TD><TD>d</TD>\r\n</TR>\r\n",
     false,
     "Invalid Source File. (Is a directory)"},
    {"csv2list",
     {},
     nullptr,
     "a,b\r\nc,d\r\neeeeee,f\r\n",
     "a\r\nb\r\n\r\nc\r\nd\r\n\r\n",
     true,
     "Invalid Source File. (Is a directory)"},
    // The group that the failure cuts short (c and the unread line) is not written.
    {"combine-records",
     {"--count", "2"},
     nullptr,
     "a\r\nb\r\nc\r\ndddddd\r\n",
     "a,b\r\n",
     true,
     "Invalid Source File. (Is a directory)"},
    {"fixed2csv",
     {},
     "1,1\r\n3,1\r\n",
     "a b\r\nc d\r\neeeeee\r\n",
     "\"a\",\"b\"\r\n\"c\",\"d\"\r\n",
     false,
     "Invalid Source File. (Is a directory)"},
    {"csv2fixed",
     {},
     "2,L\r\n2,R\r\n",
     "a,b\r\nc,d\r\neeeeee,f\r\n",
     "a  b\r\nc  d\r\n",
     true,
     "Invalid Source File. (Is a directory)"},
    {"restructure",
     {},
     "2,R|3,1\r\n2,L|1,1\r\n",
     "a b\r\nc d\r\neeeeee\r\n",
     " ba \r\n dc \r\n",
     false,
     "Invalid Source File. (Is a directory)"},
    {"reformat",
     {},
     "2\t\t\r\n1\t\t\r\n",
     "a,b\r\nc,d\r\neeeeee,f\r\n",
     "\"b\",\"a\"\r\n\"d\",\"c\"\r\n",
     false,
     "Is a directory"},
};

// The arguments for a run of m from source to destination, its layout written into dir.
std::vector<std::string> argsFor(const Method& m, const TempDir& dir, const std::string& source,
                                 const std::string& destination, bool append = false,
                                 std::optional<std::string> layoutPath = std::nullopt) {
    std::vector<std::string> args{m.name};
    if (m.layout) {
        args.push_back("--spec");
        args.push_back(layoutPath ? *layoutPath : dir.write("layout.txt", m.layout));
    }
    args.insert(args.end(), m.options.begin(), m.options.end());
    if (append) args.push_back("--append");
    args.push_back(source);
    args.push_back(destination);
    return args;
}

std::uint64_t faultOffset(const Method& m) {
    const std::string source = m.source;
    const std::size_t lastLine = source.rfind("\r\n", source.size() - 3) + 2;
    return lastLine + 3;
}

TEST(FaultInjectionCli, EveryMethodKeepsTheRecordsBeforeAReadFaultAndExitsOne) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        TempDir dir;
        const std::string source = dir.write("in.txt", m.source);
        const std::string dest = dir.file("out.txt");
        const CliResult r = runWithReadFault(argsFor(m, dir, source, dest), source, faultOffset(m));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("quillex-cli: " + source + ": Input/output error\n"),
                  std::string::npos)
            << r.err;
        // Whole records only: the line the fault cut is not converted as if it had ended there.
        EXPECT_EQ(readFile(dest), m.before);
    }
}

TEST(FaultInjectionCli, AReadFaultInsideAQuotedFieldOverLinesDropsThatRecord) {
    // The second record's quoted field goes on in the next line, which fails to read.
    const std::string source = "a,b\r\n1,\"two\r\nlines\",3\r\n";
    const std::uint64_t inContinuation = source.find("lines") + 2;
    const std::vector<std::pair<std::string, std::string>> before = {
        {"csv2html", "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n"},
        {"csv2list", "a\r\nb\r\n\r\n"},
        {"csv2fixed", "a  b\r\n"},
        {"reformat", "\"b\",\"a\"\r\n"},
    };
    for (const auto& [method, written] : before) {
        SCOPED_TRACE(method);
        const std::string& name = method;  // a lambda may not capture a structured binding
        const Method& m = *std::find_if(kMethods.begin(), kMethods.end(),
                                        [&](const Method& m) { return m.name == name; });
        TempDir dir;
        const std::string path = dir.write("in.txt", source);
        const std::string dest = dir.file("out.txt");
        const CliResult r = runWithReadFault(argsFor(m, dir, path, dest), path, inContinuation);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("quillex-cli: " + path + ": Input/output error\n"), std::string::npos)
            << r.err;
        EXPECT_EQ(readFile(dest), written);
    }
}

TEST(FaultInjectionCli, AReadFaultAtTheFirstByteWritesNothing) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        TempDir dir;
        const std::string source = dir.write("in.txt", m.source);
        const std::string dest = dir.file("out.txt");
        const CliResult r = runWithReadFault(argsFor(m, dir, source, dest), source, 0);
        EXPECT_NE(r.exitCode, 0) << r.err;
        EXPECT_TRUE(mentions(r, "Input/output error")) << r.err;
        EXPECT_EQ(readFile(dest), "");
    }
}

TEST(FaultInjectionCli, ASourceThatIsAFolderIsRefusedBeforeAnythingIsWritten) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        TempDir dir;
        const std::string source = dir.folder("in.txt");
        const std::string dest = dir.file("out.txt");
        const CliResult r = runCli(argsFor(m, dir, source, dest));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(mentions(r, source + ": " + m.invalidSource)) << r.err;
        // Opened before the source, the destination is created, and stays empty.
        EXPECT_EQ(std::filesystem::exists(dest), m.destinationFirst);
        EXPECT_EQ(readFile(dest), "");
    }
}

TEST(FaultInjectionCli, ADestinationThatIsAFolderIsRefused) {
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name);
        TempDir dir;
        const std::string source = dir.write("in.txt", m.source);
        const std::string dest = dir.folder("out.txt");
        const CliResult r = runCli(argsFor(m, dir, source, dest, /*append=*/true));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(mentions(r, dest + ": Invalid Destination File. (Is a directory)")) << r.err;
        EXPECT_TRUE(std::filesystem::is_directory(dest));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "out.txt" / "inside"));
    }
}

TEST(FaultInjectionCli, ALayoutFileThatIsAFolderOrFailsToReadCreatesNothing) {
    for (const Method& m : kMethods) {
        if (!m.layout) continue;
        SCOPED_TRACE(m.name);
        const bool reformat = std::string(m.name) == "reformat";
        TempDir dir;
        const std::string source = dir.write("in.txt", m.source);
        const std::string dest = dir.file("out.txt");

        const std::string folder = dir.folder("layout-folder");
        CliResult r = runCli(argsFor(m, dir, source, dest, false, folder));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(mentions(
            r, folder + ": " + (reformat ? "Is a directory" : "Specification File is not valid.")))
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dest));

        const std::string layout = dir.write("layout.bad", m.layout);
        r = runWithReadFault(argsFor(m, dir, source, dest, false, layout), layout, 4);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(mentions(
            r,
            layout + ": " + (reformat ? "Input/output error" : "Specification File is not valid.")))
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dest));
    }
}

TEST(FaultInjectionCli, AFullDiskUnderTheLayoutMethodsExitsOneWithItsText) {
    // The delimited methods have this case in their own tests.
    for (const Method& m : kMethods) {
        if (!m.layout) continue;
        SCOPED_TRACE(m.name);
        TempDir dir;
        const CliResult r = runCli(argsFor(m, dir, dir.write("in.txt", m.source), "/dev/full"));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(mentions(r, "quillex-cli: /dev/full: No space left on device\n")) << r.err;
        EXPECT_EQ(r.err.find("Invalid"), std::string::npos) << r.err;
    }
}

TEST(FaultInjectionCli, TheReformatWorkFileThatCannotBeCreatedOrWrittenIsReported) {
    TempDir dir;
    const std::string source = dir.write("in.csv", "a,b\r\n");
    const std::string layout = dir.write("layout.asc", "2\t\t\r\n1\t\t\r\n");
    const std::string plain = dir.write("plain.txt", "x");
    struct Case {
        std::string home;
        std::string message;
    };
    for (const Case& c : {Case{plain + "/sub", plain + "/sub/TEMP.TXT: Not a directory"},
                          Case{dir.file("missing"),
                               dir.file("missing") + "/TEMP.TXT: No such file or directory"}}) {
        SCOPED_TRACE(c.home);
        ScopedEnvironment home({{"QUILLEX_HOME", c.home}});
        const CliResult r = runCli({"reformat", "--spec", layout, source});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_TRUE(mentions(r, c.message)) << r.err;
    }
    EXPECT_EQ(readFile(plain), "x");

    // A work file on a full disk (one that takes no more bytes); it keeps what it had.
    const std::string old(4096, 'o');
    const std::string full = dir.folder("full");
    dir.write("full/TEMP.TXT", old);
    ScopedEnvironment home({{"QUILLEX_HOME", full}});
    const ScopedFileSizeLimit diskFull(old.size());
    const CliResult r = runCli({"reformat", "--append", "--spec", layout, source});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(mentions(r, "quillex-cli: " + full + "/TEMP.TXT: File too large\n")) << r.err;
    EXPECT_EQ(readFile(full + "/TEMP.TXT"), old);
}

TEST(FaultInjectionCli, CombineFilesStopsAtAReadFaultKeepingWhatCameBefore) {
    TempDir dir;
    const std::string work = dir.file("WORKFILE.TXT");
    const std::string first = dir.write("first.txt", "one\r\n");
    const std::string failing = dir.write("failing.txt", "abcdefgh\r\n");
    const std::string last = dir.write("last.txt", "never\r\n");
    const CliResult r =
        runWithReadFault({"combine-files", "--workfile", work, first, failing, last}, failing, 3);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The bytes copied before the fault are taken out again, so that the work file holds whole
    // files only, and the message says so; the files after it are not appended.
    EXPECT_EQ(r.err, "quillex-cli: " + failing + ": Input/output error\nquillex-cli: " + work +
                         ": cut back to the 7 bytes it had before " + failing + "\n");
    EXPECT_EQ(readFile(work), "one\r\n\r\n");

    // At the first byte nothing is appended; the run had started, so the fault is a data fault
    // (exit 1) as in every other method.
    TempDir other;
    const std::string fresh = other.file("WORKFILE.TXT");
    const CliResult none =
        runWithReadFault({"combine-files", "--workfile", fresh, failing}, failing, 0);
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_TRUE(mentions(none, failing + ": Input/output error")) << none.err;
    EXPECT_EQ(readFile(fresh), "");
}

TEST(FaultInjectionCli, CombineFilesRefusesFoldersAndAWorkFileItCannotCreate) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "a\r\n");
    const std::string work = dir.write("WORKFILE.TXT", "old\r\n");

    // A folder as the file to append: the work file keeps what it had.
    const std::string folder = dir.folder("folder.txt");
    CliResult r = runCli({"combine-files", "--append", "--workfile", work, folder, file});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(mentions(r, folder + ": Is a directory")) << r.err;
    EXPECT_EQ(readFile(work), "old\r\n");

    // Work files that cannot be opened for appending, named in the message (not the file that
    // was to be appended): a folder, one under a plain file, one in a missing folder (given, or
    // the default one in a missing program folder), and one on a full disk.
    const std::string plain = dir.write("plain.txt", "x");
    // A full disk fails on writing, after the run started: exit 1, not 2.
    const std::vector<std::tuple<std::string, std::string, int>> cases = {
        {dir.folder("work-folder"), "Is a directory", 2},
        {plain + "/WORKFILE.TXT", "Not a directory", 2},
        {dir.file("no/dir/WORKFILE.TXT"), "No such file or directory", 2},
        {"/dev/full", "No space left on device", 1},
    };
    for (const auto& [workFile, text, code] : cases) {
        SCOPED_TRACE(workFile);
        r = runCli({"combine-files", "--append", "--workfile", workFile, file});
        EXPECT_EQ(r.exitCode, code) << r.err;
        EXPECT_TRUE(mentions(r, "quillex-cli: " + workFile + ": " + text + "\n")) << r.err;
    }
    ScopedEnvironment home({{"QUILLEX_HOME", dir.file("missing")}});
    r = runCli({"combine-files", file});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_TRUE(mentions(r, dir.file("missing") + "/WORKFILE.TXT: No such file or directory"))
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    EXPECT_EQ(readFile(plain), "x");
    EXPECT_EQ(readFile(file), "a\r\n");
}

}  // namespace
}  // namespace quillex::testing

namespace quillex::testing {
namespace {

// A symbolic link planted at a work file is refused with the system's text: the run writes
// neither through it nor creates what a dangling one names. A DEST the user names still follows
// its link.
TEST(FaultInjectionCli, WorkFilesRefuseASymbolicLinkInTheirPlace) {
    TempDir dir;
    const std::string source = dir.write("in.csv", "a,b\r\n");
    const std::string layout = dir.write("layout.asc", "1\t\t\r\n");
    const std::string target = dir.write("target.txt", "kept\r\n");
    const std::string home = dir.folder("home");
    ScopedEnvironment env({{"QUILLEX_HOME", home}});
    for (const char* name : {"TEMP.TXT", "WORKFILE.TXT"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path link = std::filesystem::path(home) / name;
        for (const std::string& pointee : {target, dir.file("dangling.txt")}) {
            std::filesystem::remove(link);
            std::filesystem::create_symlink(pointee, link);
            const CliResult r = std::string(name) == "TEMP.TXT"
                                    ? runCli({"reformat", "--append", "--spec", layout, source})
                                    : runCli({"combine-files", "--append", source});
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_TRUE(mentions(r, link.string() + ": Too many levels of symbolic links"))
                << r.err;
        }
    }
    EXPECT_EQ(readFile(target), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("dangling.txt")));

    const std::string alias = dir.file("alias.txt");
    std::filesystem::create_symlink(target, alias);
    EXPECT_EQ(runCli({"tab2csv", "--append", source, alias}).exitCode, 0);
    EXPECT_EQ(readFile(target), "kept\r\n\"a,b\"\r\n");
}

}  // namespace
}  // namespace quillex::testing
