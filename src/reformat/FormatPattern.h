// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Format patterns in the usual notation of date and number formatting, parsed once and applied
// to many values.
//
// - Number patterns: 0 (digit), # (digit if needed), . (decimal point), , (thousands between
//   digit placeholders; just before the point or the end it divides by 1000), % (times 100),
//   E+ E- e+ e- (scientific), literal characters, \x, "quoted text", and up to four ;-separated
//   sections (positive; negative; zero). The value must read as a number.
// - Date and time patterns: d dd ddd dddd, m mm mmm mmmm (m and mm are minutes right after an
//   hour or right before seconds), y (day of the year), yy yyyy, q, w, h hh, n nn, s ss,
//   AM/PM am/pm A/P a/p, / and :. Letters are read in either case. The value must read as a date
//   or a time.
// - String patterns (any @ & < > outside literals): @ a character or a space, & a character or
//   nothing, filled from the right (from the left after !); < lower case, > upper case; a second
//   section is used for an empty value.
// - Named formats (NamedFormat.h), matched ignoring letter case: "General Number", "Currency",
//   "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General
//   Date", "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
// A value that does not read as what the pattern needs comes out unchanged.
// Numbers are kept as decimal digits, never as binary floating point, so long values keep every
// digit; the decimal point is "." and the thousands separator "," whatever the locale.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ColumnUnit.h"

namespace quillex::reformat {

class FormatPattern {
  public:
    // A string pattern's places take characters (core::ColumnUnit::Characters) or bytes.
    explicit FormatPattern(std::string_view pattern,
                           core::ColumnUnit unit = core::ColumnUnit::Bytes);

    enum class Kind : std::uint8_t { Number, Date, String };
    Kind kind() const { return kind_; }

    // Formats value into out (replacing its content); returns false, leaving out untouched, when
    // the value does not read as the pattern's kind needs (the caller keeps the value).
    bool apply(std::string_view value, std::string& out) const;
    // A pattern (not a named general rendering): apply()'s text can be written in place.
    bool writesInPlace() const;
    // For writesInPlace(): apply()'s text written at d (room bytes there), returning its end;
    // nullptr when apply() would give false or the text might not fit.
    char* writeInPlace(std::string_view value, char* d, std::size_t room) const;

  private:
    struct Impl;
    Kind kind_ = Kind::Number;
    bool characters_ = false;
    std::shared_ptr<const Impl> impl_;  // the parsed sections; shared by copies
};

// One-off form: value formatted with pattern, or value itself when it does not fit.
std::string formatWithPattern(std::string_view value, std::string_view pattern);

}  // namespace quillex::reformat
