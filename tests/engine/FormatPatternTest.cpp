// SPDX-License-Identifier: GPL-3.0-or-later
// Date, number and string patterns, and the reading of values as numbers and dates.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "reformat/DateText.h"
#include "reformat/FormatPattern.h"
#include "reformat/NumberPattern.h"

namespace quillex::reformat {
namespace {

// Runs values through date, number and string patterns and compares the text that comes out. Most
// tests are tables of these cases handed to expectAll, which formats each value with
// formatWithPattern; a value that does not fit its pattern comes back unchanged. Others look one
// level deeper, at the kind a pattern is judged to be, at the two ways of writing a number
// section, at a FormatPattern reused for many values, and at the calendar helpers. Results must
// not depend on the process locale.
struct Case {
    std::string pattern, value, expected;
};

void expectAll(const Case* begin, const Case* end) {
    // EXPECT rather than ASSERT lets the rest of the table run after a mismatch, and the message
    // names the pattern and value, since the line number is the same for every case.
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(formatWithPattern(c->value, c->pattern), c->expected)
            << c->pattern << " / " << c->value;
}

TEST(FormatPattern, CataloguePatterns) {
    // Slashed dates are read month first, so 1/5/2024 is January 5. The same value 12/25/96 gives
    // different text under each pattern because it is parsed to a date first and not rearranged as
    // characters.
    const Case cases[] = {
        {"mm/dd/yy", "12/25/96", "12/25/96"},
        {"mmddyy", "12/25/96", "122596"},
        {"yymmdd", "12/25/96", "961225"},
        {"#0.00", "7", "7.00"},
        {"#0.00", "1234.5", "1234.50"},
        {"#,##0.00", "1234.5", "1,234.50"},
        {"#,##0.00", "0", "0.00"},
        {"mm/dd/yy", "1/5/2024", "01/05/24"},
        {"yymmdd", "1996-12-25", "961225"},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(FormatPattern, DatePatterns) {
    // Two-digit years up to 29 fall in the 2000s and from 30 in the 1900s. Hours follow the
    // 24-hour clock unless the pattern has an AM/PM mark: 12:30 AM gives 00 with \"hh\" but 12
    // with \"h am/pm\". In \"y q w\" the weekday counts from Sunday as 1, so Tuesday, December 31,
    // 1996 gives 3.
    const Case cases[] = {
        {"yyyy-mm-dd", "Dec 25, 1996", "1996-12-25"},
        {"dddd, mmmm d, yyyy", "25 Dec 1996", "Wednesday, December 25, 1996"},
        {"ddd dd-mmm-yy", "1996-12-25", "Wed 25-Dec-96"},
        {"d/m/yyyy", "Wednesday, December 25, 1996", "25/12/1996"},
        {"m-d-yy", "3-7-05", "3-7-05"},
        {"yyyy", "01/02/29", "2029"},
        {"yyyy", "01/02/30", "1930"},
        {"yyyy", "1-Feb-00", "2000"},
        {"mm/dd/yyyy", "2/29/1996", "02/29/1996"},
        {"hh:mm AM/PM", "12/25/96 3:05 PM", "03:05 PM"},
        {"h:nn:ss", "12/25/96 15:05:09", "15:05:09"},
        {"h:mm", "13:07", "13:07"},          // m right after an hour: minutes
        {"mm:ss", "10:07:42", "07:42"},      // m right before seconds: minutes
        {"mm hh", "3/4/96 10:07", "03 10"},  // otherwise the month
        {"h a/p", "12/25/96 8:00 am", "8 a"},
        {"h am/pm", "12:30 AM", "12 am"},
        {"hh", "12:30 AM", "00"},
        {"yyyy-mm-dd hh:nn", "1996-12-25T23:59", "1996-12-25 23:59"},
        {"y q w", "12/31/96", "366 4 3"},  // day of the year, quarter, weekday from Sunday
        {"\"Day \"d\\d", "12/25/96", "Day 25d"},
        {"MM/DD/YY", "12/25/96", "12/25/96"},  // the letters in either case
        // Named formats, as a US-English machine renders them, the name in any letter case.
        {"Long Date", "12/25/96", "Wednesday, December 25, 1996"},
        {"Medium Date", "12/25/96", "25-Dec-96"},
        {"Short Date", "12/25/96", "12/25/1996"},
        {"short date", "1/5/2024", "1/5/2024"},
        {"Long Time", "12/25/96 15:04:05", "3:04:05 PM"},
        {"Medium Time", "15:04:05", "03:04 PM"},
        {"Short Time", "3:04:05 PM", "15:04"},
        {"General Date", "12/25/96", "12/25/1996"},
        {"General Date", "12/25/96 15:04:05", "12/25/1996 3:04:05 PM"},
        {"General Date", "9:30", "9:30:00 AM"},
        {"GENERAL DATE", "1996-12-25T00:00", "12/25/1996"},
        {"Long Date", "abc", "abc"},  // not a date: unchanged
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(FormatPattern, ValuesThatAreNotDatesStayAsTheyAre) {
    // Each value breaks one rule: 1997 is no leap year, month 13 is not retried as a day, a year
    // has no three-digit form, separators may not be mixed, and nothing may follow a complete
    // date, not even a T without a time.
    for (const std::string value :
         {"2/29/1997", "13/01/96", "12/32/96", "abc", "1234", "12/25", "12/25/996", "12/25-96",
          "25:00", "12/25/96 x", "Dex 25 96", "12/25/96T", "1996-12-25 t"})
        EXPECT_EQ(formatWithPattern(value, "yymmdd"), value) << value;
}

TEST(FormatPattern, NumberPatterns) {
    // Sections apply to positive, negative and zero values in that order. Digits are kept as text
    // and not as a double, so a 20-digit value loses nothing. Scaling comes before rounding:
    // 1234567 under \"#,##0,\" becomes 1234.567 and then 1,235. Rounding can also raise the
    // exponent: 9.999 rounds to 10.00 and is written 1.00E+01. With \"E-\" a sign appears only on
    // a negative exponent, hence 1.2e02.
    const Case cases[] = {
        {"#,##0.00", "1234567.891", "1,234,567.89"},
        {"#,##0.00", "-1234.5", "-1,234.50"},
        {"#,##0.00", "1,234.5", "1,234.50"},  // thousands commas in the value
        {"#,##0.00", "  42  ", "42.00"},
        {"#,##0.00", "12345678901234567890.5", "12,345,678,901,234,567,890.50"},  // every digit
        {"#,##0.00;(#,##0.00)", "-1234.5", "(1,234.50)"},
        {"0.00;(0.00);\"zero\"", "0", "zero"},
        {"0.00;(0.00);\"zero\"", "-0.00", "zero"},
        {"0;;\"z\"", "-5", "-5"},  // an empty section falls back on the first
        {"0%", "0.5", "50%"},
        {"0.0%", "0.125", "12.5%"},
        {"0", "2.5", "3"},  // halves round away from zero
        {"0", "-2.5", "-3"},
        {"0.00", "-0.001", "0.00"},  // no sign on a value that rounds to zero
        {"0.00", "9.999", "10.00"},
        {"0.00E+00", "12345", "1.23E+04"},
        {"0.0E-0", "0.000123", "1.2E-4"},
        {"0.0e-00", "123", "1.2e02"},
        {"0.00E+00", "0", "0.00E+00"},
        {"0.00E+00", "9.999", "1.00E+01"},
        {"#,##0,", "1234567", "1,235"},  // a trailing comma divides by a thousand
        {"000", "5", "005"},
        {"00", "1234", "1234"},
        {"000-00-0000", "123456789", "123-45-6789"},
        {"$#,##0.00", "42", "$42.00"},
        {"\\#0", "42", "#42"},
        {"0 \"kg\"", "42", "42 kg"},
        {"#.##", "1.5", "1.5"},
        {"#.##", "0.5", ".5"},
        {".00", "12.5", "12.50"},
        {"0.0", "+7", "7.0"},
        {"0.###", "1.2", "1.2"},
        {"#", "0", ""},
        // Named formats, as a US-English machine renders them, the name in any letter case.
        {"Currency", "1234.5", "$1,234.50"},
        {"Currency", "-1234.5", "($1,234.50)"},
        {"Fixed", "1234.5", "1234.50"},
        {"Standard", "1234.5", "1,234.50"},
        {"Scientific", "1234.5", "1.23E+03"},
        {"Percent", "0.5", "50.00%"},
        {"percent", "-0.125", "-12.50%"},
        {"Yes/No", "0", "No"},
        {"Yes/No", "5", "Yes"},
        {"Yes/No", "-0.5", "Yes"},
        {"True/False", "0", "False"},
        {"TRUE/FALSE", "2", "True"},
        {"On/Off", "0.00", "Off"},
        {"On/Off", "1", "On"},
        {"General Number", "1,234.50", "1234.5"},
        {"General Number", "-007", "-7"},
        {"General Number", "0.0500", "0.05"},
        {"General Number", "-0", "0"},
        {"General Number", "1200", "1200"},
        {"General Number", "12345678901234567890.25", "12345678901234567890.25"},
        {"Fixed", "abc", "abc"},  // not a number: unchanged
        {"Yes/No", "yes", "yes"},
    };
    expectAll(std::begin(cases), std::end(cases));
}

// A section of placeholders only is written by a short path: it gives what the general
// writer gives, rounding, carries, signs, zeros and long values included; the others keep to
// the general writer.
TEST(FormatPattern, PlainNumberSectionsWriteAsTheGeneralWriter) {
    // The plain flag is an expectation of its own: if parseNumber stopped marking these patterns,
    // the loop would skip them and compare nothing.
    struct Case {
        const char* pattern;
        bool plain;
    };
    // Optional digits after the point, a # after a 0, literals, percent signs, trailing commas and
    // exponents all rule out the short path.
    const Case patterns[] = {
        {"#,##0.00", true}, {"#0.00", true},   {"0", true},       {"#", true},   {"000", true},
        {"0,000", true},    {"#.##", false},   {".00", true},     {"0.", true},  {"##0", true},
        {"0#", false},      {"#,##0", true},   {"0.000", true},   {"#,#", true}, {"0%", false},
        {"#,##0,", false},  {"$#,##0", false}, {"0.0E+0", false}, {"", false},   {",0", false},
    };
    // Values such as 999.995 carry through every digit at two decimals and gain one, and -0.004
    // rounds to zero there and must lose its sign.
    const char* const values[] = {
        "0",         "7",        "-7",      "0.004",
        "0.005",     "-0.004",   "7695.03", "1234567.891",
        "999.995",   "-999.995", "99999",   " 12.5 ",
        "1,234.5",   ".5",       "+3",      "12345678901234567890.123456789",
        "0.0000001", "100"};
    for (const Case& c : patterns) {
        pattern::Section section = pattern::parseNumber(c.pattern);
        EXPECT_EQ(section.plain, c.plain) << c.pattern;
        if (!section.plain) continue;
        std::vector<pattern::Section> plain{section};
        // Clearing the flag after the copy above sends the same parsed section to the general
        // writer, so any difference comes from the writing and not from the parsing.
        section.plain = false;
        std::vector<pattern::Section> general{section};
        for (const char* value : values) {
            std::string fast, slow;
            // Both calls must succeed before the texts are compared, as two refusals would leave
            // two equal empty strings.
            ASSERT_TRUE(pattern::applyNumber(plain, value, fast)) << value;
            ASSERT_TRUE(pattern::applyNumber(general, value, slow)) << value;
            EXPECT_EQ(fast, slow) << c.pattern << " on " << value;
        }
    }
}

TEST(FormatPattern, ValuesThatAreNotNumbersStayAsTheyAre) {
    // A comma must be followed by a full group of three digits, so \"1,23\" is refused; so are
    // exponents, currency signs, inner spaces and values with no digits.
    for (const std::string value : {"abc", "12/25/96", "1,23", "1e5", "", "   ", "12 34", "$5"})
        EXPECT_EQ(formatWithPattern(value, "#,##0.00"), value) << value;
}

TEST(FormatPattern, StringPatterns) {
    // Placeholders fill from the right, so missing characters show at the front: a space for @ and
    // nothing for &. A leading ! fills from the left and moves the spaces to the end. Characters
    // beyond the placeholders are kept, and a second section serves empty values.
    const Case cases[] = {
        {">", "abc", "ABC"},         {"<", "ABC", "abc"},      {"@@@-@@@@", "5551234", "555-1234"},
        {"@@@@@", "abc", "  abc"},   {"&&&&&", "abc", "abc"},  {"!@@@@@", "abc", "abc  "},
        {"@@@", "abcdef", "abcdef"}, {"(@@@)", "ab", "( ab)"}, {">@@-@@", "abcd", "AB-CD"},
        {"@;\"none\"", "", "none"},  {"@;\"none\"", "x", "x"}, {"\\@@", "x", "@x"},
    };
    expectAll(std::begin(cases), std::end(cases));
}

TEST(FormatPattern, KindIsJudgedOutsideLiterals) {
    // The quoted \"days\" would otherwise make this a date pattern through its d and y, and the
    // escaped @ below a string pattern. Named formats are recognized by their whole name before
    // any letter is judged.
    EXPECT_EQ(FormatPattern("#,##0.00").kind(), FormatPattern::Kind::Number);
    EXPECT_EQ(FormatPattern("0 \"days\"").kind(), FormatPattern::Kind::Number);
    EXPECT_EQ(FormatPattern("yymmdd").kind(), FormatPattern::Kind::Date);
    EXPECT_EQ(FormatPattern("\\@0").kind(), FormatPattern::Kind::Number);
    EXPECT_EQ(FormatPattern("@@").kind(), FormatPattern::Kind::String);
    EXPECT_EQ(FormatPattern("General Number").kind(), FormatPattern::Kind::Number);
    EXPECT_EQ(FormatPattern("Yes/No").kind(), FormatPattern::Kind::Number);
    EXPECT_EQ(FormatPattern("General Date").kind(), FormatPattern::Kind::Date);
    EXPECT_EQ(FormatPattern("Short Time").kind(), FormatPattern::Kind::Date);
}

TEST(FormatPattern, OnePatternForManyValues) {
    const FormatPattern pattern("#,##0.00");
    std::string out = "old";
    // On success apply replaces the old text instead of adding to it, so a caller can keep one
    // output string for many values.
    EXPECT_TRUE(pattern.apply("1234.5", out));
    EXPECT_EQ(out, "1,234.50");
    EXPECT_TRUE(pattern.apply("2", out));
    EXPECT_EQ(out, "2.00");
    EXPECT_FALSE(pattern.apply("x", out));
    EXPECT_EQ(out, "2.00");  // untouched when the value does not fit
    // 301 digits are far more than a double can hold exactly. The first digit stands alone and the
    // other 300 form 100 groups, each with a comma before it.
    const std::string longValue = std::string("1").append(300, '0');
    EXPECT_TRUE(pattern.apply(longValue, out));
    EXPECT_EQ(out.size(), 300 + 100 + 1 + 3u);  // 301 digits, 100 commas, ".00"
}

TEST(FormatPattern, SameResultsUnderACommaDecimalLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale installed";
    // Under this locale the C library's number functions use a comma as the decimal sign, so code
    // relying on them would misread or miswrite these values.
    EXPECT_EQ(formatWithPattern("1234.5", "#,##0.00"), "1,234.50");
    EXPECT_EQ(formatWithPattern("1,234.5", "0.0"), "1234.5");
    // The locale belongs to the whole process and would otherwise carry over into later tests. The
    // skip above needs no restore, since a failed setlocale changes nothing.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DateText, WeekdaysAndDaysOfTheYear) {
    // Here Sunday is 0, so Wednesday is 3; the w placeholder in a pattern counts one higher.
    EXPECT_EQ(weekday(1996, 12, 25), 3);
    EXPECT_EQ(weekday(1970, 1, 1), 4);
    EXPECT_EQ(weekday(1899, 12, 30), 6);
    EXPECT_EQ(weekday(2000, 2, 29), 2);
    EXPECT_EQ(dayOfYear(2000, 12, 31), 366);
    // In a common year, 31 days of January and 28 of February put March 1 at day 60.
    EXPECT_EQ(dayOfYear(1999, 3, 1), 60);
    DateTimeValue time;
    ASSERT_TRUE(readDateTime("3:05:09 PM", time));  // a time alone: the calendar's zero day
    EXPECT_EQ(time.year, 1899);
    EXPECT_EQ(time.hour, 15);
    EXPECT_EQ(time.second, 9);
}

}  // namespace
}  // namespace quillex::reformat
