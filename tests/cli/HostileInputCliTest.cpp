// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input through the real binary: every byte value in the fields of each subcommand,
// names made of spaces, and a source that is also the destination under another spelling,
// which is refused before anything is opened, as cat refuses to write its input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// As in the engine test: a quote (34) is followed by '#', never by a comma, and the last byte
// is 255, so no field closes early and no trimmed line loses a byte.
const std::string lineText = allBytesBut("\r\n");
// This field stands without quotes in commaSource, so it must lack the comma too: 253 bytes
// against the 254 of lineText.
const std::string bareText = allBytesBut(",\r\n");
// Only the tab and the line ends are left out; commas and quotes are plain data to tab2csv.
const std::string tabField = allBytesBut("\t\r\n");
// Two records: the quoted field of the second one goes on over a bare line feed.
const std::string commaSource = cat({"\"", lineText, "\",", bareText, "\r\n",  //
                                     "\"", lineText, "\n", lineText, "\",", bareText, "\r\n"});
// What that two-line field becomes: the bare line feed comes out as CR LF, giving 254 + 2 + 254 =
// 510 bytes.
const std::string joinedText = cat({lineText, "\r\n", lineText});

// One subcommand with a source and the exact bytes it must give. The arguments are a function
// because the paths, and the folder for a layout file, are known only once a test has made its
// TempDir.
struct Method {
    const char* name;
    std::string source;
    std::string converted;
    // The arguments for SOURCE and DEST (an existing, non-empty DEST is allowed).
    std::function<std::vector<std::string>(const TempDir&, const std::string& source,
                                           const std::string& dest)>
        args;
};

// "METHOD [--spec LAYOUT] [OPTIONS] --append SOURCE DEST"; a layout, when given, is written to
// the folder.
auto appending(std::string method, std::vector<std::string> options = {}, std::string layout = {}) {
    // The captures are copies, since the function is kept in the table long after these parameters
    // are gone.
    return [=](const TempDir& dir, const std::string& source, const std::string& dest) {
        std::vector<std::string> args{method};
        // An empty layout means a method without --spec. Otherwise the file is written each time
        // the arguments are built, so it is there before the run.
        if (!layout.empty()) args.insert(args.end(), {"--spec", dir.write("layout.txt", layout)});
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--append", source, dest});
        return args;
    };
}

