// SPDX-License-Identifier: GPL-3.0-or-later
// Field references in fixed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reformat/MergeFields.h"

namespace quillex::reformat {
namespace {

// Three fields, while the calls below pass a table size of 4: [4] is a valid reference with an
// empty value, and [5] is an error.
const std::vector<std::string> kRecord = {"Smith", "John", "42"};

TEST(MergeFields, ReplacesReferencesByFieldValues) {
    // The number is read from the start of the text between the brackets and rounded: "1.6" gives
    // 2, hence "John", but " 1 . 5 " ends at the space after the 1 and gives "Smith". In "[2[1]"
    // the reference runs to the first "]", and its text "2[1" reads as 2.
    const std::pair<std::string, std::string> cases[] = {
        {"Dear [2] [1],", "Dear John Smith,"},
        {"[1][2]", "SmithJohn"},
        {"[3]% off", "42% off"},
        {"[2", "John2"},  // no "]": the whole text after the "[" is the tail
        {"a[1]b]", "aSmithb]"},
        {"[ 2]", "John"},
        {"[1.6]", "John"},
        // Read where it stands: a space inside ends the number.
        {"[1 2]", "Smith"},
        {"[1  0]", "Smith"},
        {"[ 1 . 5 ]", "Smith"},
        {"[&H2]", "John"},  // the other notations of the decimal reader stay
        {"[4]", ""},        // within the table, beyond this record
        {"x[4]y", "xy"},
        {"[2[1]", "John"},
        {"no references", "no references"},
        {"   ", "   "},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        const MergeResult result = MergeFields(text, kRecord, 4);
        EXPECT_TRUE(result.error.ok()) << text;
        EXPECT_EQ(result.value, expected) << text;
    }
}

TEST(MergeFields, ValuesBroughtInAreNotSearched) {
    const std::vector<std::string> fields = {"[2]x", "y", "[9"};
    // Field 1 brings in "[2]x" and the second reference adds "y". Searching the result again would
    // turn it into "yxy".
    EXPECT_EQ(MergeFields("[1][2]", fields, 3).value, "[2]xy");
    EXPECT_EQ(MergeFields("<[3]>[2]", fields, 3).value, "<[9>y");
}

TEST(MergeFields, ReferenceOutsideTheTableIsOutOfRange) {
    // Text without a number fails just as 0 does, as references count from 1. In the last case the
    // valid [1] does not save the result: one bad reference fails the whole text.
    for (const std::string text : {"[0]", "[]", "[USD]", "[-1]", "[5]", "ok [1] then [5]"}) {
        const MergeResult result = MergeFields(text, kRecord, 4);
        EXPECT_EQ(result.error.kind, core::ErrorKind::SubscriptOutOfRange) << text;
        EXPECT_EQ(result.error.text, "Subscript out of range") << text;
    }
}

TEST(MergeText, RowValueFromTheFixedText) {
    const std::vector<std::string_view> fields = {"Smith", "John"};
    // The callback counts from 0, so [2] asks for k = 1. Past the two fields it returns an empty
    // view, which makes [3] empty instead of reading beyond the vector.
    const auto field = [&](std::size_t k) {
        return k < fields.size() ? fields[k] : std::string_view();
    };
    // Both are shared by all the calls, so each call has to replace what the one before left in
    // them.
    std::string out;
    std::string_view value;
    const std::pair<std::string, std::string> cases[] = {
        {"", "lined up"},
        {"   ", "lined up"},  // spaces only: the lined-up value stays
        {" a ", " a "},       // spaces kept
        {"Dear [2] [1],", "Dear John Smith,"},
        {"[3]", ""},
    };
    for (const auto& [text, expected] : cases) {
        const MergeText merge(text);
        EXPECT_TRUE(merge.value("lined up", field, 3, out, value).ok()) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // The table size is 3 here, so [4] is refused rather than taken as an empty field.
    EXPECT_EQ(MergeText("[4]").value("x", field, 3, out, value).kind,
              core::ErrorKind::SubscriptOutOfRange);
}

}  // namespace
}  // namespace quillex::reformat
