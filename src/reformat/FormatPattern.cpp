#include "reformat/FormatPattern.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/Text.h"
#include "reformat/DateText.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {
namespace {

enum class T : std::uint8_t {
    Literal,
    // numbers
    Zero,
    Hash,
    Point,
    Comma,
    Percent,
    Exponent,
    // dates and times
    Day,
    Month,
    Minute,
    Year,
    DayOfYear,
    Quarter,
    Weekday,
    WeekOfYear,
    Hour,
    Second,
    AmPm,
    // strings
    At,
    Amp,
};

struct Token {
    T type = T::Literal;
    int count = 0;  // letters in a date run; for Exponent: '+' or '-'
    // Literal: a range of the section's text; AmPm: the pattern's own spelling ("AM/PM",
    // "a/p"); Exponent: length 1 for a lower-case e.
    std::size_t begin = 0, length = 0;
};

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

template <class Out>
void appendNumber(Out& out, long value, int minDigits) {
    char digits[24];
    int n = 0;
    unsigned long v = value < 0 ? 0UL - (unsigned long)value : (unsigned long)value;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0) out.push_back('-');
    for (int i = n; i < minDigits; ++i) out.push_back('0');
    while (n) out.push_back(digits[--n]);
}

// One ;-separated part of a pattern.
struct Section {
    std::vector<Token> tokens;
    std::string text;  // literal text the tokens refer to
    bool empty = true;
    // numbers
    int integerPlaces = 0, fractionPlaces = 0, exponentZeros = 0;
    int scale = 0;  // powers of ten: +2 per %, -3 per comma after the last integer digit
    bool grouping = false, scientific = false;
    // dates
    bool twelveHour = false;
    // strings
    int placeholders = 0;
    bool fillLeft = false;
    char casing = 0;
};

}  // namespace

struct FormatPattern::Impl {
    std::vector<Section> sections;
};

namespace {

bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view word) {
    return text.size() - at >= word.size() &&
           core::equalsIgnoreCaseAscii(text.substr(at, word.size()), word);
}

// The ; splits, outside quotes and escapes.
std::vector<std::string_view> splitSections(std::string_view pattern) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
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
    parts.push_back(pattern.substr(from));
    return parts;
}

// Which kind of pattern it is, judged by what stands outside literals.
FormatPattern::Kind classify(std::string_view pattern) {
    bool date = false;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '@' || c == '&' || c == '<' || c == '>') return FormatPattern::Kind::String;
        switch (core::toLowerAscii(c)) {
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 'n':
            case 's':
            case 'q':
            case 'w':
                date = true;
                break;
            case 'a':
                if (startsWithIgnoreCase(pattern, i, "am/pm") ||
                    startsWithIgnoreCase(pattern, i, "a/p"))
                    date = true;
                break;
            default:
                break;
        }
    }
    return date ? FormatPattern::Kind::Date : FormatPattern::Kind::Number;
}

void addLiteral(Section& s, std::string_view text) {
    if (text.empty()) return;
    if (!s.tokens.empty() && s.tokens.back().type == T::Literal &&
        s.tokens.back().begin + s.tokens.back().length == s.text.size()) {
        s.tokens.back().length += text.size();
    } else {
        s.tokens.push_back({T::Literal, 0, s.text.size(), text.size()});
    }
    s.text.append(text);
}

