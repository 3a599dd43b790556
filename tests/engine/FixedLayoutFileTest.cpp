// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "convert/fixed/FixedLayoutFile.h"
#include "support/TempDir.h"

namespace quillex::convert {
namespace {

using testing::TempDir;

// Checks how layout specifications are read, first one line at a time and then as whole files, in
// three syntaxes: extraction, layout and restructuring. The line tests pass tables of these cases
// to expectLines, which compares the exact message and, for an accepted line, the resulting row.
// The file tests write small specifications to a temporary folder to check line numbering, empty
// and unreadable files, and the limit on rows. Message wordings differ only slightly between
// failures, so they are compared in full.
struct LineCase {
    const char* line;
    std::string message;  // empty: accepted with the row below
    LayoutRow row;
};

// Width and align keep the values of a fresh row, so expectLines also checks that an extraction
// line leaves them alone.
LayoutRow extraction(std::size_t start, std::size_t length, bool numeric) {
    LayoutRow row;
    row.start = start;
    row.length = length;
    row.numeric = numeric;
    return row;
}
// Start and length default to 0 for the layout syntax, which has no source columns; restructuring
// cases pass both.
LayoutRow output(std::size_t width, Align align, std::size_t start = 0, std::size_t length = 0) {
    LayoutRow row;
    row.width = width;
    row.align = align;
    row.start = start;
    row.length = length;
    return row;
}

void expectLines(LayoutSyntax syntax, const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        LayoutRow row;
        // The 7 is an arbitrary line number that must come back in the messages that name a line.
        // Each case starts from a fresh row, so nothing carries over from the one before.
        EXPECT_EQ(readLayoutLine(c.line, 7, syntax, row), c.message) << '\'' << c.line << '\'';
        // After a refusal the row's contents are not part of the contract, so only the message is
        // compared.
        if (!c.message.empty()) continue;
        EXPECT_EQ(row.start, c.row.start) << c.line;
        EXPECT_EQ(row.length, c.row.length) << c.line;
        EXPECT_EQ(row.numeric, c.row.numeric) << c.line;
        EXPECT_EQ(row.width, c.row.width) << c.line;
        EXPECT_EQ(row.align, c.row.align) << c.line;
    }
}

TEST(FixedLayoutFile, ExtractionLines) {
    const std::string bad = "Incorrect specifications line 7";
    // The very last character alone decides whether a row is numeric, which is why a trailing
    // space after N turns it off. Spaces inside numbers are dropped, so \" 1 1 \" reads as 11, and
    // hex and octal prefixes are accepted: &H0B is 11 and &o10 is 8.
    expectLines(
        LayoutSyntax::Extraction,
        {
            {"1,10", "", extraction(1, 10, false)},
            {"11,6,N", "", extraction(11, 6, true)},  // the number stops at the second comma
            {"11,6N", "", extraction(11, 6, true)},
            {"11,6 n", "", extraction(11, 6, true)},
            {"11,6,C", "", extraction(11, 6, false)},
            {"11,6,N ", "", extraction(11, 6, false)},  // the last character is the space
            {" 1 1 , 6 ", "", extraction(11, 6, false)},
            {"&H0B,&o10", "", extraction(11, 8, false)},
            {"1e1,2.0", "", extraction(10, 2, false)},
            {"11,N", bad, {}},
            {"x,6", bad, {}},
            {"116", bad, {}},
            {"\t", bad, {}},
            {"0,5", bad, {}},
            // Negative and fractional values are refused like a zero.
            {"-3,5", bad, {}},
            {"3,-5", bad, {}},
            {"1.5,5", bad, {}},
            {"3,2.5", bad, {}},
            // Any size that only selects source bytes is accepted; past 2^48 it is held there.
            {"3,99999999999", "", extraction(3, 99999999999, false)},
            {"2147483648,2147483648", "", extraction(2147483648, 2147483648, false)},
            {"1e300,1e20", "", extraction(std::size_t(1) << 48, std::size_t(1) << 48, false)},
        });
}

TEST(FixedLayoutFile, LayoutLines) {
    const std::string noFlag = "A specification line does not have a L/R/Z flag.";
    const std::string blank = "A specification line has a blank value.";
    // The checks run in a fixed order: the comma, then the flag, then the width. So \",X\"
    // complains about the flag and \",L\" about the blank value. Spaces around the flag are
    // ignored but a tab is not, and anything beyond a single letter is refused.
    expectLines(LayoutSyntax::Layout,
                {
                    {"10,L", "", output(10, Align::Left)},
                    {"10,l", "", output(10, Align::Left)},
                    {" 10 , R ", "", output(10, Align::Right)},
                    {" 1 0 ,z", "", output(10, Align::Zero)},
                    {"10,LR", noFlag, {}},
                    {"10,L,5", noFlag, {}},
                    {"10, X", noFlag, {}},
                    {"10,", noFlag, {}},
                    {"10,\tL", noFlag, {}},
                    {",X", noFlag, {}},  // the flag is checked before the width
                    {"0,L", blank, {}},
                    {",L", blank, {}},
                    {"abc,Z", blank, {}},
                    {"-2,L", blank, {}},
                    {"2.5,R", blank, {}},
                    {"1000000,R", "", output(1000000, Align::Right)},
                    {"1000001,R", blank, {}},  // a width filled for every record stays bounded
                    {"10L", "Incorrect specifications line 7", {}},
                    {"\t", "Incorrect specifications line 7", {}},
                });
}

TEST(FixedLayoutFile, RestructuringLines) {
    const std::string noFlag = "A specification line does not have a L/R/Z flag.";
    const std::string blank = "A specification line has a blank value.";
    // The message tells which step failed. Without a bar it is \"specification line\"; an output
    // part without a comma gives \"specifications line\"; a source part without a comma gives
    // \"specifications in line\"; and a bad source number gives \"specification in line\". Only
    // output widths are capped at 1000000, since source positions merely select bytes.
    expectLines(LayoutSyntax::Restructuring,
                {
                    {"10,R|1,10", "", output(10, Align::Right, 1, 10)},
                    {" 5 , z | 3 , 4 ", "", output(5, Align::Zero, 3, 4)},
                    {"10,R", "Incorrect specification line 7", {}},
                    {"\t", "Incorrect specification line 7", {}},
                    {"10R|1,10", "Incorrect specifications line 7", {}},
                    {"10,X|1,5", noFlag, {}},
                    {"0,X|1,5", noFlag, {}},
                    {"0,L|1,5", blank, {}},
                    {"1.5,L|1,5", blank, {}},
                    {"0,L|1", blank, {}},  // the output part is checked first
                    {"10,R|1", "Incorrect specifications in line 7", {}},
                    {"10,R|0,5", "Incorrect specification in line 7", {}},
                    {"10,R|3,x", "Incorrect specification in line 7", {}},
                    {"10,R|-1,5", "Incorrect specification in line 7", {}},
                    {"10,R|2147483648,5", "", output(10, Align::Right, 2147483648, 5)},
                    {"10,R|1,99999999999", "", output(10, Align::Right, 1, 99999999999)},
                    {"1000001,R|1,5", blank, {}},  // output widths keep their limit
                });
}

TEST(FixedLayoutFile, BlankLinesAreSkippedButNumbered) {
    TempDir dir;
    // Each call overwrites the same file, so a reading must be checked before the text of the next
    // one matters.
    const auto read = [&](const std::string& text, LayoutSyntax syntax) {
        return readLayoutFile(dir.write("layout.txt", text), syntax);
    };
    LayoutReading two = read("1,5\r\n\r\n6,3\r\n", LayoutSyntax::Extraction);
    ASSERT_TRUE(two.ok()) << two.message;
    ASSERT_EQ(two.layout.rows.size(), 2u);
    EXPECT_EQ(two.layout.rows[1].start, 6u);

    // A line of spaces counts as blank here, while the line tests above refuse a lone tab.
    EXPECT_EQ(read("1,5\r\n   \r\nfoo\r\n", LayoutSyntax::Extraction).message,
              "Incorrect specifications line 3");
    // Lines end at CR LF, a lone CR or a lone LF.
    EXPECT_EQ(read("1,L\r2,R\n\n3,Z\r\nx", LayoutSyntax::Layout).message,
              "Incorrect specifications line 5");
    EXPECT_EQ(read("5,L|1,5\n\n5,L|6\n", LayoutSyntax::Restructuring).message,
              "Incorrect specifications in line 3");

    // A specification without any field lines is a valid reading with no rows, so callers have to
    // handle an empty layout themselves.
    for (const char* empty : {"", "\r\n  \r\n\r\n"}) {
        const LayoutReading none = read(empty, LayoutSyntax::Layout);
        EXPECT_TRUE(none.ok());
        EXPECT_TRUE(none.layout.rows.empty());
    }
}

TEST(FixedLayoutFile, AFileThatCannotBeReadIsNotValid) {
    TempDir dir;
    // A missing file, an empty path and a folder all give the same message; the system's own
    // reason is not passed on.
    for (const std::string& path : {dir.file("missing.txt"), std::string(), dir.path().string()})
        EXPECT_EQ(readLayoutFile(path, LayoutSyntax::Extraction).message,
                  "Specification File is not valid.")
            << path;
}

TEST(FixedLayoutFile, HoldsAtMost201Rows) {
    TempDir dir;
    // The extra line is well formed in each syntax, so only the row count can cause the refusal.
    // Extraction reports the line number, while the other two answer with their flag message.
    const struct {
        LayoutSyntax syntax;
        const char* line;
        std::string full;  // the message at the 202nd field line, here line 203
    } cases[] = {
        {LayoutSyntax::Extraction, "1,2\r\n", "Incorrect specifications line 203"},
        {LayoutSyntax::Layout, "2,L\r\n", "A specification line does not have a L/R/Z flag."},
        {LayoutSyntax::Restructuring, "2,L|1,2\r\n",
         "A specification line does not have a L/R/Z flag."},
    };
    for (const auto& c : cases) {
        std::string text = "\r\n";  // a blank first line moves every field line down by one
        for (int i = 0; i < 201; ++i) text += c.line;
        const LayoutReading full = readLayoutFile(dir.write("full.txt", text), c.syntax);
        EXPECT_TRUE(full.ok()) << full.message;
        EXPECT_EQ(full.layout.rows.size(), 201u);

        const LayoutReading over = readLayoutFile(dir.write("over.txt", text + c.line), c.syntax);
        EXPECT_EQ(over.message, c.full);
    }
}

}  // namespace
}  // namespace quillex::convert
