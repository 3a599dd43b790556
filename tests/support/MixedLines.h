// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sources that mix every line end (CR LF, lone CR, lone LF), chosen bytes at random places and
// now and then a line longer than a block, and their lines as LineReader splits them: for
// checking that a run taking many lines at a time gives the bytes of one line at a time.
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillex::testing {

inline std::string mixedLines(std::mt19937& random, std::size_t size, std::string_view bytes) {
    std::string text;
    while (text.size() < size) {
        if (random() % 50 == 0) text += "\r\n";
        if (random() % 400 == 0) text += std::string(random() % 40000, 'x');
        text += bytes[random() % bytes.size()];
    }
    return text;
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace quillex::testing
