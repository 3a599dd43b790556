// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// The same source and rows as the window's test.
const std::string kSource = "a,b\r\n1,\"spread\r\nover\r\nthree\",3\r\nc\r\n";
// Each record gives one TR block with as many cells as it has fields: two, three and one here,
// with no padding to a common width. Line breaks inside the quoted field are copied into the cell
// unchanged.
const std::string kRows =
    "<TR>\r\n\t<TD>a</TD><TD>b</TD>\r\n</TR>\r\n"
    "<TR>\r\n\t<TD>1</TD><TD>spread\r\nover\r\nthree</TD><TD>3</TD>\r\n</TR>\r\n"
    "<TR>\r\n\t<TD>c</TD>\r\n</TR>\r\n";

// The three runs share one DEST and depend on their order: the first fills it, the second is
// refused because it is no longer empty, and the third adds a second copy with nothing between the
// two.
TEST(Csv2HtmlCli, WritesRowsAndAppendsOnlyWhenAsked) {
    TempDir dir;
    const std::string source = dir.write("in.txt", kSource);
    const std::string dest = dir.file("out.txt");
    EXPECT_EQ(runCli({"csv2html", source, dest}).exitCode, 0);
    EXPECT_EQ(readFile(dest), kRows);

    const CliResult refused = runCli({"csv2html", source, dest});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Destination file is not empty;"), std::string::npos);
    EXPECT_EQ(readFile(dest), kRows);

    EXPECT_EQ(runCli({"csv2html", "--append", source, dest}).exitCode, 0);
    EXPECT_EQ(readFile(dest), kRows + kRows);
}

TEST(Csv2HtmlCli, StreamsOpenFieldAtTheEndAndFailures) {
    TempDir dir;
    // A quoted field still open when the input ends is closed there and written as a normal cell,
    // whereas csv2fixed reports the same input as an error.
    EXPECT_EQ(runCli({"csv2html", "-", "-"}, "a\r\n\"open\r\nrest").out,
              "<TR>\r\n\t<TD>a</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>open\r\nrest</TD>\r\n</TR>\r\n");

    const CliResult missing = runCli({"csv2html", dir.file("none.txt"), dir.file("out.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Invalid Source File."), std::string::npos);

    // /dev/full can be opened but refuses every write, so the failure comes after the run has
    // started and gives 1, not the 2 of a file that cannot be opened.
    const CliResult full = runCli({"csv2html", dir.write("in.txt", "a\n"), "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos);

    EXPECT_EQ(runCli({"csv2html", "only-one"}).exitCode, 2);
    EXPECT_EQ(runCli({"csv2html", "--no-compress", "a", "b"}).exitCode, 2);
    const CliResult help = runCli({"csv2html", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("csv2html [OPTIONS] SOURCE DEST"), std::string::npos);
    EXPECT_NE(help.out.find("-a, --append"), std::string::npos);
    EXPECT_NE(help.out.find("--quoting=classic|standard"), std::string::npos);
}

// The same rows as the window's Options > Escape HTML Characters test.
TEST(Csv2HtmlCli, EscapesOnlyWhenAsked) {
    // The quote after 5 is followed by a space, not a comma or line end, so it stays in the field
    // as text. The &amp; already in the source gets no special treatment: escaping turns its
    // ampersand into &amp; again, giving &amp;amp;.
    const std::string source = "<b>&amp;</b>,\"5\" x 7\"\r\n";
    EXPECT_EQ(runCli({"csv2html", "-", "-"}, source).out,
              "<TR>\r\n\t<TD><b>&amp;</b></TD><TD>5\" x 7</TD>\r\n</TR>\r\n");
    EXPECT_EQ(runCli({"csv2html", "--escape-html", "-", "-"}, source).out,
              "<TR>\r\n\t<TD>&lt;b&gt;&amp;amp;&lt;/b&gt;</TD><TD>5&quot; x 7</TD>\r\n</TR>\r\n");
}

}  // namespace
}  // namespace quillex::testing
