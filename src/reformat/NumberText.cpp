// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/NumberText.h"

namespace quillex::reformat {
namespace {

// Reads decimal text into a sign, a digit run and a point position. One scan serves both uses: the
// yes-or-no tests pass no buffer, while the reader passes one and has numberFromDigits trim what
// was gathered. The result points into the caller's buffer, so it is valid only as long as that
// is.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the syntax and, when buffer is given, gathers the digits (commas dropped).
bool scan(std::string_view text, char* buffer, DecimalNumber* number) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') ++i;
    while (end > i && text[end - 1] == ' ') --end;
    if (i == end) return false;

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';

    std::size_t count = 0;  // digits gathered
    std::size_t group = 0;  // digits since the start or the last comma
    bool commas = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (buffer) buffer[count] = c;
            ++count, ++group;
        } else if (c == ',') {
            // The first group holds 1 to 3 digits, every later one exactly 3.
            if (group == 0 || group > 3 || (commas && group != 3)) return false;
            commas = true;
            group = 0;
        } else {
            break;
        }
    }
    // The loop checks a group only when a comma ends it, so the last one is checked here: "1,23"
    // fails.
    if (commas && group != 3) return false;
    const std::size_t integerDigits = count;
    if (i < end && text[i] == '.') {
        for (++i; i < end && isDigit(text[i]); ++i) {
            if (buffer) buffer[count] = text[i];
            ++count;
        }
    }
    // Accepts "5." and ".5", but not a lone "." or a sign alone.
    if (i != end || count == 0) return false;
    if (!number) return true;
    numberFromDigits(buffer, count, integerDigits, negative, *number);
    return true;
}

}  // namespace

bool readDecimalNumberSlow(std::string_view text, char* buffer, DecimalNumber& number) {
    return scan(text, buffer, &number);
}

void numberFromDigits(char* buffer, std::size_t count, std::size_t integerDigits, bool negative,
                      DecimalNumber& number) {
    std::size_t first = 0;
    while (first < count && buffer[first] == '0') ++first;
    std::size_t last = count;
    while (last > first && buffer[last - 1] == '0') --last;
    number.digits = buffer + first;
    number.count = last - first;
    // For "007.50" the buffer holds "00750" with integerDigits 3; first is 2 and last 4, leaving
    // "75" with point 1.
    number.point = long(integerDigits) - long(first);
    // Zero carries no sign, so "-0.00" is not negative.
    number.negative = negative && number.count > 0;
    if (number.count == 0) number.point = 0;
}

bool isNumberText(std::string_view text) {
    // Only truly empty text passes here; spaces alone fail in scan.
    return text.empty() || scan(text, nullptr, nullptr);
}

bool isBareNumberSlow(std::string_view text) {
    return text.find(',') == std::string_view::npos && isNumberText(text);
}

}  // namespace quillex::reformat
