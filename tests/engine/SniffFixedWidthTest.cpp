// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "convert/fixed/FixedRestructure.h"
#include "sniff/LayoutWriter.h"
#include "sniff/Sniff.h"

namespace quillex::sniff {
namespace {

// Builds fixed-width exports in memory, sniffs them and compares the guessed columns with the
// expected ones as text; the last tests turn results into layouts and run a restructuring layout
// over its own source. The helpers below generate sources whose widths are fixed by padding, so
// the right columns can be worked out by hand. This one writes each column as its start, counted
// from 1, its length, the first letter of its kind and a space, so expected strings end in a space
// too.
std::string columnsOf(const Result& r) {
    std::string text;
    for (const Column& c : r.columns)
        text += std::to_string(c.start) + "," + std::to_string(c.length) +
                valueKindName(c.kind)[0] + " ";
    return text;
}

// Twenty records of an id, a name, an amount and a date; bad (when not empty) replaces the
// sixth, as a malformed line of an export does.
std::string twentyRecords(const std::string& bad = {}) {
    const char* names[] = {"Smith", "Jones", "Lee", "Brown"};
    const char* amounts[] = {"  12.50", "1234.00", "   3.99", " 100.25"};
    std::string text;
    for (int i = 0; i < 20; ++i) {
        const std::string name = names[i % 4];
        // Every id has six digits (100000 to 250461), which keeps the places fixed: id 1-6, name
        // 9-16, amount 17-23, date 26-35. The blanks after a value count to its column, hence the
        // expected 1,8n 9,8t 17,9n 26,10d.
        std::string line = std::to_string(100000 + i * 7919) + "  " + name +
                           std::string(8 - name.size(), ' ') + amounts[i % 4] + "  2024-01-" +
                           std::to_string(10 + i) + "\n";
        // The replacement goes in as it is, so it must bring its own line end.
        text += i == 5 && !bad.empty() ? bad : line;
    }
    return text;
}

// Twenty addresses, two of them long, with spaces inside that line up by chance.
std::string longAddresses() {
    const char* streets[] = {"12 Main St", "4 Oak Avenue", "130 High Street", "7 Elm Rd"};
    std::string text;
    for (int i = 0; i < 20; ++i) {
        // Only these two addresses are longer than 15 characters. At position 16 one has a digit
        // and the other a space, so 19 of the 20 rows are blank there, yet no column may begin
        // after it.
        const std::string address = i == 3   ? "5 Baker St Apt 12"
                                    : i == 7 ? "9 Park Blvd Apt 3A"
                                             : streets[i % 4];
        const std::string amount = std::to_string(10 + i * 37);
        // The padding brings each line to 24 characters. Amounts run from 10 to 713, so the widest
        // starts at 22 and the expected columns are 1,21t 22,3n.
        text += address + std::string(24 - address.size() - amount.size(), ' ') + amount + "\n";
    }
    return text;
}

// A hundred addresses, seven of them long enough to hold a space where every other row has
// ended: that space is no column break.
std::string fewLongAddresses() {
    const char* streets[] = {"12 Main St", "4 Oak Avenue", "130 High St", "7 Elm Rd"};
    std::string text;
    for (int i = 0; i < 100; ++i) {
        // The long form has a space at position 15, and the other addresses end by 12, so all
        // hundred rows are blank there. The amounts, of up to four digits, begin only at 29.
        const std::string address =
            i % 16 == 3 ? "1300 Park Lane Apt " + std::to_string(i % 9) : streets[i % 4];
        const std::string amount = std::to_string(10 + i * 37);
        text += address + std::string(32 - address.size() - amount.size(), ' ') + amount + "\n";
    }
    return text;
}

// Twenty records of a date and a long name (a fifth of each empty) and an amount, with a page
// break line in the place of the sixth that reaches only the first gap.
std::string pageBreakAmongEmptyDates() {
    const char* names[] = {"Peter van den Berg", "Mary Ann Jones-Smith", "Carlos Garcia Lopez",
                           "Ahmed E. Kowalski"};
    std::string text;
    for (int i = 0; i < 20; ++i) {
        // An empty date is still ten blanks wide; a shorter one would move the name and amount out
        // of their columns.
        const std::string date = i % 5 == 2 ? "          " : "2024-01-" + std::to_string(10 + i);
        const std::string name = i % 5 == 3 ? "" : names[i % 4];
        // The amount's field is 35-42, but the longest value, such as 713.50, has six characters
        // and starts at 37. The two blanks before it go to the name: 13,24t 37,6n.
        const std::string amount = std::to_string(10 + i * 37) + ".50";
        text += i == 5 ? "*** page break: continued ***\n"
                       : date + "  " + name + std::string(22 - name.size(), ' ') +
                             std::string(8 - amount.size(), ' ') + amount + "\n";
    }
    return text;
}

// Each real-world hazard of fixed-width exports, with the columns that read it right
// (t text, n number, d date).
TEST(SniffFixedWidth, FindsTheColumnsOfRealExports) {
    const struct {
        const char* hazard;
        std::string source;
        // In the form columnsOf writes. Blanks before right-aligned numbers belong to the column
        // on their left: in the first case the widest number, 130.25, starts at 39, so the address
        // runs from 19 to 38.
        std::string columns;
        // A ruled header counts as two lines, the labels and the rule. The misfits are lines that
        // do not fit the columns; not every damaged line is expected to count as one.
        std::size_t headerLines, misfits;
    } cases[] = {
        {"names and addresses with spaces, right-aligned numbers, dates",
         "John Smith        12 Main St           12.50 2024-01-03\n"
         "Mary Ann Jones    4 Oak Avenue Apt12    3.00 2024-02-13\n"
         "Al Lee            1200 High Street    130.25 2024-03-30\n"
         "Peter van Berg    7 Elm Rd              0.99 2023-12-31\n",
         "1,18t 19,20t 39,7n 46,10d ", 0, 0},
        {"empty cells",
         "A1  Boston      12\n"
         "B2              7\n"
         "C3  Oslo          \n"
         "D4  Leeds     1234\n",
         "1,4t 5,10t 15,4n ", 0, 0},
        {"digits touching letters",
         "   12John Smith  2024-01-03\n"
         " 1234Mary Jones  2024-01-04\n"
         "    7Al Lee      2024-01-05\n"
         "  101Bob Brown   2024-01-06\n",
         "1,5n 6,12t 18,10d ", 0, 0},
        {"a header over right-aligned numbers, ruled off",
         "Name        Qty Date\n"
         "----------- --- ----------\n"
         "John Smith    3 2024-01-03\n"
         "Mary Jones   12 2024-01-04\n"
         "Al Lee      100 2024-01-05\n"
         "Bob Brown     7 2024-01-06\n",
         "1,12t 13,4n 17,10d ", 2, 0},
        {"a ragged last column",
         "0001 Smith    blue widget kit\n"
         "0002 Jones    box\n"
         "0003 Lee      box of spare parts\n"
         "0004 Brown    red\n",
         "1,5n 6,9t 15,18t ", 0, 0},
        {"a rule longer than the last column's values",
         "Code Name\n"
         "---- ----------\n"
         "A1   Smith\n"
         "B2   Jones\n"
         "C3   Lee\n"
         "D4   Brown\n"
         "E5   Smith\n"
         "F6   Jones\n",
         "1,5t 6,10t ", 2, 0},
        {"a page break line across the spaces between columns",
         twentyRecords("*** page break: continued ***\n"), "1,8n 9,8t 17,9n 26,10d ", 0, 1},
        {"a line shifted by a character inside a number",
         twentyRecords("127195  Lee        3#.99  2024-01-15\n"), "1,8n 9,8t 17,9n 26,11d ", 0, 1},
        {"spaces in the tail of a text column lining up", longAddresses(), "1,21t 22,3n ", 0, 0},
        {"a page break line where empty cells leave a column blank", pageBreakAmongEmptyDates(),
         "1,12d 13,24t 37,6n ", 0, 1},
        {"digits touching letters, with one line shifted where they meet",
         [] {
             const char* names[] = {"John Smith", "Mary Jones", "Al Lee", "Bob Brown"};
             std::string text;
             for (int i = 0; i < 20; ++i) {
                 const std::string id = std::to_string(7 + i * 53);
                 // The stray # pushes the sixth name one place to the right. Mary Jones then ends
                 // at 16 instead of 15, which makes the last column 11 long although no name has
                 // more than 10 characters.
                 text += std::string(5 - id.size(), ' ') + id + (i == 5 ? "#" : "") + names[i % 4] +
                         "\n";
             }
             return text;
         }(),
         "1,5n 6,11t ", 0, 1},
        {"a header label over the start of right-aligned numbers",
         [] {
             const char* names[] = {"John Smith", "Mary Jones", "Al Lee", "Bob Brown"};
             std::string text = "Name        Id\n";
             for (int i = 0; i < 20; ++i) {
                 const std::string name = names[i % 4], id = std::to_string(17 + i * 53);
                 // The ids reach four digits (1024) and so fill only 15-18, but the label Id
                 // stands at 13. The column must start under its label: 13,6n, not 15,4n.
                 text += name + std::string(12 - name.size(), ' ') +
                         std::string(6 - id.size(), ' ') + id + "\n";
             }
             return text;
         }(),
         "1,12t 13,6n ", 1, 0},
        {"a line shifted inside right-aligned numbers across a one-space gap",
         [] {
             const char* notes[] = {"blue widget", "kit", "spare box", "red"};
             const char* cities[] = {"New York", "Oslo", "Leeds", "Boston"};
             std::string text;
             for (int i = 0; i < 20; ++i) {
                 // Quantities stay at four digits, 1000 to 7023, and fill 14-17. In the sixth row
                 // 2585 becomes 25#85, which covers the only blank before the city at 18 and moves
                 // Oslo from 19 to 20.
                 const std::string note = notes[i % 4], qty = std::to_string(1000 + i * 317);
                 text += note + std::string(12 - note.size(), ' ') + " " +
                         (i == 5 ? qty.substr(0, 2) + "#" + qty.substr(2) : qty) + " " +
                         cities[i % 4] + "\n";
             }
             return text;
         }(),
         "1,13t 14,5n 19,8t ", 0, 0},
        {"numbers of one length touching names",
         [] {
             const char* names[] = {"Liam der", "Carlos Tanaka", "Eva Lee", "Peter Andersson"};
             std::string text;
             // Nothing separates the two values; only the change from digit to letter after the
             // sixth character marks the break.
             for (int i = 0; i < 20; ++i)
                 text += std::to_string(228213 + i * 7919) + names[i % 4] + "\n";
             return text;
         }(),
         "1,6n 7,15t ", 0, 0},
        {"a space inside the few long values of a text column", fewLongAddresses(), "1,28t 29,4n ",
         0, 0},
        {"one long number reaching into the spaces before its column",
         [] {
             std::string text;
             for (int i = 0; i < 20; ++i) {
                 // The other amounts have at most three digits and fill 13-15. The single 12345
                 // starts at 11, and the column has to take it in whole: 11,5n.
                 const std::string amount = i == 9 ? "12345" : std::to_string(7 + i * 31);
                 text += (i % 2 ? "Smith   " : "Lee     ") + std::string(7 - amount.size(), ' ') +
                         amount + "\n";
             }
             return text;
         }(),
         "1,10t 11,5n ", 0, 0},
        {"a cut line with a stray character in a number",
         twentyRecords("127195  Lee        3.9#9\n"), "1,8n 9,8t 17,9n 26,10d ", 0, 0},
    };
    for (const auto& c : cases) {
        const Sniffed s = sniffBytes(c.source);
        ASSERT_TRUE(s.ok()) << c.hazard;
        EXPECT_EQ(s.result.kind, Kind::FixedWidth) << c.hazard;
        EXPECT_EQ(columnsOf(s.result), c.columns) << c.hazard;
        EXPECT_EQ(s.result.headerLines, c.headerLines) << c.hazard;
        EXPECT_EQ(s.result.misfits, c.misfits) << c.hazard;
    }
}

TEST(SniffFixedWidth, CountsMalformedLinesAndKeepsTheColumns) {
    std::string source;
    // Each record has 29 characters: name 1-11, amount 12-18, a blank, date 20-29. The char cast
    // is needed because 'A' plus an int is an int, which cannot be added to a string.
    for (int i = 0; i < 40; ++i)
        source += std::string("Name") + char('A' + i % 26) + "      " +
                  (i % 2 ? "  12.50" : "1234.00") + " 2024-01-" + std::to_string(10 + i % 18) +
                  "\n";
    // This line is 42 characters long, so the date column is expected to run from 20 to 42, a
    // length of 23.
    source += "*** page break: continued on next page ***\n";
    const Sniffed s = sniffBytes(source);
    EXPECT_EQ(s.result.kind, Kind::FixedWidth);
    // The last column reaches as far as the longest line.
    EXPECT_EQ(columnsOf(s.result), "1,11t 12,8n 20,23d ");
    EXPECT_EQ(s.result.misfits, 1u);
}

TEST(SniffFixedWidth, ACodeOfOneShapeStaysOneColumn) {
    const Sniffed s = sniffBytes("AB1234 Smith\nCD5678 Jones\nEF9012 Lee\nGH3456 Brown\n");
    EXPECT_EQ(columnsOf(s.result), "1,7t 8,5t ");
    // Digits meet letters at the same place in each line here as well, but every code is four
    // digits and two letters, so the change is no column break.
    const Sniffed digitsFirst =
        sniffBytes("1234AB Smith\n5678CD Jones\n9012EF Lee\n3456GH Brown\n");
    EXPECT_EQ(columnsOf(digitsFirst.result), "1,7t 8,5t ");
}

TEST(SniffFixedWidth, FindsTheRecordLengthOfASourceWithoutLineEnds) {
    std::string source;
    // Ten characters of name, four digits and eleven of blank and date make 25 per record, with no
    // separator between records.
    for (int i = 0; i < 30; ++i) source += "Smith     " + std::to_string(1000 + i) + " 2024-01-03";
    const Sniffed s = sniffBytes(source);
    EXPECT_EQ(s.result.lineEnds, LineEnds::None);
    EXPECT_EQ(s.result.recordLength, 25u);
    EXPECT_EQ(s.result.kind, Kind::FixedWidth);
    EXPECT_EQ(columnsOf(s.result), "1,10t 11,5n 16,10d ");
}

TEST(SniffLayoutWriter, WritesBothLayoutKinds) {
    Result fixed;
    fixed.kind = Kind::FixedWidth;
    fixed.columns = {
        {1, 10, ValueKind::Text}, {11, 6, ValueKind::Number}, {17, 10, ValueKind::Date}};
    // Only the number column gets a mark; text and date are both written as start and length
    // alone.
    EXPECT_EQ(layoutText(fixed).bytes, "1,10\r\n11,6,N\r\n17,10\r\n");
    Result delimited;
    delimited.kind = Kind::Delimited;
    delimited.fieldShapes = {{12, ValueKind::Text}, {5, ValueKind::Number}, {0, ValueKind::Text}};
    // A field whose longest value is empty is written with width 1, not 0.
    EXPECT_EQ(layoutText(delimited).bytes, "12,L\r\n5,R\r\n1,L\r\n");
    delimited.fieldShapes.resize(202);
    EXPECT_FALSE(layoutText(delimited).ok());
    Result single;
    EXPECT_FALSE(layoutText(single).ok());
}

// The restructuring layout of a guess is one the restructurer reads, and it writes every column
// where it was and as wide: left-aligned records come out as they went in.
TEST(SniffLayoutWriter, RestructuringLayoutKeepsEveryColumnInPlace) {
    const auto restructured = [](const std::string& source) {
        const LayoutText layout = restructuringLayoutText(sniffBytes(source).result);
        EXPECT_TRUE(layout.ok()) << layout.problem;
        convert::Layout rows;
        // Walks the layout line by line and relies on CRLF after every line, the last included;
        // end + 2 steps over both characters.
        for (std::size_t at = 0; at < layout.bytes.size();) {
            const std::size_t end = layout.bytes.find("\r\n", at);
            convert::LayoutRow row;
            // readLayoutLine returns the problem as text, empty when the line was read, and fills
            // row.
            EXPECT_EQ(convert::readLayoutLine(layout.bytes.substr(at, end - at), 1,
                                              convert::LayoutSyntax::Restructuring, row),
                      "");
            rows.rows.push_back(row);
            at = end + 2;
        }
        EXPECT_GE(rows.rows.size(), 3u);
        const convert::FixedRestructure restructure(rows);
        core::OutBuffer out;
        for (std::size_t at = 0; at < source.size();) {
            const std::size_t end = source.find('\n', at);
            // The record goes in without its line end, which is appended afterwards so that the
            // output can be compared with the source byte for byte.
            restructure(std::string_view(source).substr(at, end - at), out);
            out.append("\n");
            at = end + 1;
        }
        return std::string(out.view());
    };
    const std::string left =
        "Smith     London    2024-01-03\n"
        "Jones     Leeds     2024-02-13\n"
        "Li        York      2024-03-23\n";
    EXPECT_EQ(restructured(left), left);
    // A right-aligned number moves to the left of its column; the columns keep their places.
    const std::string number =
        "Smith      12 2024-01-03\n"
        "Jones     345 2024-02-13\n"
        "Li          6 2024-03-23\n";
    const std::string out = restructured(number);
    // Equal sizes keep the offsets below inside the output; substr throws when it starts past the
    // end.
    ASSERT_EQ(out.size(), number.size());
    for (std::size_t line = 0; line < 3; ++line) {
        EXPECT_EQ(out.substr(line * 25, 10), number.substr(line * 25, 10));
        // A line takes 25 bytes: name at 0-9, number and blank at 10-13, date and line end at
        // 14-24. Bytes 10-13 are left out of the comparison because the number moves within them.
        EXPECT_EQ(out.substr(line * 25 + 14, 11), number.substr(line * 25 + 14, 11));
    }

    Result delimited;
    delimited.kind = Kind::Delimited;
    EXPECT_FALSE(restructuringLayoutText(delimited).ok());
}

}  // namespace
}  // namespace quillex::sniff
