// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/DatePattern.h"

#include <algorithm>

#include "core/Text.h"
#include "reformat/DateText.h"

namespace quillex::reformat::pattern {

// Turns a date pattern into a Section of tokens and writes date or time values by it. The callback
// given to parseSection takes one run of equal letters or a piece of literal text at a time and
// returns how many characters it used. Text that must be copied as written goes into the section's
// text, and tokens point into it. A second pass settles which m tokens are minutes, since that
// depends on the tokens on both sides. applyDate and writeDateAt both read the value with
// readDateTime and share writeDate; they use only sections[0], so the vector must not be empty.
Section parseDate(std::string_view p) {
    Section s;
    parseSection(s, p, [&](std::size_t i) {
        const char c = core::toLowerAscii(p[i]);
        // Case is ignored when counting, so "Mmm" is one run of three. A branch that uses less
        // than the whole run must set run back, or the rest of the run would be skipped.
        std::size_t run = 1;
        while (i + run < p.size() && core::toLowerAscii(p[i + run]) == c) ++run;
        const int n = int(run);
        switch (c) {
            case 'd':
                // The count picks the form in writeDate: 1 or 2 gives the number, 3 the first
                // three letters of the name, 4 the full name. Longer runs read as four.
                s.tokens.push_back({TokenType::Day, std::min(n, 4)});
                break;
            case 'm':
                s.tokens.push_back({TokenType::Month, std::min(n, 4)});
                break;
            // One y is the day of the year, two give a two-digit year, and three or more give the
            // four-digit year.
            case 'y':
                s.tokens.push_back(
                    {n == 1 ? TokenType::DayOfYear : TokenType::Year, n >= 3 ? 4 : n});
                break;
            case 'h':
                s.tokens.push_back({TokenType::Hour, std::min(n, 2)});
                break;
            case 'n':
                s.tokens.push_back({TokenType::Minute, std::min(n, 2)});
                break;
            case 's':
                s.tokens.push_back({TokenType::Second, std::min(n, 2)});
                break;
            case 'q':
                // Each q stands alone, so "qq" writes the quarter twice.
                s.tokens.push_back({TokenType::Quarter, 1}), run = 1;
                break;
            case 'w':
                s.tokens.push_back(
                    {n == 1 ? TokenType::Weekday : TokenType::WeekOfYear, std::min(n, 2)});
                break;
            case 'a': {
                const std::size_t len = startsWithIgnoreCase(p, i, "am/pm") ? 5
                                        : startsWithIgnoreCase(p, i, "a/p") ? 3
                                                                            : 0;
                if (len) {
                    // The token records s.text.size() as its start, so it has to be pushed before
                    // the marker is appended to the text.
                    s.tokens.push_back({TokenType::AmPm, int(len), s.text.size(), len});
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
        // The index is signed so that stepping back from the first token reaches -1 and ends the
        // loop.
        for (long j = long(k) + step; j >= 0 && j < long(s.tokens.size()); j += step)
            if (s.tokens[std::size_t(j)].type != TokenType::Literal)
                return &s.tokens[std::size_t(j)];
        return nullptr;
    };
    // In "mm/dd/yy hh:mm" the first mm has a day after it and stays a month, while the second has
    // an hour before it and becomes minutes. Runs of three or more are month names wherever they
    // stand.
    for (std::size_t k = 0; k < s.tokens.size(); ++k) {
        Token& t = s.tokens[k];
        if (t.type != TokenType::Month || t.count > 2) continue;
        const Token* before = neighbour(k, -1);
        const Token* after = neighbour(k, +1);
        if ((before && before->type == TokenType::Hour) ||
            (after && after->type == TokenType::Second))
            t.type = TokenType::Minute;
    }
    return s;
}

namespace {

// The section's text for the date at out: a std::string or a RoomWriter.
template <class Out>
void writeDate(const Section& s, const DateTimeValue& d, Out& out) {
    for (const Token& t : s.tokens) {
        switch (t.type) {
            case TokenType::Literal:
                out.append(std::string_view(s.text).substr(t.begin, t.length));
                break;
            case TokenType::Day:
                if (t.count <= 2)
                    appendNumber(out, d.day, t.count);
                else {
                    const std::string_view name = kDayNames[weekday(d.year, d.month, d.day)];
                    out.append(t.count == 3 ? name.substr(0, 3) : name);
                }
                break;
            case TokenType::Month:
                if (t.count <= 2)
                    appendNumber(out, d.month, t.count);
                else {
                    const std::string_view name = kMonthNames[d.month - 1];
                    out.append(t.count == 3 ? name.substr(0, 3) : name);
                }
                break;
            case TokenType::Minute:
                appendNumber(out, d.minute, t.count);
                break;
            case TokenType::Second:
                appendNumber(out, d.second, t.count);
                break;
            case TokenType::Year:
                if (t.count == 2)
                    appendNumber(out, d.year % 100, 2);
                else
                    appendNumber(out, d.year, 4);
                break;
            case TokenType::DayOfYear:
                appendNumber(out, dayOfYear(d.year, d.month, d.day), 1);
                break;
            case TokenType::Quarter:
                // Months 1 to 3 give 1 and 4 to 6 give 2; December gives 11 / 3 + 1 = 4.
                appendNumber(out, (d.month - 1) / 3 + 1, 1);
                break;
            case TokenType::Weekday:
                appendNumber(out, weekday(d.year, d.month, d.day) + 1, 1);
                break;
            case TokenType::WeekOfYear: {
                // Week 1 holds January 1 and a new week starts each Sunday. If January 1 is a
                // Saturday (6), that day gives (1 + 6 - 1) / 7 + 1 = 1 and January 2 gives 7 / 7 +
                // 1 = 2.
                const int jan1 = weekday(d.year, 1, 1);
                appendNumber(out, (dayOfYear(d.year, d.month, d.day) + jan1 - 1) / 7 + 1, 1);
                break;
            }
            case TokenType::Hour: {
                int h = d.hour;
                // The flag belongs to the whole section, so a marker after the hour counts too.
                // Hours 0 and 12 both show 12, and 13 shows 1.
                if (s.twelveHour) h = h % 12 == 0 ? 12 : h % 12;
                appendNumber(out, h, t.count);
                break;
            }
            case TokenType::AmPm: {
                // "AM/PM": the first half before noon, the second after; spelt as written.
                const std::string_view spelling(s.text.data() + t.begin, t.length);
                const std::size_t slash = spelling.find('/');
                out.append(d.hour < 12 ? spelling.substr(0, slash) : spelling.substr(slash + 1));
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

bool applyDate(const std::vector<Section>& sections, std::string_view value, std::string& out) {
    DateTimeValue d;
    if (!readDateTime(value, d)) return false;
    // Cleared only once the value has been read, so a failure leaves out as it was.
    out.clear();
    writeDate(sections[0], d, out);
    return true;
}

char* writeDateAt(const std::vector<Section>& sections, std::string_view value, char* d,
                  std::size_t room) {
    DateTimeValue date;
    if (!readDateTime(value, date)) return nullptr;
    const Section& s = sections[0];
    // A token writes at most a name of nine letters or a number of at most 20 characters.
    if (s.text.size() + 20 * s.tokens.size() > room) return nullptr;
    // The writer gets only the pointer and not the room, so the worst-case test has to come first.
    // Three tokens with 2 bytes of text ask for 62 bytes, even if the actual text would be
    // shorter.
    RoomWriter out{d};
    writeDate(s, date, out);
    return out.at;
}

}  // namespace quillex::reformat::pattern
