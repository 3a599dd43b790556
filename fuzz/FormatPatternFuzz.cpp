// SPDX-License-Identifier: GPL-3.0-or-later
// Format patterns: the pattern, its one-off form and the compiled format give the same text; a
// value that does not fit leaves the output untouched; results do not depend on earlier calls.
// Exact checks where the pattern makes them easy: number patterns of the catalogue against
// decimal rounding done by hand, placeholder-only string patterns, and dates written and read
// back.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "core/Text.h"
#include "reformat/DateText.h"
#include "reformat/FieldFormat.h"
#include "reformat/FormatPattern.h"
#include "reformat/NumberText.h"

namespace {

using quillex::reformat::FormatPattern;

// A plain decimal: spaces around, a sign, digits and an optional fraction (no thousands commas).
struct Plain {
    bool negative = false;
    std::string integer, fraction;
};

bool readPlain(std::string_view text, Plain& n) {
    text = quillex::fuzz::trim(text);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        n.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    n.integer = std::string(text.substr(0, point));
    n.fraction = point == std::string_view::npos ? "" : std::string(text.substr(point + 1));
    if (n.integer.empty() && n.fraction.empty()) return false;
    for (const std::string* part : {&n.integer, &n.fraction})
        for (const char c : *part)
            if (c < '0' || c > '9') return false;
    return true;
}

// The number rounded to `places` decimals, halves away from zero, as "-1234.50" or "1,234.50".
std::string rounded(const Plain& n, std::size_t places, bool grouping) {
    std::string digits = n.integer;
    std::string fraction = n.fraction;
    const bool up = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    digits.append(fraction);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string integer = digits.substr(0, digits.size() - places);
    const std::string decimals = digits.substr(digits.size() - places);
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.empty()) integer = "0";
    if (grouping)
        for (std::size_t at = integer.size(); at > 3; at -= 3) integer.insert(at - 3, ",");
    std::string out;
    if (n.negative && (integer != "0" || decimals.find_first_not_of('0') != std::string::npos))
        out.push_back('-');
    out.append(integer);
    if (places) out.append(".").append(decimals);
    return out;
}

void checkCatalogueNumbers(std::string_view value) {
    Plain n;
    if (!readPlain(value, n)) return;
    struct Case {
        std::string_view pattern;
        std::size_t places;
        bool grouping;
    };
    for (const Case c : {Case{"0", 0, false}, Case{"0.00", 2, false}, Case{"#0.00", 2, false},
                         Case{"#,##0.00", 2, true}}) {
        std::string out;
        QUILLEX_FUZZ_CHECK(FormatPattern(c.pattern).apply(value, out));
        QUILLEX_FUZZ_CHECK(out == rounded(n, c.places, c.grouping));
    }
}

// "@@@" and its forms: right-aligned in spaces, left-aligned after "!", cased after ">".
void checkPlaceholders(std::string_view value, std::size_t places) {
    const std::size_t pad = value.size() < places ? places - value.size() : 0;
    std::string upper(value);
    for (char& c : upper) c = quillex::core::toUpperAscii(c);
    const std::string ats(places, '@');
    const std::string amps(places, '&');
    const struct {
        std::string pattern, expected;
    } cases[] = {
        {ats, std::string(pad, ' ').append(value)},
        {"!" + ats, std::string(value).append(pad, ' ')},
        {">" + ats, std::string(pad, ' ').append(upper)},
        {amps, std::string(value)},
        {"!" + amps, std::string(value)},
    };
    for (const auto& c : cases) {
        std::string out;
        QUILLEX_FUZZ_CHECK(FormatPattern(c.pattern).apply(value, out));
        QUILLEX_FUZZ_CHECK(out == c.expected);
    }
}

bool sameDate(const quillex::reformat::DateTimeValue& a,
              const quillex::reformat::DateTimeValue& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// A value read as a date holds a real date and time, and writing it out in full reads back the
// same.
void checkDate(std::string_view value) {
    using namespace quillex::reformat;
    DateTimeValue d;
    if (!readDateTime(value, d)) return;
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    QUILLEX_FUZZ_CHECK(d.month >= 1 && d.month <= 12);
    QUILLEX_FUZZ_CHECK(d.day >= 1 && d.day <= days[d.month - 1]);
    QUILLEX_FUZZ_CHECK(d.hour >= 0 && d.hour <= 23);
    QUILLEX_FUZZ_CHECK(d.minute >= 0 && d.minute <= 59);
    QUILLEX_FUZZ_CHECK(d.second >= 0 && d.second <= 59);
    QUILLEX_FUZZ_CHECK(weekday(d.year, d.month, d.day) >= 0 && weekday(d.year, d.month, d.day) < 7);
    if (d.year < 1000 || d.year > 9999) return;
    std::string full;
    QUILLEX_FUZZ_CHECK(FormatPattern("mm/dd/yyyy hh:nn:ss").apply(value, full));
    DateTimeValue back;
    QUILLEX_FUZZ_CHECK(readDateTime(full, back));
    QUILLEX_FUZZ_CHECK(sameDate(back, d));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillex::reformat;
    const auto [pattern, value] = quillex::fuzz::splitParts(quillex::fuzz::bytesOf(data, size));
    // Results grow with the pattern and the value, and some checks compare them whole.
    if (pattern.size() > 256 || value.size() > 512) return 0;

    const FormatPattern compiled(pattern);
    const std::string sentinel = "\x01untouched";
    std::string out = sentinel;
    const bool fits = compiled.apply(value, out);
    if (!fits) QUILLEX_FUZZ_CHECK(out == sentinel);

    // What fits is decided by the value's reading as the pattern's kind.
    switch (compiled.kind()) {
        case FormatPattern::Kind::Number:
            QUILLEX_FUZZ_CHECK(fits == (!value.empty() && isNumberText(value)));
            break;
        case FormatPattern::Kind::Date: {
            DateTimeValue d;
            QUILLEX_FUZZ_CHECK(fits == readDateTime(value, d));
            break;
        }
        case FormatPattern::Kind::String:
            QUILLEX_FUZZ_CHECK(fits);
            break;
    }

    // The same again, from a copy and into an output holding other text: nothing carries over.
    const FormatPattern copy = compiled;
    std::string again = fits ? std::string("other") : sentinel;
    QUILLEX_FUZZ_CHECK(copy.apply(value, again) == fits);
    QUILLEX_FUZZ_CHECK(again == out);
    QUILLEX_FUZZ_CHECK(FormatPattern(pattern).kind() == compiled.kind());

    const std::string expected = fits ? out : std::string(value);
    QUILLEX_FUZZ_CHECK(formatWithPattern(value, pattern) == expected);
    const CompiledFormat format(pattern);
    if (format.kind() == FormatKind::Pattern) {
        QUILLEX_FUZZ_CHECK(!format.fails());
        std::string scratch = "stale";
        const FormatOutcome outcome = format.apply(value, scratch);
        QUILLEX_FUZZ_CHECK(outcome.value == expected);
        QUILLEX_FUZZ_CHECK(outcome.error.ok() && outcome.message.empty());
        QUILLEX_FUZZ_CHECK(format.format(value, scratch) == expected);
        const FormatResult result = FormatFieldValue(value, pattern);
        QUILLEX_FUZZ_CHECK(result.value == expected && result.error.ok() && result.message.empty());
    }

    checkCatalogueNumbers(value);
    checkPlaceholders(value, 1 + pattern.size() % 8);
    checkDate(value);
    return 0;
}
