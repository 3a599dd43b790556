// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/StringPattern.h"

#include "core/ColumnUnit.h"
#include "core/Text.h"

namespace quillex::reformat::pattern {

Section parseString(std::string_view p) {
    Section s;
    parseSection(s, p, [&](std::size_t i) {
        const char c = p[i];
        if (c == '@' || c == '&') {
            s.tokens.push_back({c == '@' ? TokenType::At : TokenType::Amp});
            ++s.placeholders;
        } else if (c == '<' || c == '>') {
            s.casing = c;
        } else if (c == '!') {
            s.fillLeft = true;
        } else {
            addLiteral(s, p.substr(i, 1));
        }
        return std::size_t(1);
    });
    return s;
}

bool applyString(const std::vector<Section>& sections, std::string_view value, std::string& out,
                 bool characters) {
    const Section& s = value.empty() && sections.size() >= 2 ? sections[1] : sections[0];
    out.clear();
    // Where each character of the value starts, when one takes more than a byte.
    std::vector<std::size_t> starts;
    if (characters && !core::isAscii(value)) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (core::startsCharacter(value[i]) || i == 0) starts.push_back(i);
        starts.push_back(value.size());
    }
    const auto offset = [&](std::size_t index) { return starts.empty() ? index : starts[index]; };
    const std::size_t length = starts.empty() ? value.size() : starts.size() - 1;
    const std::size_t places = std::size_t(s.placeholders);
    const auto put = [&](char c) {
        out.push_back(s.casing == '>'   ? core::toUpperAscii(c)
                      : s.casing == '<' ? core::toLowerAscii(c)
                                        : c);
    };
    const auto putAll = [&](std::string_view text) {
        for (char c : text) put(c);
    };
    std::size_t place = 0;
    for (const Token& t : s.tokens) {
        if (t.type == TokenType::Literal) {
            out.append(s.text, t.begin, t.length);
            continue;
        }
        // Which character of the value this place shows, if any.
        long index;
        if (s.fillLeft) {
            index = long(place);
        } else {
            index = long(length) - long(places) + long(place);
            if (place == 0 && index > 0) putAll(value.substr(0, offset(std::size_t(index))));
        }
        if (index >= 0 && index < long(length))
            putAll(value.substr(offset(std::size_t(index)),
                                offset(std::size_t(index) + 1) - offset(std::size_t(index))));
        else if (t.type == TokenType::At)
            out.push_back(' ');
        ++place;
        if (s.fillLeft && place == places && length > places) putAll(value.substr(offset(places)));
    }
    if (places == 0) putAll(value);
    return true;
}

}  // namespace quillex::reformat::pattern
