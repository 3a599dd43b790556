// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The named formats users of such tools type instead of a pattern ("Currency", "Long Date",
// ...), matched ignoring letter case. Each renders as a US-English machine renders it, whatever
// the locale: most stand for a fixed pattern; General Number and General Date have their own
// rendering.
#include <span>
#include <string>
#include <string_view>

namespace quillex::reformat {

struct NamedFormat {
    enum class Rendering { Pattern, GeneralNumber, GeneralDate };
    std::string_view name;
    Rendering rendering = Rendering::Pattern;
    std::string_view pattern;  // what it stands for, when rendering is Pattern
};

// Every named format, numbers first, then dates and times.
std::span<const NamedFormat> namedFormats();

// The named format text names (ignoring letter case), or nullptr.
const NamedFormat* findNamedFormat(std::string_view text);

// "General Number": the number with no thousands separator and no trailing zeros, every digit
// kept (1234.50 gives 1234.5). False, out untouched, when value does not read as a number.
bool formatGeneralNumber(std::string_view value, std::string& out);

// "General Date": the date as m/d/yyyy, then the time as h:nn:ss AM/PM when it is not midnight;
// a time alone gives the time. False, out untouched, when value does not read as a date or time.
bool formatGeneralDate(std::string_view value, std::string& out);

}  // namespace quillex::reformat