// The table is built at the first call and shared by the tests. Its delimited rows differ at the
// end of a line: a trailing tab adds no field in tab2csv, while a trailing delimiter gives
// misc2csv a last empty one. The two delimiter bytes also occur in lineText, but not next to each
// other in that order.
const std::vector<Method>& methods() {
    // The layouts are sized from the 254 bytes of lineText. For fixed2csv, 127 + 127 covers it,
    // and the N field comes out unquoted. For csv2fixed, 300 - 254 leaves 46 spaces, 260 - 253
    // leaves 7 zeros, and the 510-byte field is cut to 300. For restructure, 260 - 254 puts 6
    // spaces before the right-aligned copy, while the Z field of width 3 is still expected whole.
    static const std::vector<Method> all = {
        {"tab2csv", cat({tabField, "\t", tabField, "\n", tabField, "\t"}),
         cat({"\"", tabField, "\",\"", tabField, "\"\r\n\"", tabField, "\"\r\n"}),
         appending("tab2csv")},
        {"misc2csv", cat({lineText, "\x80\xff", lineText, "\x80\xff"}),
         cat({"\"", lineText, "\",\"", lineText, "\",\"\"\r\n"}),
         appending("misc2csv", {"--delimiter", "\x80\xff"})},
        {"csv2html", commaSource,
         cat({"<TR>\r\n\t<TD>", lineText, "</TD><TD>", bareText, "</TD>\r\n</TR>\r\n",  //
              "<TR>\r\n\t<TD>", joinedText, "</TD><TD>", bareText, "</TD>\r\n</TR>\r\n"}),
         appending("csv2html")},
        {"csv2list", commaSource,
         cat({lineText, "\r\n", bareText, "\r\n\r\n", joinedText, "\r\n", bareText, "\r\n\r\n"}),
         appending("csv2list")},
        {"combine-records", cat({lineText, "\r\n", lineText, "\r", lineText}),
         cat({lineText, ",", lineText, "\r\n", lineText, "\r\n"}),
         appending("combine-records", {"--count", "2"})},
        {"combine-files", allBytesBut(""), allBytesBut("") + "\r\n",
         [](const TempDir&, const std::string& source, const std::string& dest) {
             // There is no DEST argument here: the destination is the work file, so it comes
             // before the source. The copied bytes are followed by a line end.
             return std::vector<std::string>{"combine-files", "--append", "--workfile", dest,
                                             source};
         }},
        {"fixed2csv", lineText,
         cat({"\"", lineText.substr(0, 127), "\",", lineText.substr(127), "\r\n"}),
         appending("fixed2csv", {}, "1,127\r\n128,127,N\r\n")},
        {"csv2fixed", commaSource,
         cat({lineText, std::string(300 - lineText.size(), ' '),
              std::string(260 - bareText.size(), '0'), bareText, "\r\n",  //
              joinedText.substr(0, 300), std::string(260 - bareText.size(), '0'), bareText,
              "\r\n"}),
         appending("csv2fixed", {}, "300,L\r\n260,Z\r\n")},
        {"restructure", lineText, cat({lineText, std::string(6, ' '), lineText, lineText, "\r\n"}),
         appending("restructure", {}, "254,L|1,254\r\n260,R|1,254\r\n3,Z|1,300\r\n")},
        {"reformat", commaSource,
         cat({"\"", lineText, "\",\"", bareText, "\"\r\n\"", joinedText, "\",\"", bareText,
              "\"\r\n"}),
         appending("reformat", {}, "1\t\t\r\n2\t\t\r\n")},
    };
    return all;
}

TEST(HostileInputCli, EveryByteValuePassesThroughUnchanged) {
    for (const Method& m : methods()) {
        TempDir dir;
        const std::string dest = dir.file("out.txt");
        const CliResult r = runCli(m.args(dir, dir.write("in.txt", m.source), dest));
        EXPECT_EQ(r.exitCode, 0) << m.name << ": " << r.err;
        // The only message is the classic note on the quote among the byte values.
        EXPECT_TRUE(r.err.empty() || r.err.starts_with("quillex-cli: note: ")) << r.err;
        const std::string got = readFile(dest);
        EXPECT_EQ(got.size(), m.converted.size()) << m.name;
        EXPECT_TRUE(got == m.converted) << m.name;
    }
}

// The arguments without "--append".
std::vector<std::string> withoutAppend(std::vector<std::string> args) {
    // The list is taken by value, so the caller's arguments keep their option.
    std::erase(args, std::string("--append"));
    return args;
}

