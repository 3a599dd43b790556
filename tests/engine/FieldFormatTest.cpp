// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting a field value by its format text, masks, space squeezing and the output form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reformat/FieldFormat.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {
namespace {

// Checks how one field value and a format text become a new value, and how that value is then
// written into a comma-delimited record. Tables of rows go through the one-shot calls
// FormatFieldValue and ApplyMask, while other tests build a CompiledFormat once and apply it to
// several values with a scratch string the caller supplies. A bad count comes back as an error, a
// bad mask position as a message with no error. The last tests cover number recognition, on which
// the choice between a bare and a quoted field rests.
struct Case {
    // Rows are filled by position and all three members are strings, so a row with format and
    // value swapped still compiles.
    std::string format, value, expected;
};

TEST(FieldFormat, EachFormatTextWithItsExactTest) {
    // The first row's literals are split after \xe9 because a hex escape takes every hex digit
    // that follows, and the "f" would be read as part of it. Bytes above ASCII keep their value in
    // both case conversions.
    const Case cases[] = {
        {"Upper Case",
         "abc d\xe9"
         "f 1z",
         "ABC D\xe9"
         "F 1Z"},
        {"Lower Case", "ABC x\xc9Y", "abc x\xc9y"},
        {"Proper Case", "", ""},
        {"Proper Case", "x", "X"},
        {"Proper Case", "a.b", "A.B"},
        {"Proper Case", "JOHN SMITH", "JOHN SMITH"},
        {"Proper Case", "john o'neil-smith", "John O'Neil-Smith"},
        {"Proper Case", "mary ann", "Mary Ann"},
        {"Proper Case", "2nd:x 1a", "2nd:x 1a"},  // after a digit or a colon: no capital
        {"Proper Case", "a\tb/c", "A\tB/C"},
        {"Left Trim", "  a  ", "a  "},
        {"Right Trim", "  a  ", "  a"},
        {"All Trim", "  a   b  c ", "a b c"},
        {"All Trim", " a\t\tb ", "a\t\tb"},  // only spaces count
        {"All Trim", "   ", ""},
        {"Numeric", " x ", " x "},
        {"Alpha", " x ", " x "},
        {"Blank", "abc", ""},
        {"Truncate=5", "ABCDEFGH", "ABCDE"},
        {"Truncate=5", "ABC", "ABC"},
        {"Truncate:5", "ABCDEFGH", "ABCDE"},  // the ninth character is skipped, whatever it is
        {"Truncate=0", "ABC", ""},
        {"Truncate= 3 ", "ABCDEFGH", "ABC"},
        {"Truncate=2.5", "ABCDEFGH", "AB"},  // a half rounds to even
        {"Truncate=3.5", "ABCDEFGH", "ABCD"},
        {"Truncate=-0.4", "ABC", ""},
        {"Truncate=99999999999999999999999", "ABC", "ABC"},
        {"MASK=[2][1]", "ab", "ba"},
        {"Mask=[2][1]", "ab", "ba"},  // the prefix in any letter case
        {"mask=[2][1]", "ab", "ba"},
        {"#,##0.00", "1234.5", "1,234.50"},
        {"#,##0.00", "abc", "abc"},
        {"Currency", "1234.5", "$1,234.50"},  // a named format
        {"long date", "12/25/96", "Wednesday, December 25, 1996"},
        {"", " any ", " any "},
        // Not the catalogue entries: the tests are exact, so these are patterns, and "abc" reads
        // as neither a number nor a date.
        {"upper case", "abc", "abc"},
        {"Upper Case ", "abc", "abc"},
        {"MASK =[1]", "abc", "abc"},
        {"truncate=1", "abc", "abc"},
    };
    for (const Case& c : cases) {
        const FormatResult result = FormatFieldValue(c.value, c.format);
        // A value the pattern cannot read, such as "abc" under "#,##0.00", comes back unchanged
        // and must not raise an error or a message either.
        EXPECT_EQ(result.value, c.expected) << c.format << " / " << c.value;
        EXPECT_TRUE(result.error.ok()) << c.format;
        EXPECT_EQ(result.message, "") << c.format;
    }
}

TEST(FieldFormat, CompiledFormatKeepsNoStateBetweenValues) {
    // Literal text is copied even when its positions lie past the end of the value: "abcde" has
    // nothing at 6, 7 and 8, so only the "-" follows "de".
    const CompiledFormat mask("MASK=([1][2][3]) [4][5][6]-[7][8]");
    EXPECT_EQ(mask.kind(), FormatKind::Mask);
    std::string scratch;
    EXPECT_EQ(mask.apply("abcdefgh", scratch).value, "(abc) def-gh");
    EXPECT_EQ(mask.apply("abcde", scratch).value, "(abc) de-");
    EXPECT_EQ(mask.apply("", scratch).value, "() -");

    // Trims and cuts hand back part of the value itself: nothing is copied.
    const std::string value = "  abcdef  ";
    // The CompiledFormat is a temporary that is gone after this statement, so the view may only be
    // used later because it points into value, which outlives it. Two leading spaces are dropped,
    // hence the offset of 2 checked below.
    std::string_view trimmed = CompiledFormat("All Trim").apply(value, scratch).value;
    EXPECT_EQ(trimmed, "abcdef");
    EXPECT_EQ(trimmed.data(), value.data() + 2);
    EXPECT_EQ(CompiledFormat("Truncate=4").apply(value, scratch).value.data(), value.data());
}

TEST(FieldFormat, CompiledFormatsSurviveBeingMoved) {
    // A run keeps one per row in a vector; short format texts live inside the string object.
    std::vector<CompiledFormat> formats;
    for (const char* text : {"MASK=[2]-[1]", "MASK=x[9", "#0.00", "yymmdd", "Truncate=2", ""})
        formats.emplace_back(text);
    std::vector<CompiledFormat> moved = std::move(formats);
    // Moving a vector hands over its storage and leaves the elements where they are. Inserting at
    // the front is what makes each CompiledFormat move, so a view kept into its own short text
    // would go stale here.
    moved.emplace(moved.begin(), "Upper Case");
    std::string scratch;
    // One result per format, counted after the insertion, so index 0 is "Upper Case". "MASK=x[9"
    // has no closing bracket and gives its text; "ab" is neither number nor date, so "#0.00" and
    // "yymmdd" return it as it is.
    const char* expected[] = {"AB", "b-a", "x[9", "ab", "ab", "ab", "ab"};
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved[i].apply("ab", scratch).value, expected[i]) << moved[i].text();
    // "ab" only passes through the two patterns, so they are tried again with values they can
    // read.
    EXPECT_EQ(moved[3].apply("12.5", scratch).value, "12.50");
    EXPECT_EQ(moved[4].apply("12/25/96", scratch).value, "961225");
}

