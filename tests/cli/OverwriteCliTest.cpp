// SPDX-License-Identifier: GPL-3.0-or-later
// --overwrite: DEST is written beside itself and takes the old file's place, with its mode,
// only when the run succeeds; a failed, interrupted or refused run leaves the old file whole and
// no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/CliRunner.h"
#include "support/RunningCli.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

const std::string kOld = "old content\r\n";

// The names in the folder: a temporary file left behind would show here.
std::size_t entries(const TempDir& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(OverwriteCli, ReplacesANonEmptyDestinationKeepingItsMode) {
    for (const char* flag : {"--overwrite", "-f"}) {
        SCOPED_TRACE(flag);
        TempDir dir;
        const std::string source = dir.write("in.txt", "a\tb\r\n");
        const std::string dest = dir.write("out.txt", kOld);
        chmod(dest.c_str(), 0604);
        const CliResult r = runCli({"tab2csv", flag, source, dest});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readFile(dest), "\"a\",\"b\"\r\n");
        EXPECT_EQ(modeOf(dest), 0604u);
        EXPECT_EQ(entries(dir), 2u);
    }
}

TEST(OverwriteCli, CreatesAMissingDestination) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    EXPECT_EQ(runCli({"csv2list", "-f", "-", dest}, "a,b\r\n").exitCode, 0);
    EXPECT_EQ(readFile(dest), "a\r\nb\r\n\r\n");
}

// Failures after DEST was opened: a source that cannot be opened (the listing opens DEST
// first), a record that stops the run after others were written.
TEST(OverwriteCli, AFailedRunLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string fixtures = QUILLEX_FIXTURES "/fixed/csv2fixed/";
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"csv2list", "-f", dir.file("missing.csv")}, 2},
        {{"csv2fixed", "-f", "--spec", fixtures + "layout.txt",
          dir.write("in.csv", readFile(fixtures + "source.txt") + "1,2,3,4,5,6,7,8,9\r\n")},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const std::string dest = dir.write("out.txt", kOld);
        const std::size_t before = entries(dir);
        std::vector<std::string> args = c.args;
        args.push_back(dest);
        const CliResult r = runCli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(dest + ": not replaced; the old file is left as it was"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(readFile(dest), kOld);
        EXPECT_EQ(entries(dir), before);
    }
}

TEST(OverwriteCli, AnInterruptedRunKeepsTheOldFileNotAPrefix) {
    TempDir dir;
    const std::string dest = dir.write("out.txt", kOld);
    std::string records;
    for (int i = 0; i < 30000; ++i) records += std::to_string(i) + "\tx\r\n";  // past a buffer
    FedCli cli({"tab2csv", "--overwrite", "-", dest});
    ASSERT_TRUE(cli.send(records));
    ASSERT_TRUE(cli.waitsForInput());
    kill(cli.pid, SIGINT);
    EXPECT_EQ(cli.wait(), 130);
    EXPECT_EQ(readFile(dest), kOld);
    EXPECT_EQ(entries(dir), 1u);
}

TEST(OverwriteCli, RefusesALinkAndAppendTogether) {
    TempDir dir;
    const std::string source = dir.write("in.txt", "a\r\n");
    const std::string target = dir.write("target.txt", kOld);
    const std::string link = dir.file("link.txt");
    std::filesystem::create_symlink(target, link);
    const CliResult r = runCli({"tab2csv", "-f", source, link});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "quillex-cli: " + link +
                         ": Invalid Destination File. (--overwrite does not replace a symbolic "
                         "link)\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(target), kOld);
    EXPECT_EQ(entries(dir), 3u);

    const CliResult both = runCli({"tab2csv", "-f", "-a", source, target});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("--append and --overwrite cannot be given together"),
              std::string::npos);
    EXPECT_EQ(readFile(target), kOld);
}

}  // namespace
}  // namespace quillex::testing
