// SPDX-License-Identifier: GPL-3.0-or-later
// The "did you mean" hint: the nearest name within two edits, none for a far or tiny one.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "core/NearestName.h"

namespace quillex::core {
namespace {

// Swapping two neighbours is one edit, as in "tba2csv". A swapped pair is not edited again: "ca"
// to "abc" costs 3, where a swap followed by an insert between the two letters would make it 2.
TEST(NearestName, EditsCountInsertsDeletesChangesAndSwaps) {
    struct Case {
        std::string_view a, b;
        std::size_t edits;
    };
    for (const Case& c : {Case{"tab2csv", "tab2csv", 0}, Case{"tab2cs", "tab2csv", 1},
                          Case{"tab2csvv", "tab2csv", 1}, Case{"tab3csv", "tab2csv", 1},
                          Case{"tba2csv", "tab2csv", 1}, Case{"", "abc", 3},
                          Case{"kitten", "sitting", 3}, Case{"ca", "abc", 3}}) {
        EXPECT_EQ(editDistance(c.a, c.b), c.edits) << c.a << " / " << c.b;
        // The distance must not depend on which name comes first.
        EXPECT_EQ(editDistance(c.b, c.a), c.edits) << c.b << " / " << c.a;
    }
}

TEST(NearestName, SuggestsOnlyANameASlipAway) {
    constexpr std::array<std::string_view, 4> names{"tab2csv", "misc2csv", "csv2fixed",
                                                    "fixed2csv"};
    EXPECT_EQ(nearestName("tab2cs", names), "tab2csv");
    EXPECT_EQ(nearestName("misc2cvs", names), "misc2csv");
    // Two inserts, "e" and "d", which is the furthest a suggestion may be.
    EXPECT_EQ(nearestName("csv2fix", names), "csv2fixed");
    EXPECT_EQ(nearestName("convert", names), "");
    // An empty name is as many edits away as the other name has letters, at least 7 here, so
    // nothing is suggested.
    EXPECT_EQ(nearestName("", names), "");
}

}  // namespace
}  // namespace quillex::core