// Walks one section's text into s: quoted text and escapes become literals, and every other
// place goes to take(i), which returns how many characters it used.
template <class Take>
void parseSection(Section& s, std::string_view p, Take take) {
    s.empty = p.empty();
    for (std::size_t i = 0; i < p.size();) {
        if (p[i] == '"') {
            const std::size_t close = std::min(p.find('"', i + 1), p.size());
            addLiteral(s, p.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (p[i] == '\\') {
            if (i + 1 < p.size()) addLiteral(s, p.substr(i + 1, 1));
            i += 2;
        } else {
            i += take(i);
        }
    }
}

Section parseNumber(std::string_view p) {
    Section s;
    bool point = false, exponent = false;
    parseSection(s, p, [&](std::size_t i) -> std::size_t {
        const char c = p[i];
        if (c == '0' || c == '#') {
            s.tokens.push_back({c == '0' ? T::Zero : T::Hash});
            if (exponent)
                s.exponentZeros += c == '0';
            else if (point)
                ++s.fractionPlaces;
            else
                ++s.integerPlaces;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            s.tokens.push_back({T::Point});
        } else if (c == ',' && !point && !exponent) {
            s.tokens.push_back({T::Comma});
        } else if (c == '%') {
            s.scale += 2;
            s.tokens.push_back({T::Percent});
        } else if ((c == 'E' || c == 'e') && !exponent && i + 1 < p.size() &&
                   (p[i + 1] == '+' || p[i + 1] == '-')) {
            exponent = s.scientific = true;
            // count: the sign rule; length: 1 for a lower-case e
            s.tokens.push_back({T::Exponent, p[i + 1], 0, std::size_t(c == 'e')});
            return 2;
        } else {
            addLiteral(s, p.substr(i, 1));
        }
        return 1;
    });
    if (s.scientific && s.exponentZeros == 0) s.exponentZeros = 1;
    // Commas: between integer digit placeholders they group thousands; after the last integer
    // placeholder each one divides by a thousand; before the first one they are plain text.
    int seen = 0;
    for (std::size_t k = 0; k < s.tokens.size(); ++k) {
        Token& t = s.tokens[k];
        if (t.type == T::Point || t.type == T::Exponent) break;
        if (t.type == T::Zero || t.type == T::Hash) ++seen;
        if (t.type != T::Comma) continue;
        if (seen == 0) {
            t = {T::Literal, 0, s.text.size(), 1};
            s.text.push_back(',');
        } else if (seen < s.integerPlaces) {
            s.grouping = true;
        } else {
            s.scale -= 3;
        }
    }
    return s;
}

Section parseDate(std::string_view p) {
    Section s;
    parseSection(s, p, [&](std::size_t i) {
        const char c = core::toLowerAscii(p[i]);
        std::size_t run = 1;
        while (i + run < p.size() && core::toLowerAscii(p[i + run]) == c) ++run;
        const int n = int(run);
        switch (c) {
            case 'd':
                s.tokens.push_back({T::Day, std::min(n, 4)});
                break;
            case 'm':
                s.tokens.push_back({T::Month, std::min(n, 4)});
                break;
            case 'y':
                s.tokens.push_back({n == 1 ? T::DayOfYear : T::Year, n >= 3 ? 4 : n});
                break;
            case 'h':
                s.tokens.push_back({T::Hour, std::min(n, 2)});
                break;
            case 'n':
                s.tokens.push_back({T::Minute, std::min(n, 2)});
                break;
            case 's':
                s.tokens.push_back({T::Second, std::min(n, 2)});
                break;
            case 'q':
                s.tokens.push_back({T::Quarter, 1}), run = 1;
                break;
            case 'w':
                s.tokens.push_back({n == 1 ? T::Weekday : T::WeekOfYear, std::min(n, 2)});
                break;
            case 'a': {
                const std::size_t len = startsWithIgnoreCase(p, i, "am/pm") ? 5
                                        : startsWithIgnoreCase(p, i, "a/p") ? 3
                                                                            : 0;
                if (len) {
                    s.tokens.push_back({T::AmPm, int(len), s.text.size(), len});
                    s.text.append(p.substr(i, len));
                    s.twelveHour = true;
                    run = len;
                } else {
                    addLiteral(s, p.substr(i, 1));
                    run = 1;
                }
                break;
            }
            default:
                addLiteral(s, p.substr(i, 1));
                run = 1;
        }
        return run;
    });
    // m and mm are minutes right after an hour or right before seconds (literals between).
    const auto neighbour = [&](std::size_t k, int step) -> const Token* {
        for (long j = long(k) + step; j >= 0 && j < long(s.tokens.size()); j += step)
            if (s.tokens[std::size_t(j)].type != T::Literal) return &s.tokens[std::size_t(j)];
        return nullptr;
    };
    for (std::size_t k = 0; k < s.tokens.size(); ++k) {
        Token& t = s.tokens[k];
        if (t.type != T::Month || t.count > 2) continue;
        const Token* before = neighbour(k, -1);
        const Token* after = neighbour(k, +1);
        if ((before && before->type == T::Hour) || (after && after->type == T::Second))
            t.type = T::Minute;
    }
    return s;
}

Section parseString(std::string_view p) {
    Section s;
    parseSection(s, p, [&](std::size_t i) {
        const char c = p[i];
        if (c == '@' || c == '&') {
            s.tokens.push_back({c == '@' ? T::At : T::Amp});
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
            case T::Literal:
                out.append(s.text, t.begin, t.length);
                break;
            case T::Percent:
                out.push_back('%');
                break;
            case T::Point:
                // Without integer places the integer digits still show, before the point.
                if (s.integerPlaces == 0)
                    for (long r = integerDigits - 1; r >= 0; --r) integerDigit(r, false);
                out.push_back('.');
                afterPoint = true;
                break;
            case T::Comma:
                break;
            case T::Exponent: {
                out.push_back(t.length ? 'e' : 'E');
                inExponent = true;
                if (exponent < 0)
                    out.push_back('-');
                else if (t.count == '+')
                    out.push_back('+');
                break;
            }
            case T::Zero:
            case T::Hash: {
                const bool zero = t.type == T::Zero;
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

void formatNumber(const Section& s, DecimalNumber n, bool minus, std::string& out) {
    if (n.count) n.point += s.scale;
    long exponent = 0;
    if (s.scientific && n.count) {
        const long target = std::max(1, s.integerPlaces);
        exponent = n.point - target;
        n.point = target;
        roundDigits(n, n.point + s.fractionPlaces);
        if (n.point > target) {  // 9.99 rounded up to 10.0
            ++exponent;
            --n.point;
        }
    } else {
        roundDigits(n, n.point + s.fractionPlaces);
    }
    if (n.count == 0) minus = false;
    // The longest text: the sign, the literals, 2 per placeholder (a digit and a group comma),
    // the exponent's digits, and every integer digit with its comma, at the first place or at
    // the point.
    const std::size_t integerDigits = std::size_t(std::max(0L, n.point));
    const std::size_t longest =
        32 + s.text.size() + 3 * s.tokens.size() + std::size_t(s.exponentZeros) + 4 * integerDigits;
    char local[256];
    if (longest <= sizeof local) {
        RawOut raw{local};
        writeNumber(s, n, exponent, minus, raw);
        out.assign(local, std::size_t(raw.d - local));
        return;
    }
    out.clear();
    writeNumber(s, n, exponent, minus, out);
}

}  // namespace

FormatPattern::FormatPattern(std::string_view pattern) : kind_(classify(pattern)) {
    auto impl = std::make_shared<Impl>();
    for (const std::string_view part : splitSections(pattern)) {
        switch (kind_) {
            case Kind::Number:
                impl->sections.push_back(parseNumber(part));
                break;
            case Kind::Date:
                impl->sections.push_back(parseDate(part));
                break;
            case Kind::String:
                impl->sections.push_back(parseString(part));
                break;
        }
    }
    impl_ = std::move(impl);
}

bool FormatPattern::apply(std::string_view value, std::string& out) const {
    const auto& sections = impl_->sections;
    switch (kind_) {
        case Kind::Number: {
            // Digits of short values stay on the stack; a longer value needs room of its own.
            char local[128];
            std::string heap;
            char* buffer = local;
            if (value.size() > sizeof local) {
                heap.resize(value.size());
                buffer = heap.data();
            }
            DecimalNumber n;
            if (!readDecimalNumber(value, buffer, n)) return false;
            const Section* s = &sections[0];
            bool minus = false;
            if (n.count == 0) {
                if (sections.size() >= 3 && !sections[2].empty) s = &sections[2];
            } else if (n.negative) {
                if (sections.size() >= 2 && !sections[1].empty)
                    s = &sections[1];
                else
                    minus = true;
            }
            formatNumber(*s, n, minus, out);
            return true;
        }
        case Kind::Date: {
            DateTimeValue d;
            if (!readDateTime(value, d)) return false;
            const Section& s = sections[0];
            out.clear();
            for (const Token& t : s.tokens) {
                switch (t.type) {
                    case T::Literal:
                        out.append(s.text, t.begin, t.length);
                        break;
                    case T::Day:
                        if (t.count <= 2)
                            appendNumber(out, d.day, t.count);
                        else {
                            const std::string_view name =
                                kDayNames[weekday(d.year, d.month, d.day)];
                            out.append(t.count == 3 ? name.substr(0, 3) : name);
                        }
                        break;
                    case T::Month:
                        if (t.count <= 2)
                            appendNumber(out, d.month, t.count);
                        else {
                            const std::string_view name = kMonthNames[d.month - 1];
                            out.append(t.count == 3 ? name.substr(0, 3) : name);
                        }
                        break;
                    case T::Minute:
                        appendNumber(out, d.minute, t.count);
                        break;
                    case T::Second:
                        appendNumber(out, d.second, t.count);
                        break;
                    case T::Year:
                        if (t.count == 2)
                            appendNumber(out, d.year % 100, 2);
                        else
                            appendNumber(out, d.year, 4);
                        break;
                    case T::DayOfYear:
                        appendNumber(out, dayOfYear(d.year, d.month, d.day), 1);
                        break;
                    case T::Quarter:
                        appendNumber(out, (d.month - 1) / 3 + 1, 1);
                        break;
                    case T::Weekday:
                        appendNumber(out, weekday(d.year, d.month, d.day) + 1, 1);
                        break;
                    case T::WeekOfYear: {
                        const int jan1 = weekday(d.year, 1, 1);
                        appendNumber(out, (dayOfYear(d.year, d.month, d.day) + jan1 - 1) / 7 + 1,
                                     1);
                        break;
                    }
                    case T::Hour: {
                        int h = d.hour;
                        if (s.twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                        appendNumber(out, h, t.count);
                        break;
                    }
                    case T::AmPm: {
                        // "AM/PM": the first half before noon, the second after; spelt as written.
                        const std::string_view spelling(s.text.data() + t.begin, t.length);
                        const std::size_t slash = spelling.find('/');
                        out.append(d.hour < 12 ? spelling.substr(0, slash)
                                               : spelling.substr(slash + 1));
                        break;
                    }
                    default:
                        break;
                }
            }
            return true;
        }
        case Kind::String: {
            const Section& s = value.empty() && sections.size() >= 2 ? sections[1] : sections[0];
            out.clear();
            const std::size_t length = value.size();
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
                if (t.type == T::Literal) {
                    out.append(s.text, t.begin, t.length);
                    continue;
                }
                // Which character of the value this place shows, if any.
                long index;
                if (s.fillLeft) {
                    index = long(place);
                } else {
                    index = long(length) - long(places) + long(place);
                    if (place == 0 && index > 0) putAll(value.substr(0, std::size_t(index)));
                }
                if (index >= 0 && index < long(length))
                    put(value[std::size_t(index)]);
                else if (t.type == T::At)
                    out.push_back(' ');
                ++place;
                if (s.fillLeft && place == places && length > places) putAll(value.substr(places));
            }
            if (places == 0) putAll(value);
            return true;
        }
    }
    return false;
}

std::string formatWithPattern(std::string_view value, std::string_view pattern) {
    std::string out;
    if (FormatPattern(pattern).apply(value, out)) return out;
    return std::string(value);
}

}  // namespace quillex::reformat
