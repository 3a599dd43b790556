// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "reformat/AscLayoutFile.h"
#include "support/TempDir.h"

namespace quillex::reformat {
namespace {

TEST(AscLayoutFile, ReadsThreeCellsALine) {
    const std::vector<std::pair<std::string, std::vector<LayoutRow>>> cases = {
        {"5  Smith\t\tUpper Case\r\n", {{"5  Smith", "", "Upper Case"}}},
        {"no tab at all\r\n", {{"no tab at all", "", ""}}},
        {"1\ttext\r\n", {{"1", "text", ""}}},
        {"1\t2\t3\t4\t5\r\n", {{"1", "2", "3"}}},
        {"\t\t\r\n\t\t\r\n", {{}, {}}},
        {"a\t\tb", {{"a", "", "b"}}},  // the last line needs no end
        {"a\rb\nc\r\n", {{"a", "", ""}, {"b", "", ""}, {"c", "", ""}}},
        {"\r\n", {{}}},
        {"", {}},
        {" 1 \t [1] \t Alpha \r\n", {{" 1 ", " [1] ", " Alpha "}}},  // nothing trimmed
    };
    for (const auto& [bytes, rows] : cases) EXPECT_EQ(parseLayout(bytes), rows) << bytes;
}

TEST(AscLayoutFile, WritesEveryRowWithCrLfAndReadsItBack) {
    const std::vector<LayoutRow> rows = {{"2  Smith", "", "Upper Case"}, {"", "[1]-[2]", ""}, {}};
    const std::string bytes = layoutBytes(rows);
    EXPECT_EQ(bytes, "2  Smith\t\tUpper Case\r\n\t[1]-[2]\t\r\n\t\t\r\n");
    EXPECT_EQ(parseLayout(bytes), rows);

    testing::TempDir dir;
    std::vector<LayoutRow> read;
    ASSERT_TRUE(readLayoutFile(dir.write("spec.asc", bytes), read).ok());
    EXPECT_EQ(read, rows);
    EXPECT_EQ(readLayoutFile(dir.file("none.asc"), read).text, "No such file or directory");
}

// Only the lines the grid can hold are read, so a layout of endless empty lines costs nothing.
TEST(AscLayoutFile, ReadsOnlyTheLinesTheGridHolds) {
    testing::TempDir dir;
    std::string bytes = "1\t\tUpper Case\r\n";
    for (int i = 0; i < 1000; ++i) bytes += "\r\n";
    const std::string path = dir.write("long.asc", bytes);
    std::vector<LayoutRow> read;
    bool linesLeft = false;
    ASSERT_TRUE(readLayoutFile(path, read, 3, &linesLeft).ok());
    EXPECT_EQ(read, (std::vector<LayoutRow>{{"1", "", "Upper Case"}, {}, {}}));
    EXPECT_TRUE(linesLeft);
    ASSERT_TRUE(readLayoutFile(path, read, 1001, &linesLeft).ok());
    EXPECT_EQ(read.size(), 1001u);
    EXPECT_FALSE(linesLeft);

    // /dev/zero is one line that never ends: "Out of memory" past the line limit, not a read
    // without end (the limit is lowered for the test).
    core::LineReader zero;
    ASSERT_TRUE(zero.open("/dev/zero").ok());
    zero.setLineLimit(1 << 20);
    EXPECT_EQ(readLayoutLines(zero, read, 20, &linesLeft).text, "Out of memory");
}

TEST(AscLayoutFile, ACellWithALineBreakOrTabStaysOnItsOwnLine) {
    // A sample value that ran over a line end sits in a lineup cell.
    const std::vector<LayoutRow> rows = {{"2  two\r\nlines", "a\tb", ""}, {"3  x", "", "Alpha"}};
    EXPECT_EQ(layoutBytes(rows), "2  two  lines\ta b\t\r\n3  x\t\tAlpha\r\n");
    const std::vector<LayoutRow> back = parseLayout(layoutBytes(rows));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], rows[1]);
}

TEST(AscLayoutFile, SampledRowsAndOpeningALayoutOverThem) {
    std::vector<LayoutRow> grid = sampledLayoutRows({"a", "b, c", "d"});
    ASSERT_EQ(grid.size(), 3 + kSpareRows);
    EXPECT_EQ(grid[1], (LayoutRow{"2  b, c", "", ""}));
    EXPECT_EQ(grid[3], LayoutRow{});
    // A TAB in a value carries the rest of the row into the following cells.
    EXPECT_EQ(sampledRowCells(4, "x\ty"), (std::vector<std::string>{"4", "x", "y", "4  x", "y"}));

    // Rows after the last line keep their sampled lineups; lines beyond the rows are dropped.
    EXPECT_EQ(applyLayout(grid, {{"3", "", "Upper Case"}}), 0u);
    EXPECT_EQ(grid[0], (LayoutRow{"3", "", "Upper Case"}));
    EXPECT_EQ(grid[2], (LayoutRow{"3  d", "", ""}));
    std::vector<LayoutRow> one(1);
    EXPECT_EQ(applyLayout(one, {{"1", "", ""}, {"2", "", ""}, {"3", "", ""}}), 2u);
    EXPECT_EQ(one[0].lineup, "1");
}

}  // namespace
}  // namespace quillex::reformat
