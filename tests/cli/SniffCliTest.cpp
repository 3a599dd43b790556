// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Checks what sniff reports about a source and that its advice works. The report is compared as
// text, while the layouts it writes are passed to fixed2csv or csv2fixed and the converted records
// compared. Those round trips need their order: sniff must have written the layout before the
// converter can read it.
TEST(SniffCli, PrintsTheGuessAndTheCommandThatConvertsIt) {
    TempDir dir;
    const std::string source = dir.write("people.txt", "Name;Age\r\nJohn Smith;42\r\nMary;37\r\n");
    const CliResult result = runCli({"sniff", source});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "encoding: ASCII\nbyte-order-mark: no\nline-ends: CRLF\nkind: delimited\n"
              "delimiter: ;\nquoting: none\nheader: yes\nfields: 2\nrecords: 3\nmisfits: 0\n"
              "try: quillex-cli misc2csv --delimiter=';' " +
                  source + " " + dir.file("people.csv") + "\n");
    // The delimiter also occurs inside quotes here, in "Paris; France", so the report carries a
    // note and suggests no command.
    const CliResult quoted = runCli({"sniff", "-"}, "a;b\n\"Paris; France\";2\n\"Oslo\";3\n");
    EXPECT_NE(quoted.out.find("\nnote: quoted fields hold the delimiter ';'"), std::string::npos);
    EXPECT_EQ(quoted.out.find("try:"), std::string::npos);
}

TEST(SniffCli, ExitsOneWhenGuessingAndTwoForWhatItCannotRead) {
    TempDir dir;
    // Both ; and | split each line into two fields, so neither is the clear choice: the report is
    // still printed, but with exit code 1.
    const CliResult near = runCli({"sniff", "-"}, "a;b|c\nx;y|z\nu;v|w\n");
    EXPECT_EQ(near.exitCode, 1);
    EXPECT_NE(near.out.find("guessing: delimiter"), std::string::npos);
    EXPECT_EQ(runCli({"sniff", dir.file("missing.txt")}).exitCode, 2);
    EXPECT_EQ(runCli({"sniff", dir.write("empty.txt", "")}).exitCode, 2);
    EXPECT_EQ(runCli({"sniff", "--lines=0", "-"}, "a;b\n").exitCode, 2);
    EXPECT_EQ(runCli({"sniff"}).exitCode, 2);
}

TEST(SniffCli, TheWrittenLayoutGivesFixed2csvTheRecords) {
    TempDir dir;
    const std::string source = dir.write("ledger.txt",
                                         "Name        Qty Date\n"
                                         "John Smith    3 2024-01-03\n"
                                         "Mary Jones   12 2024-01-04\n"
                                         "Al Lee      100 2024-01-05\n"
                                         "Bob Brown     7 2024-01-06\n");
    const std::string layout = dir.file("layout.txt");
    const CliResult sniffed = runCli({"sniff", "--write-layout=" + layout, source});
    EXPECT_EQ(sniffed.exitCode, 0) << sniffed.err;
    // Each column runs up to the start of the next, separating blank included: 1 + 12 = 13 and 13
    // + 4 = 17. The number column becomes the N line of the layout.
    EXPECT_NE(sniffed.out.find("columns: 1,12 text; 13,4 number; 17,10 date\n"), std::string::npos)
        << sniffed.out;
    EXPECT_NE(sniffed.out.find("try: quillex-cli fixed2csv --spec=" + layout), std::string::npos);
    EXPECT_EQ(readFile(layout), "1,12\r\n13,4,N\r\n17,10\r\n");
    const std::string csv = dir.file("ledger.csv");
    ASSERT_EQ(runCli({"fixed2csv", "--spec", layout, source, csv}).exitCode, 0);
    // The heading line is converted like any other record, so Qty is written bare because its
    // column is marked N.
    EXPECT_EQ(readFile(csv),
              "\"Name\",Qty,\"Date\"\r\n\"John Smith\",3,\"2024-01-03\"\r\n"
              "\"Mary Jones\",12,\"2024-01-04\"\r\n\"Al Lee\",100,\"2024-01-05\"\r\n"
              "\"Bob Brown\",7,\"2024-01-06\"\r\n");

    // A layout already there is never overwritten.
    const CliResult again = runCli({"sniff", "--write-layout=" + layout, source});
    EXPECT_EQ(again.exitCode, 2);
    // The refusal comes before any report is printed.
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(readFile(layout), "1,12\r\n13,4,N\r\n17,10\r\n");
}

TEST(SniffCli, TheCommaLayoutGivesCsv2fixedTheLongestValues) {
    TempDir dir;
    const std::string source = dir.write("in.csv", "id,name\n1,Smith\n200,Al\n");
    const std::string layout = dir.file("layout.txt");
    ASSERT_EQ(runCli({"sniff", "--write-layout", layout, source}).exitCode, 0);
    // The widths are those of the longest values, 200 with 3 characters and Smith with 5; the
    // column of numbers is aligned right, the names left.
    EXPECT_EQ(readFile(layout), "3,R\r\n5,L\r\n");
    const std::string fixed = dir.file("out.txt");
    ASSERT_EQ(runCli({"csv2fixed", "--spec", layout, source, fixed}).exitCode, 0);
    // Every line is 3 + 5 = 8 characters wide with no separator, which is why "1" and "Smith"
    // touch.
    EXPECT_EQ(readFile(fixed), " idname \r\n  1Smith\r\n200Al   \r\n");
}

}  // namespace
}  // namespace quillex::testing