TEST(FieldFormat, TruncateWithoutAUsableCountEndsTheRun) {
    // Whatever follows the ninth character must be a number as a whole: "12 chars" is not cut down
    // to 12, and "Truncated" leaves no count at all. A number that is still negative after
    // rounding is the other kind of error, whereas -0.4 rounds to 0 and is accepted in the table
    // further up.
    const std::pair<std::string, core::ErrorKind> cases[] = {
        {"Truncate", core::ErrorKind::TypeMismatch},
        {"Truncate=", core::ErrorKind::TypeMismatch},
        {"Truncated", core::ErrorKind::TypeMismatch},
        {"Truncate=abc", core::ErrorKind::TypeMismatch},
        {"Truncate=12 chars", core::ErrorKind::TypeMismatch},
        {"Truncate=-1", core::ErrorKind::InvalidCall},
        {"Truncate=-2.5", core::ErrorKind::InvalidCall},
    };
    for (const auto& [format, kind] : cases) {
        const FormatResult result = FormatFieldValue("ABCDEF", format);
        EXPECT_EQ(result.error.kind, kind) << format;
        EXPECT_EQ(result.value, "") << format;
    }
    EXPECT_EQ(FormatFieldValue("A", "Truncate").error.text, "Type mismatch");
    EXPECT_EQ(FormatFieldValue("A", "Truncate=-1").error.text,
              "Invalid procedure call or argument");
}

