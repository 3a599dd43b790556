// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule that writes a reformatted field bare or in double quotes. Stated here once, inline:
// the reformat run asks it of every field on its hot path.
#include <cstdint>
#include <string_view>

#include "reformat/FieldFormat.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {

enum class OutputForm : std::uint8_t { Bare, Quoted, Refused };

// designation is the row format's kind (Alpha and Numeric matter); unquoted is the unquoted
// mark of the field at the row's own position. An Alpha row, and any row but a Numeric one
// where the field was quoted, is quoted whatever the value.
constexpr bool quotedWhateverTheValue(FormatKind designation, bool unquoted) {
    return designation == FormatKind::Alpha || (!unquoted && designation != FormatKind::Numeric);
}

// Otherwise a number goes out bare and anything else quoted where the field was unquoted, and
// a Numeric row refuses what is not a number (the run then shows nonNumericMessage and ends).
// A value holding a comma is always quoted, or the field would split in two (a number holds no
// quote, CR or LF, so this is the standard dialect's rule for bare values too). isBareNumber
// tells a number without a comma: isBareNumberText, or isBareNumberPadded for a padded value.
template <bool (*isBareNumber)(std::string_view) = isBareNumberText>
inline OutputForm outputForm(std::string_view value, FormatKind designation, bool unquoted) {
    if (quotedWhateverTheValue(designation, unquoted)) return OutputForm::Quoted;
    if (isBareNumber(value)) return OutputForm::Bare;
    // Quoted, unless a Numeric row's value is no number at all.
    return unquoted || isNumberText(value) ? OutputForm::Quoted : OutputForm::Refused;
}

}  // namespace quillex::reformat
