// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// The same source and listings as the window's test.
const std::string kSource = "a,,b\r\n  \"x, y\"  \r\n\r\n,,\r\nq,r";
// A blank line ends each record's group. Empty fields are left out, and a record without any text,
// such as the blank line or ",,", leaves not even a separator. The spaces around the quoted field
// are dropped, but its comma stays.
const std::string kCompressed = "a\r\nb\r\n\r\nx, y\r\n\r\nq\r\nr\r\n\r\n";
// Here the empty field between a and b takes a line of its own, and the blank line and ",,"
// together add three empty lines before q.
const std::string kFull = "a\r\n\r\nb\r\n\r\nx, y\r\n\r\n\r\n\r\n\r\nq\r\nr\r\n\r\n";

TEST(Csv2ListCli, CompressesByDefaultAndListsEmptyFieldsWhenAsked) {
    TempDir dir;
    const std::string source = dir.write("in.txt", kSource);
    EXPECT_EQ(runCli({"csv2list", source, dir.file("a.txt")}).exitCode, 0);
    EXPECT_EQ(readFile(dir.file("a.txt")), kCompressed);
    EXPECT_EQ(runCli({"csv2list", "--no-compress", source, dir.file("b.txt")}).exitCode, 0);
    EXPECT_EQ(readFile(dir.file("b.txt")), kFull);

    // a.txt still holds the listing from the first run, so this run is refused and the next one
    // appends to it.
    const CliResult refused = runCli({"csv2list", source, dir.file("a.txt")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(runCli({"csv2list", "--append", source, dir.file("a.txt")}).exitCode, 0);
    EXPECT_EQ(readFile(dir.file("a.txt")), kCompressed + kCompressed);
}

TEST(Csv2ListCli, StreamsOpensTheDestinationFirstAndReportsFailures) {
    TempDir dir;
    // The open field runs to the end of the input and keeps its line break, so one field takes two
    // lines of the listing.
    EXPECT_EQ(runCli({"csv2list", "-", "-"}, "1,\"open\r\nend").out, "1\r\nopen\r\nend\r\n\r\n");

    // Both names are bad, so the one message given shows which file was tried first.
    const CliResult bothBad =
        runCli({"csv2list", dir.file("none.txt"), dir.file("no/such/dir.txt")});
    EXPECT_EQ(bothBad.exitCode, 2);
    EXPECT_NE(bothBad.err.find("Invalid Destination File."), std::string::npos);
    EXPECT_EQ(bothBad.err.find("Invalid Source File."), std::string::npos);

    const CliResult missing = runCli({"csv2list", dir.file("none.txt"), dir.file("out.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Invalid Source File."), std::string::npos);

    const CliResult full = runCli({"csv2list", dir.write("in.txt", "a,b\n"), "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos);

    // One name too many is a usage error. Compression is the default, and the option that changes
    // it is --no-compress.
    EXPECT_EQ(runCli({"csv2list", "a", "b", "c"}).exitCode, 2);
    EXPECT_EQ(runCli({"csv2list", "--compress", "a", "b"}).exitCode, 2);
    EXPECT_EQ(runCli({"csv2list", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quillex::testing
