// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/NumberPattern.h"

#include <algorithm>
#include <cstring>

#include "reformat/NumberText.h"

namespace quillex::reformat::pattern {
namespace {

// Sets s.plain and s.integerZeros: true for a section writePlain writes as writeNumber would.
void markPlain(Section& s) {
    s.plain = false;
    if (s.scale != 0 || s.scientific || (s.integerPlaces == 0 && !s.point)) return;
    bool zeroSeen = false, afterPoint = false;
    int zeros = 0;
    for (const Token& t : s.tokens) {
        switch (t.type) {
            case TokenType::Hash:  // a # after a 0 shows nothing for a missing digit
                if (zeroSeen || afterPoint) return;
                break;
            case TokenType::Zero:
                zeroSeen = true;
                if (!afterPoint) ++zeros;
                break;
            case TokenType::Comma:  // grouping: the others became literals or scale
                break;
            case TokenType::Point:
                afterPoint = true;
                break;
            default:
                return;
        }
    }
    s.plain = true;
    s.integerZeros = zeros;
}

}  // namespace

Section parseNumber(std::string_view p) {
    Section s;
    bool point = false, exponent = false;
    parseSection(s, p, [&](std::size_t i) -> std::size_t {
        const char c = p[i];
        if (c == '0' || c == '#') {
            s.tokens.push_back({c == '0' ? TokenType::Zero : TokenType::Hash});
            if (exponent)
                s.exponentZeros += c == '0';
            else if (point)
                ++s.fractionPlaces;
            else
                ++s.integerPlaces;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            s.tokens.push_back({TokenType::Point});
        } else if (c == ',' && !point && !exponent) {
            s.tokens.push_back({TokenType::Comma});
        } else if (c == '%') {
            s.scale += 2;
            s.tokens.push_back({TokenType::Percent});
        } else if ((c == 'E' || c == 'e') && !exponent && i + 1 < p.size() &&
                   (p[i + 1] == '+' || p[i + 1] == '-')) {
            exponent = s.scientific = true;
            // count: the sign rule; length: 1 for a lower-case e
            s.tokens.push_back({TokenType::Exponent, p[i + 1], 0, std::size_t(c == 'e')});
            return 2;
        } else {
            addLiteral(s, p.substr(i, 1));
        }
        return 1;
    });
    if (s.scientific && s.exponentZeros == 0) s.exponentZeros = 1;
    s.point = point;
    // Commas: between integer digit placeholders they group thousands; after the last integer
    // placeholder each one divides by a thousand; before the first one they are plain text.
    int seen = 0;
    for (std::size_t k = 0; k < s.tokens.size(); ++k) {
        Token& t = s.tokens[k];
        if (t.type == TokenType::Point || t.type == TokenType::Exponent) break;
        if (t.type == TokenType::Zero || t.type == TokenType::Hash) ++seen;
        if (t.type != TokenType::Comma) continue;
        if (seen == 0) {
            t = {TokenType::Literal, 0, s.text.size(), 1};
            s.text.push_back(',');
        } else if (seen < s.integerPlaces) {
            s.grouping = true;
        } else {
            s.scale -= 3;
        }
    }
    markPlain(s);
    return s;
}

namespace {

// Rounds digits (see DecimalNumber) to keep digits from the start; point moves on a carry.
void roundDigits(DecimalNumber& n, long keep) {
    if (n.count == 0 || keep >= long(n.count)) return;
    if (keep < 0) {
        n.count = 0;
        n.point = 0;
        return;
    }
    const bool up = n.digits[keep] >= '5';
    n.count = std::size_t(keep);
    if (up) {
        long i = keep - 1;
        while (i >= 0 && n.digits[i] == '9') --i;
        if (i < 0) {  // all nines (or nothing kept): becomes 1 one place higher
            n.digits[0] = '1';
            n.count = 1;
            n.point += 1;
            return;
        }
        ++n.digits[i];
        n.count = std::size_t(i + 1);
    }
    while (n.count > 0 && n.digits[n.count - 1] == '0') --n.count;
    if (n.count == 0) n.point = 0;
}

// A number's text written straight into a buffer of room enough: no capacity test per char.
struct RawOut {
    char* d;
    void push_back(char c) { *d++ = c; }
    void append(const std::string& text, std::size_t begin, std::size_t length) {
        std::memcpy(d, text.data() + begin, length);
        d += length;
    }
};

// The section's text for n, already rounded and scaled (exponent: its power of ten).
template <class Out>
void writeNumber(const Section& s, const DecimalNumber& n, long exponent, bool minus, Out& out) {
    const auto digitAt = [&](long index) {  // index from the first integer digit
        return index >= 0 && index < long(n.count) ? n.digits[index] : '0';
    };
    const long integerDigits = std::max(0L, n.point);
    // The last non-zero fraction place (from 1), for dropping trailing zeros at # places.
    long lastFraction = 0;
    for (long j = s.fractionPlaces; j >= 1; --j)
        if (digitAt(n.point + j - 1) != '0') {
            lastFraction = j;
            break;
        }

    if (minus) out.push_back('-');
    int integerSeen = 0, fractionSeen = 0;
    bool afterPoint = false, inExponent = false, exponentDone = false;
    const auto integerDigit = [&](long fromRight, bool zero) {
        // fromRight: 0 for the units place
        if (fromRight < integerDigits)
            out.push_back(digitAt(integerDigits - 1 - fromRight));
        else if (zero)
            out.push_back('0');
        else
            return;
        if (s.grouping && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
    };
    for (const Token& t : s.tokens) {
        switch (t.type) {
            case TokenType::Literal:
                out.append(s.text, t.begin, t.length);
                break;
            case TokenType::Percent:
                out.push_back('%');
                break;
            case TokenType::Point:
                // Without integer places the integer digits still show, before the point.
                if (s.integerPlaces == 0)
                    for (long r = integerDigits - 1; r >= 0; --r) integerDigit(r, false);
                out.push_back('.');
                afterPoint = true;
                break;
            case TokenType::Comma:
                break;
            case TokenType::Exponent: {
                out.push_back(t.length ? 'e' : 'E');
                inExponent = true;
                if (exponent < 0)
                    out.push_back('-');
                else if (t.count == '+')
                    out.push_back('+');
                break;
            }
            case TokenType::Zero:
            case TokenType::Hash: {
                const bool zero = t.type == TokenType::Zero;
                if (inExponent) {
                    if (!exponentDone)
                        appendNumber(out, exponent < 0 ? -exponent : exponent, s.exponentZeros);
                    exponentDone = true;
                } else if (afterPoint) {
                    ++fractionSeen;
                    if (zero || fractionSeen <= lastFraction)
                        out.push_back(digitAt(n.point + fractionSeen - 1));
                } else {
                    const long fromRight = s.integerPlaces - 1 - integerSeen;
                    if (integerSeen++ == 0)  // the first place takes every digit beyond the places
                        for (long r = integerDigits - 1; r > fromRight; --r) integerDigit(r, true);
                    integerDigit(fromRight, zero);
                }
                break;
            }
            default:
                break;
        }
    }
}

// writeNumber for a plain section, at d (room for the longest text): every integer digit (zeros
// before them up to integerZeros), grouped by threes, then the point and fractionPlaces digits.
// Through a local pointer, and with the number and section read into locals first: a store
// through a char pointer may alias anything, so each store would reload members.
char* writePlain(const Section& s, const DecimalNumber& n, bool minus, char* d) {
    const char* const digits = n.digits;
    const long count = long(n.count);
    const long point = n.point;
    const long fractionPlaces = s.fractionPlaces;
    const bool decimalPoint = s.point;
    const auto digitAt = [digits, count](long index) {  // index from the first integer digit
        return index >= 0 && index < count ? digits[index] : '0';
    };
    const long integerDigits = std::max(0L, point);
    const long width = std::max(integerDigits, long(s.integerZeros));
    if (minus) *d++ = '-';
    // Digits left before the next group comma (never reached without grouping).
    long group = s.grouping ? (width % 3 == 0 ? 3 : width % 3) : width + 1;
    for (long left = width; left > 0; --left) {
        *d++ = digitAt(integerDigits - left);
        if (--group == 0 && left > 1) {
            *d++ = ',';
            group = 3;
        }
    }
    if (decimalPoint) *d++ = '.';
    for (long j = 0; j < fractionPlaces; ++j) *d++ = digitAt(point + j);
    return d;
}

// A number read and made ready for its section: rounded and scaled (exponent: its power of
// ten), with the longest text it can give.
struct Prepared {
    const Section* s = nullptr;
    DecimalNumber n;
    long exponent = 0;
    bool minus = false;
    std::size_t longest = 0;
};

// Reads value into buffer (value.size() characters) and prepares it; false when it does not
// read as a number.
bool prepare(const std::vector<Section>& sections, std::string_view value, char* buffer,
             Prepared& p) {
    DecimalNumber& n = p.n;
    if (!readDecimalNumber(value, buffer, n)) return false;
    p.s = &sections[0];
    if (n.count == 0) {
        if (sections.size() >= 3 && !sections[2].empty) p.s = &sections[2];
    } else if (n.negative) {
        if (sections.size() >= 2 && !sections[1].empty)
            p.s = &sections[1];
        else
            p.minus = true;
    }
    const Section& s = *p.s;
    if (n.count) n.point += s.scale;
    if (s.scientific && n.count) {
        const long target = std::max(1, s.integerPlaces);
        p.exponent = n.point - target;
        n.point = target;
        roundDigits(n, n.point + s.fractionPlaces);
        if (n.point > target) {  // 9.99 rounded up to 10.0
            ++p.exponent;
            --n.point;
        }
    } else {
        roundDigits(n, n.point + s.fractionPlaces);
    }
    if (n.count == 0) p.minus = false;
    // The longest text: the sign, the literals, 2 per placeholder (a digit and a group comma),
    // the exponent's digits, and every integer digit with its comma, at the first place or at
    // the point.
    const std::size_t integerDigits = std::size_t(std::max(0L, n.point));
    p.longest =
        32 + s.text.size() + 3 * s.tokens.size() + std::size_t(s.exponentZeros) + 4 * integerDigits;
    return true;
}

// The text at d, room for p.longest bytes there; returns its end.
char* write(const Prepared& p, char* d) {
    if (p.s->plain) return writePlain(*p.s, p.n, p.minus, d);
    RawOut raw{d};
    writeNumber(*p.s, p.n, p.exponent, p.minus, raw);
    return raw.d;
}

}  // namespace

bool applyNumber(const std::vector<Section>& sections, std::string_view value, std::string& out) {
    // Digits of short values stay on the stack; a longer value needs room of its own.
    char local[128];
    std::string heap;
    char* buffer = local;
    if (value.size() > sizeof local) {
        heap.resize(value.size());
        buffer = heap.data();
    }
    Prepared p;
    if (!prepare(sections, value, buffer, p)) return false;
    char text[256];
    if (p.longest <= sizeof text) {
        out.assign(text, std::size_t(write(p, text) - text));
        return true;
    }
    out.resize(p.longest);
    out.resize(std::size_t(write(p, out.data()) - out.data()));
    return true;
}

char* writeNumberAt(const std::vector<Section>& sections, std::string_view value, char* d,
                    std::size_t room) {
    char local[128];
    Prepared p;
    if (value.size() > sizeof local || !prepare(sections, value, local, p) || p.longest > room)
        return nullptr;
    return write(p, d);
}

}  // namespace quillex::reformat::pattern