TEST(FieldFormat, MaskTakesCharactersByPosition) {
    // Each bracket pair holds one 1-based position, so "[12]" is the twelfth character, "l", and
    // not the first and second. Reading stops at the first character that cannot continue the
    // number: "[2e1]" is 2. The pair closes at the first "]", which leaves the second one in
    // "[1]]" as text. 32767 is accepted and merely lies past the end of the value.
    const Case cases[] = {
        {"MASK=([1][2][3]) [4][5][6]-[7][8]", "abcdefgh", "(abc) def-gh"},
        {"MASK=([1][2][3]) [4][5][6]-[7][8]", "abcde", "(abc) de-"},
        {"MASK=N/A", "anything", "N/A"},
        {"MASK=", "abc", ""},
        {"MASK=[3][2][1]", "abc", "cba"},
        {"MASK=[3][2][1]", "ab", "ba"},
        {"MASK=[12]", "abcdefghijklm", "l"},
        {"MASK=[1.6]", "abc", "b"},  // rounded to the nearest position
        {"MASK=[2.]", "abc", "b"},
        // The digits at the start: a space ends the number.
        {"MASK=[1 2]", "abc", "a"},
        {"MASK=[1  0]", "abc", "a"},
        {"MASK=[2e1]", "abc", "b"},
        {"MASK=[1]]", "abc", "a]"},
        {"MASK=[32767]", "abc", ""},
        // A "[" without a "]" after it ends the mask: the rest is text.
        {"MASK=ab[3", "xyz", "ab[3"},
        {"MASK=[1]-[2", "xyz", "x-[2"},
        {"MASK=[", "xyz", "["},
    };
    for (const Case& c : cases) {
        const MaskResult result = ApplyMask(c.value, c.format);
        EXPECT_EQ(result.value, c.expected) << c.format << " / " << c.value;
        EXPECT_EQ(result.message, "") << c.format;
    }
}

TEST(FieldFormat, InvalidMaskPositionEmptiesTheValueWithAMessage) {
    // One bad position discards the whole result: "MASK=[1]ok[0]" gives an empty value, not "aok".
    // 32768 is just above the largest position accepted.
    for (const std::string format :
         {"MASK=[]", "MASK=[0]", "MASK=[-1]", "MASK=[x]", "MASK=[32768]", "MASK=[1]ok[0]",
          // A position is digits: no leading space, sign or other notation.
          "MASK=[&H2]", "MASK=[ 2]", "MASK=[+2]", "MASK=[.5]", "MASK=[ 1 . 5 ]"}) {
        const MaskResult mask = ApplyMask("abc", format);
        EXPECT_EQ(mask.value, "") << format;
        EXPECT_EQ(mask.message, "Error in abc") << format;
        const FormatResult formatted = FormatFieldValue("abc", format);
        EXPECT_EQ(formatted.value, "") << format;
        EXPECT_EQ(formatted.message, "Error in abc") << format;
        EXPECT_TRUE(formatted.error.ok()) << format;  // the run goes on
    }
}

