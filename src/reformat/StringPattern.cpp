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
            // A later < or > replaces an earlier one, and the casing covers the whole value
            // wherever the sign stands.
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

namespace {

// The section for value: the second, when there is one, for an empty value.
const Section& sectionFor(const std::vector<Section>& sections, std::string_view value) {
    return value.empty() && sections.size() >= 2 ? sections[1] : sections[0];
}

// The value's text in the section's case ('>' upper, '<' lower, 0 as it is).
template <char Casing, class Out>
void putCased(Out& out, std::string_view text) {
    if constexpr (Casing == 0) {
        out.append(text);
    } else {
        for (const char c : text)
            out.push_back(Casing == '>' ? core::toUpperAscii(c) : core::toLowerAscii(c));
    }
}

// The value through the section, at out: a std::string or a RoomWriter. starts holds where
// each character of the value starts, and its end, when a place takes a character of more than
// a byte; empty when places take bytes.
template <char Casing, class Out>
void writeSection(const Section& s, std::string_view value, const std::vector<std::size_t>& starts,
                  Out& out) {
    const auto offset = [&](std::size_t index) { return starts.empty() ? index : starts[index]; };
    const std::size_t length = starts.empty() ? value.size() : starts.size() - 1;
    const std::size_t places = std::size_t(s.placeholders);
    const auto put = [&](std::string_view text) { putCased<Casing>(out, text); };
    std::size_t place = 0;
    for (const Token& t : s.tokens) {
        if (t.type == TokenType::Literal) {
            out.append(std::string_view(s.text.data() + t.begin, t.length));
            continue;
        }
        // Which character of the value this place shows, if any.
        long index;
        if (s.fillLeft) {
            index = long(place);
        } else {
            index = long(length) - long(places) + long(place);
            if (place == 0 && index > 0) put(value.substr(0, offset(std::size_t(index))));
        }
        if (index >= 0 && index < long(length)) {
            const std::size_t from = offset(std::size_t(index));
            put(value.substr(from, offset(std::size_t(index) + 1) - from));
        } else if (t.type == TokenType::At) {
            out.push_back(' ');
        }
        ++place;
        if (s.fillLeft && place == places && length > places) put(value.substr(offset(places)));
    }
    if (places == 0) put(value);
}

template <char Casing>
char cased(char c) {
    if constexpr (Casing == '>') return core::toUpperAscii(c);
    if constexpr (Casing == '<') return core::toLowerAscii(c);
    return c;
}

// writeSection where each place takes a byte: one store per place, no offsets to look up.
template <char Casing, class Out>
void writeBytes(const Section& s, std::string_view value, Out& out) {
    const std::size_t length = value.size();
    const std::size_t places = std::size_t(s.placeholders);
    // The value's byte the first place shows; the bytes before it go before that place.
    const std::size_t first = s.fillLeft || length <= places ? 0 : length - places;
    long index = s.fillLeft ? 0 : long(length) - long(places);
    for (const Token& t : s.tokens) {
        if (t.type == TokenType::Literal) {
            if (t.length == 1)
                out.push_back(s.text[t.begin]);
            else
                out.append(std::string_view(s.text.data() + t.begin, t.length));
            continue;
        }
        if (first && index == long(first)) putCased<Casing>(out, value.substr(0, first));
        if (index >= 0 && index < long(length))
            out.push_back(cased<Casing>(value[std::size_t(index)]));
        else if (t.type == TokenType::At)
            out.push_back(' ');
        ++index;
        if (s.fillLeft && index == long(places) && length > places)
            putCased<Casing>(out, value.substr(places));
    }
    if (places == 0) putCased<Casing>(out, value);
}

template <class Out>
void writeString(const std::vector<Section>& sections, std::string_view value, Out& out,
                 bool characters) {
    const Section& s = sectionFor(sections, value);
    std::vector<std::size_t> starts;
    if (characters && !core::isAscii(value)) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (core::startsCharacter(value[i]) || i == 0) starts.push_back(i);
        starts.push_back(value.size());
    }
    if (starts.empty()) {
        switch (s.casing) {
            case '>':
                return writeBytes<'>'>(s, value, out);
            case '<':
                return writeBytes<'<'>(s, value, out);
            default:
                return writeBytes<0>(s, value, out);
        }
    }
    switch (s.casing) {
        case '>':
            return writeSection<'>'>(s, value, starts, out);
        case '<':
            return writeSection<'<'>(s, value, starts, out);
        default:
            return writeSection<0>(s, value, starts, out);
    }
}

}  // namespace

bool applyString(const std::vector<Section>& sections, std::string_view value, std::string& out,
                 bool characters) {
    out.clear();
    writeString(sections, value, out, characters);
    return true;
}

char* writeStringAt(const std::vector<Section>& sections, std::string_view value, char* d,
                    std::size_t room, bool characters) {
    // Each byte of the value comes out at most once, beside the literals and a space per place.
    const Section& s = sectionFor(sections, value);
    if (value.size() + s.text.size() + std::size_t(s.placeholders) > room) return nullptr;
    RoomWriter out{d};
    writeString(sections, value, out, characters);
    return out.at;
}

}  // namespace quillex::reformat::pattern
