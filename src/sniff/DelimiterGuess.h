// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the delimiter of delimited lines: the text, of one or more characters, that splits the
// records into the same number of fields most consistently. A longer delimiter that holds
// every occurrence of a shorter one ("::" of ":") is preferred to it.
#include <string>
#include <string_view>
#include <vector>

namespace quillex::sniff {

struct DelimiterGuess {
    bool found = false;
    std::string delimiter;
    double consistency = 0;  // share of records with the usual number of fields
    std::size_t fields = 0;  // the usual number of fields
    // Occurrences at the same places in nearly every record, digits on both sides of nearly
    // all of them: the slashes of dates, the colons of times, more likely than a delimiter.
    bool aligned = false;
    bool insideValues = false;
    std::string runnerUp;  // a near choice, empty when there is none
};

DelimiterGuess guessDelimiter(const std::vector<std::string_view>& lines);

// The delimiter as misc2csv's --delimiter takes it: "Tab" for the tab character.
std::string delimiterText(std::string_view delimiter);

}  // namespace quillex::sniff