TEST(FieldFormat, SqueezeSpaces) {
    // A tab is not a space but does separate runs of them: in "a \t  b" the single space before
    // the tab stays and the two after it become one.
    const std::pair<std::string, std::string> cases[] = {
        {"  a   b  c ", "a b c"}, {"", ""},          {"    ", ""}, {"a", "a"},
        {"a \t  b", "a \t b"},    {" x  y ", "x y"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(SqueezeSpaces(text), expected) << text;
}

TEST(FieldFormat, NumericTest) {
    // Empty text counts as a number, though spaces alone do not. Commas are optional, but where
    // present they must split the whole part into groups of three, as in "12,345,678.9".
    for (const std::string text :
         {"", "0", "+1", "-1.5", ".5", "5.", " 12 ", "1,234", "12,345,678.9", "007", "-0"})
        EXPECT_TRUE(isNumberText(text)) << text;
    // "12,3456" and "1,23" fail on group size, and "1.5,000" on a comma after the point. Spaces
    // may surround a number, but a tab may not.
    for (const std::string text :
         {"   ", "1,23", ",123", "1,,234", "123,", "1.2.3", "1e5", "$5", "-", ".", "1 2", "12,3456",
          "1.234,5", "0x1F", "\t1", "--1", "1.5,000"})
        EXPECT_FALSE(isNumberText(text)) << text;
}

// The quick tests of a bare number (no comma) answer as the general one, on values that stop
// their shortcuts at every kind of character; the padded one reads its value from a longer text.
TEST(FieldFormat, BareNumberTestsAgree) {
    for (const std::string text : {"",
                                   "0",
                                   "42",
                                   "7695.03",
                                   "7.",
                                   ".5",
                                   "+1",
                                   "-1.5",
                                   " 12 ",
                                   "12 ",
                                   "12 3",
                                   "1,234",
                                   "7,695.03",
                                   "1969-03-13",
                                   "03/13/1969",
                                   "1-",
                                   "1+",
                                   "1.2.3",
                                   "1.5 ",
                                   "1.5x",
                                   "x1",
                                   ",1",
                                   "   ",
                                   "-",
                                   ".",
                                   "\xB9",
                                   "1234567890123456",
                                   "12345678901234567",
                                   "1234567890123456.5",
                                   "0000000000000000,0"}) {
        // The general test accepts well-grouped commas and the bare one does not, so "1,234" is a
        // number yet expected to be false here.
        const bool expected = isNumberText(text) && text.find(',') == std::string::npos;
        EXPECT_EQ(isBareNumberSlow(text), expected) << text;
        EXPECT_EQ(isBareNumberText(text), expected) << text;
        // The digits after the view would change the answer if they were taken as part of the
        // value: "-" would read as a negative number. The substring is taken from a string_view
        // because std::string::substr would copy the value and lose those following bytes.
        const std::string padded = text + std::string(16, '5');
        EXPECT_EQ(isBareNumberPadded(std::string_view(padded).substr(0, text.size())), expected)
            << text;
    }
}

TEST(FieldFormat, OutputFormBareOrQuoted) {
    struct Form {
        std::string value;
        FormatKind designation;
        bool unquoted;
        std::string written;
    };
    // The Alpha designation quotes even a number marked unquoted. Otherwise the unquoted mark or a
    // Numeric designation writes an empty value or a comma-free number bare. Each result ends with
    // its own comma, and quotes inside a value are not doubled.
    const Form cases[] = {
        {"42", FormatKind::Alpha, true, "\"42\","},
        {"42", FormatKind::None, true, "42,"},
        {" 4.5 ", FormatKind::None, true, " 4.5 ,"},
        {"-3", FormatKind::UpperCase, true, "-3,"},
        {"abc", FormatKind::None, true, "\"abc\","},
        {"", FormatKind::None, true, ","},  // an empty unquoted field stays empty and bare
        {"", FormatKind::None, false, "\"\","},
        {"1,234.50", FormatKind::None, true, "\"1,234.50\","},  // bare it would split in two
        {"1e5", FormatKind::None, true, "\"1e5\","},
        {"42", FormatKind::None, false, "\"42\","},
        {"42", FormatKind::Numeric, false, "42,"},
        {"", FormatKind::Numeric, false, ","},
        {"1,234", FormatKind::Numeric, false, "\"1,234\","},
        {"x", FormatKind::Numeric, true, "\"x\","},  // the unquoted mark is tested first
        {"say \"hi\"", FormatKind::None, false, "\"say \"hi\"\","},
    };
    for (const Form& c : cases) {
        core::OutBuffer out;
        out.append("kept,");
        EXPECT_TRUE(appendOutputField(out, c.value, c.designation, c.unquoted)) << c.value;
        EXPECT_EQ(out.view(), "kept," + c.written) << c.value;
        // The std::string overload must append the same bytes as the OutBuffer one and likewise
        // keep what is already there.
        std::string text = "kept,";
        EXPECT_TRUE(appendOutputField(text, c.value, c.designation, c.unquoted)) << c.value;
        EXPECT_EQ(text, "kept," + c.written) << c.value;
    }
}

TEST(FieldFormat, NonNumericValueInANumericRowIsRefused) {
    // A lone space is refused although an empty value passes in a Numeric row, which matches the
    // number test above.
    for (const std::string value : {"x", "12a", " ", "1,23"}) {
        core::OutBuffer out;
        out.append("a,");
        EXPECT_FALSE(appendOutputField(out, value, FormatKind::Numeric, false)) << value;
        EXPECT_EQ(out.view(), "a,") << value;  // nothing of the field is written
    }
    EXPECT_EQ(nonNumericMessage("12a"), "Non-numeric field in numeric designated field (12a)");
}

TEST(FieldFormat, FormattedNumbersWithThousandsAreQuotedEvenFromUnquotedFields) {
    const CompiledFormat format("#,##0.00");
    std::string scratch;
    core::OutBuffer record;
    // Each value is appended before the next apply reuses scratch. 1234.5 gains a comma from the
    // pattern and so needs quotes, 12.5 becomes 12.50 and stays bare, and "x" comes through
    // unformatted and is quoted as text.
    for (const std::string value : {"1234.5", "12.5", "x"})
        appendOutputField(record, format.apply(value, scratch).value, format.kind(), true);
    EXPECT_EQ(record.view(), "\"1,234.50\",12.50,\"x\",");
}

}  // namespace
}  // namespace quillex::reformat
