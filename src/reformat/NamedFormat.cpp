// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/NamedFormat.h"

#include <algorithm>
#include <array>

#include "core/Text.h"
#include "reformat/DateText.h"
#include "reformat/FormatPattern.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {
namespace {

using Rendering = NamedFormat::Rendering;

// Looks up format names and renders the two general formats in code, as their entries carry no
// pattern. findNamedFormat returns a pointer into this constant table, which stays valid for the
// whole program; an entry marked Pattern holds the text to be parsed by FormatPattern. Both
// general formatters return false and leave out as it was when the value does not read as a number
// or a date.
constexpr std::array<NamedFormat, 16> kNamedFormats{{
    {"General Number", Rendering::GeneralNumber, {}},
    {"Currency", Rendering::Pattern, "$#,##0.00;($#,##0.00)"},
    {"Fixed", Rendering::Pattern, "0.00"},
    {"Standard", Rendering::Pattern, "#,##0.00"},
    {"Percent", Rendering::Pattern, "0.00%"},
    {"Scientific", Rendering::Pattern, "0.00E+00"},
    // Positive; negative; zero: any number but zero is the first word.
    {"Yes/No", Rendering::Pattern, R"("Yes";"Yes";"No")"},
    {"True/False", Rendering::Pattern, R"("True";"True";"False")"},
    {"On/Off", Rendering::Pattern, R"("On";"On";"Off")"},
    {"General Date", Rendering::GeneralDate, {}},
    {"Long Date", Rendering::Pattern, "dddd, mmmm d, yyyy"},
    {"Medium Date", Rendering::Pattern, "dd-mmm-yy"},
    {"Short Date", Rendering::Pattern, "m/d/yyyy"},
    {"Long Time", Rendering::Pattern, "h:nn:ss AM/PM"},
    {"Medium Time", Rendering::Pattern, "hh:nn AM/PM"},
    {"Short Time", Rendering::Pattern, "hh:nn"},
}};

}  // namespace

std::span<const NamedFormat> namedFormats() {
    return kNamedFormats;
}

const NamedFormat* findNamedFormat(std::string_view text) {
    const auto found = std::find_if(
        kNamedFormats.begin(), kNamedFormats.end(),
        [&](const NamedFormat& named) { return core::equalsIgnoreCaseAscii(text, named.name); });
    // A null result means the text is no format name.
    return found == kNamedFormats.end() ? nullptr : &*found;
}

bool formatGeneralNumber(std::string_view value, std::string& out) {
    std::string buffer(value.size(), '\0');
    DecimalNumber n;
    if (!readDecimalNumber(value, buffer.data(), n)) return false;
    // Cleared only once the value has been read, so a failed call keeps what out held.
    out.clear();
    if (n.count == 0) {  // zero, whatever its sign
        out.push_back('0');
        return true;
    }
    const std::string_view digits(n.digits, n.count);
    if (n.negative) out.push_back('-');
    // point is the number of digits before the decimal point, and may be negative or exceed count.
    // For digits 125, point 1 gives 1.25, point 5 gives 12500, point 0 gives 0.125 and point -2
    // gives 0.00125.
    if (n.point <= 0) {
        out.push_back('0');
    } else {
        out.append(digits.substr(0, std::size_t(n.point)));
        if (std::size_t(n.point) > n.count) out.append(std::size_t(n.point) - n.count, '0');
    }
    // A whole number has no digits left for a fraction and so gets no decimal point.
    if (n.point < long(n.count)) {
        out.push_back('.');
        if (n.point < 0) out.append(std::size_t(-n.point), '0');
        out.append(digits.substr(std::size_t(std::max(n.point, 0L))));
    }
    return true;
}

bool formatGeneralDate(std::string_view value, std::string& out) {
    DateTimeValue d;
    if (!readDateTime(value, d)) return false;
    // Parsed on the first call and shared by later ones, since parsing a pattern for each value
    // would be wasted work.
    static const FormatPattern date("m/d/yyyy"), time("h:nn:ss AM/PM"),
        both("m/d/yyyy h:nn:ss AM/PM");
    // 30 December 1899 is day zero of OLE Automation dates and counts here as no date: such a
    // value shows its time alone, even at midnight. On another day, midnight counts as no time and
    // the date stands alone.
    const bool hasDate = !(d.year == 1899 && d.month == 12 && d.day == 30);
    const bool hasTime = d.hour != 0 || d.minute != 0 || d.second != 0;
    const FormatPattern& pattern = !hasDate ? time : hasTime ? both : date;
    // d only serves to choose the pattern; apply() reads the value again itself.
    return pattern.apply(value, out);
}

}  // namespace quillex::reformat