TEST(HostileInputCli, ANonEmptyDestinationNeedsAppend) {
    for (const Method& m : methods()) {
        TempDir dir;
        const std::string dest = dir.write("out.txt", "old\r\n");
        const CliResult r = runCli(withoutAppend(m.args(dir, dir.write("in.txt", m.source), dest)));
        EXPECT_EQ(r.exitCode, 2) << m.name;
        EXPECT_NE(r.err.find("Destination file is not empty;"), std::string::npos)
            << m.name << ": " << r.err;
        EXPECT_EQ(readFile(dest), "old\r\n") << m.name;
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// /dev/zero is one line that never ends: under a small address space the reader runs out of
// memory before any record is written, which is input that stopped the run before anything was
// written (2), as a layout that does not fit is.
TEST(HostileInputCli, ALineLongerThanMemoryAllowsWithNothingWrittenExitsTwo) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves more address space";
    for (const Method& m : methods()) {
        if (std::string_view(m.name) == "combine-files") continue;  // streams, holds no line
        TempDir dir;
        const std::string dest = dir.file("out.txt");
        const CliResult r =
            runCliWithMemoryLimit(m.args(dir, "/dev/zero", dest), rlim_t(256) << 20);
        EXPECT_EQ(r.exitCode, 2) << m.name << ": " << r.err;
        EXPECT_NE(r.err.find("Out of memory"), std::string::npos) << m.name << ": " << r.err;
        EXPECT_EQ(readFile(dest), "") << m.name;
    }
}

TEST(HostileInputCli, BlankNamesAreRefusedBeforeAnythingIsOpened) {
    for (const Method& m : methods()) {
        // csv2list has one message for either name; the other methods say which one is blank.
        const bool list = std::string_view(m.name) == "csv2list";
        const std::string noSource = list ? "Please specify Source and Destination files."
                                          : "Please specify the source file.";
        const std::string noDest = list ? "Please specify Source and Destination files."
                                        : "Please specify the destination file.";
        // Each literal is turned into a string of its own, hence the loop variable by value.
        for (const std::string blank : {"", "  "}) {
            TempDir dir;
            const std::string dest = dir.file("out.txt");
            CliResult r = runCli(m.args(dir, blank, dest));
            EXPECT_EQ(r.exitCode, 2) << m.name << " '" << blank << "'";
            EXPECT_EQ(r.err, "quillex-cli: " + noSource + "\n") << m.name;
            // This holds even for the methods that open DEST before SOURCE, so the names must be
            // checked before either is opened.
            EXPECT_FALSE(std::filesystem::exists(dest)) << m.name;  // not even created

            // A blank DEST would be a file of that name in the working folder.
            if (!blank.empty()) std::filesystem::remove(blank);
            r = runCli(m.args(dir, dir.write("in.txt", m.source), blank));
            EXPECT_EQ(r.exitCode, 2) << m.name << " '" << blank << "'";
            EXPECT_EQ(r.err, "quillex-cli: " + noDest + "\n") << m.name;
            // An empty name cannot exist as a file, so only the one made of spaces is looked for.
            // Removing it before the run keeps a leftover from failing this check.
            if (!blank.empty()) {
                EXPECT_FALSE(std::filesystem::exists(blank)) << m.name;
            }
        }
    }
}

// The same file reached through a symbolic link, through "/./" and through "sub/../".
std::vector<std::string> otherSpellings(const TempDir& dir, const std::string& name) {
    // The folder must exist for "sub/../" to resolve. The link can be made only once, so a second
    // call on the same TempDir would throw.
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink(dir.path() / name, dir.path() / "alias.txt");
    return {dir.file("alias.txt"), dir.path().string() + "/./" + name,
            dir.path().string() + "/sub/../" + name};
}

// Tests compare the whole error output with this, so any further message fails them too.
const std::string kSameFile =
    "quillex-cli: Destination and Source files must have different names.\n";

TEST(HostileInputCli, ASourceThatIsAlsoTheDestinationIsRefused) {
    for (const Method& m : methods()) {
        TempDir dir;
        const std::string path = dir.write("data.txt", m.source);
        // The list is made once, before the first pass, so the link is created a single time. All
        // three runs then use the same data file.
        for (const std::string& spelling : otherSpellings(dir, "data.txt")) {
            const CliResult r = runCli(m.args(dir, path, spelling));
            EXPECT_EQ(r.exitCode, 2) << m.name << " " << spelling;
            EXPECT_EQ(r.err, kSameFile) << m.name << " " << spelling;
            EXPECT_TRUE(readFile(path) == m.source) << m.name << " " << spelling;
        }
        // Names that differ in letter case are different files here.
        const CliResult other = runCli(m.args(dir, path, dir.file("DATA.TXT")));
        // This needs a file system that tells letter case apart; elsewhere DATA.TXT would be the
        // source itself.
        EXPECT_EQ(other.exitCode, 0) << m.name << ": " << other.err;
        EXPECT_TRUE(readFile(dir.file("DATA.TXT")) == m.converted) << m.name;
    }
}

// Without a DEST, reformat writes to TEMP.TXT in the QUILLEX_HOME folder, so naming that file as
// SOURCE makes it both ends of the run.
TEST(HostileInputCli, TheReformatWorkFileAsItsOwnSourceIsRefused) {
    TempDir home;
    const std::string work = home.file("TEMP.TXT");
    const std::string layout = home.write("identity.asc", "1\t\t\r\n2\t\t\r\n");
    // A conversion would put quotes around the a as well, so even this identity layout would
    // visibly change the file.
    home.write("TEMP.TXT", "a,\"b\"\r\n");
    for (const bool append : {false, true}) {
        std::vector<std::string> args{"reformat", "--spec", layout,
                                      home.path().string() + "/./TEMP.TXT"};
        if (append) args.insert(args.begin() + 1, "--append");
        // The environment change is confined to this block and covers just the one run.
        const CliResult r = [&] {
            ScopedEnvironment programFolder({{"QUILLEX_HOME", home.path().string()}});
            return runCli(args);
        }();
        EXPECT_EQ(r.exitCode, 2) << append;
        // Without --append the work file would also be refused for not being empty, so this text
        // shows that the same-file check comes first.
        EXPECT_EQ(r.err, kSameFile) << append;
        EXPECT_EQ(readFile(work), "a,\"b\"\r\n") << append;
    }
}

// Runs quillex-cli with standard input read from path and standard output appended to it, as
// "quillex-cli METHOD - - < path >> path" does. A run still going after 20 s, or whose file has
// grown past maxSize, is killed (-1).
int runOnItsOwnStreams(std::vector<std::string> args, const std::string& path,
                       std::uintmax_t maxSize) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_APPEND, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int result = -1;
    if (const pid_t pid = spawnCli(std::move(args), actions); pid > 0) {
        int status = 0;
        bool ended = false;
        const auto endedOrGrown = [&] {
            std::error_code ignored;
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            return ended || std::filesystem::file_size(path, ignored) > maxSize;
        };
        if (!waitUntil(endedOrGrown, std::chrono::seconds(20)) || !ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            status = -1;
        }
        if (status != -1 && WIFEXITED(status)) result = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

TEST(HostileInputCli, StandardInputAndOutputOnTheSameFileAreRefused) {
    // More than the writer's buffer, so a run would write while it still reads.
    std::string tabLines, commaLines;
    // At 5 and 7 bytes a line this makes 500,000 and 700,000 bytes.
    for (int i = 0; i < 100000; ++i) {
        tabLines += "a\tb\r\n";
        commaLines += "a,\"b\"\r\n";
    }
    TempDir dir;
    const std::string layout = dir.write("identity.asc", "1\t\t\r\n2\t\t\r\n");
    // The lines are held by reference, so both strings must outlive the array. In the
    // combine-files row the first "-" is the work file, standard output, and the second is the
    // source.
    struct {
        std::vector<std::string> args;
        const std::string& lines;
    } const cases[] = {
        {{"tab2csv", "--append", "-", "-"}, tabLines},
        {{"reformat", "--append", "--spec", layout, "-", "-"}, commaLines},
        {{"combine-files", "--append", "--workfile", "-", "-"}, tabLines},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("data.txt", c.lines);
        // A run that read back its own output might never reach the end, so growth is capped at
        // twice the source: 1,000,000 bytes for the tab lines. A killed run gives -1, which fails
        // against the expected 2.
        EXPECT_EQ(runOnItsOwnStreams(c.args, path, 2 * c.lines.size()), 2) << c.args[0];
        EXPECT_TRUE(readFile(path) == c.lines) << c.args[0];
    }
}

}  // namespace
}  // namespace quillex::testing
