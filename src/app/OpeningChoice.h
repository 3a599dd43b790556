// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file named on the command line opens in: a layout file in the window that edits it,
// a data file in one of the methods that read its kind, the likeliest first. Decided from the
// name and the first bytes, without Qt, so that it can be tested on plain samples.
#include <string>
#include <string_view>
#include <vector>

namespace quillex::app {

struct OpeningChoice {
    // The window a layout file opens in; empty for a data file.
    std::string layoutWindow;
    // For a data file: the windows of the methods that read it, the likeliest first.
    std::vector<std::string> methodWindows;
};

// name: the file's name (only its extension counts); sample: its first bytes.
OpeningChoice chooseOpening(std::string_view name, std::string_view sample, bool wholeFile);

// True when every non-blank line is a field line of one of the fixed-width layouts
// ("1,10", "11,6,N", "10,L", "10,R|1,10") and there is at least one.
bool looksLikeFixedLayout(std::string_view sample, bool wholeFile);

}  // namespace quillex::app
