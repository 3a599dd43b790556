// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/PatternSection.h"

#include "core/Text.h"

namespace quillex::reformat::pattern {

// at must not lie past the end of text: the unsigned subtraction would wrap and let substr throw.
bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view word) {
    return text.size() - at >= word.size() &&
           core::equalsIgnoreCaseAscii(text.substr(at, word.size()), word);
}

std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A backslash inside quotes is plain text, as parseSection reads it, so the second quote
        // in "a\";b closes the quoted part and the ; splits.
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\')
            ++i;
        else if (c == ';') {
            parts.push_back(pattern.substr(from, i - from));
            from = i + 1;
        }
    }
    // The rest is added even when empty: "0;" gives "0" and "", and an empty pattern gives one
    // empty section.
    parts.push_back(pattern.substr(from));
    return parts;
}

void addLiteral(Section& s, std::string_view text) {
    if (text.empty()) return;
    // Tokens hold offsets into s.text, so they are set before the append moves its end: "ab" then
    // "c" leaves one literal of length 3.
    if (!s.tokens.empty() && s.tokens.back().type == TokenType::Literal &&
        s.tokens.back().begin + s.tokens.back().length == s.text.size()) {
        s.tokens.back().length += text.size();
    } else {
        s.tokens.push_back({TokenType::Literal, 0, s.text.size(), text.size()});
    }
    s.text.append(text);
}

}  // namespace quillex::reformat::pattern
