// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a row's format text does to its value, and how the value is then written into the
// output record (bare or in double quotes).
//
// The format text is classified once per run (CompiledFormat); applying it costs no parsing
// and, for the common formats, no allocation: results are views into the value or into a
// scratch string the caller keeps for the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColumnUnit.h"
#include "core/CommaDialect.h"
#include "core/Error.h"
#include "core/OutBuffer.h"

namespace quillex::reformat {

class FormatPattern;

enum class FormatKind : std::uint8_t {
    None,  // empty format text: the value stays as it is
    UpperCase,
    LowerCase,
    ProperCase,
    LeftTrim,
    RightTrim,
    AllTrim,
    Numeric,  // value unchanged; the output form checks it
    Alpha,    // value unchanged; the output form quotes it
    Blank,
    Truncate,
    Mask,
    Pattern,  // any other text: a date, number or string pattern
};

// The outcome of formatting one value.
struct FormatOutcome {
    // The formatted value: a view into the value given or into the scratch string; valid until
    // either changes.
    std::string_view value;
    // Set for a Truncate format whose count is not a number ("Type mismatch") or is negative
    // ("Invalid procedure call or argument"): the run ends with it.
    core::Error error;
    // Set when a mask position is invalid: the text the caller shows ("Error in " and the
    // value); value is then empty and the run goes on.
    std::string message;
};

// A format text classified and parsed once; apply() is called per field.
class CompiledFormat {
  public:
    CompiledFormat();  // the empty format
    // Mask positions, Truncate counts and pattern places count characters
    // (core::ColumnUnit::Characters) or bytes.
    explicit CompiledFormat(std::string_view formatText,
                            core::ColumnUnit unit = core::ColumnUnit::Bytes);
    CompiledFormat(CompiledFormat&&) noexcept;
    CompiledFormat& operator=(CompiledFormat&&) noexcept;
    ~CompiledFormat();

    FormatKind kind() const { return kind_; }
    const std::string& text() const { return text_; }

    // Formats value; scratch is working room reused from call to call (its content is
    // replaced whenever the result needs new text), so value must not point into it.
    FormatOutcome apply(std::string_view value, std::string& scratch) const;

    // True when apply() gives an error or a message whatever the value (a Truncate count that
    // is not a usable number, a mask with an invalid position): known once the text is parsed.
    bool fails() const { return truncateError_.failed() || maskInvalid_; }
    // apply()'s value for a format that does not fail, without an outcome to build per field.
    std::string_view format(std::string_view value, std::string& scratch) const;

    // A Mask format's result written at d (room for maskSize() bytes), for a value
    // masksBytes() takes; returns its end. format() gives the same bytes.
    bool masksBytes(std::string_view value) const;
    std::size_t maskSize() const { return mask_.size(); }
    char* writeMask(char* d, std::string_view value) const;

    // A date, number or string pattern's result written at d, with no copy on the way: for a
    // format with writesInPlace(), room bytes at d; nullptr (nothing to keep at d) when format()
    // would give the value back unchanged or its text might not fit, which format() then writes.
    bool writesInPlace() const;
    char* writeInPlace(char* d, std::size_t room, std::string_view value) const;

  private:
    // A byte of a mask's result: a literal, or the value's byte at a 1-based position.
    struct MaskByte {
        char literal = 0;
        std::uint16_t position = 0;  // non-zero: a position (at most 32767)
    };

    std::string_view maskInCharacters(std::string_view value, std::string& scratch) const;

    FormatKind kind_ = FormatKind::None;
    bool characters_ = false;
    std::string text_;
    core::Error truncateError_;
    std::size_t truncateCount_ = 0;
    bool maskInvalid_ = false;
    std::vector<MaskByte> mask_;
    std::size_t maskReach_ = 0;  // the highest position: values this long fill every one
    std::unique_ptr<FormatPattern> pattern_;
};

// The format text applied to the value (one-off form of CompiledFormat::apply).
struct FormatResult {
    std::string value;
    core::Error error;    // see FormatOutcome::error
    std::string message;  // see FormatOutcome::message
};
FormatResult FormatFieldValue(std::string_view value, std::string_view formatText);

// The mask (formatText from its sixth character on) filled from value: "[n]" stands for the
// n-th character of the value. A position of 0 or less or above 32767 makes the result empty
// with message "Error in " followed by the value. A "[" with no "]" after it ends the mask: the
// rest is taken as text.
struct MaskResult {
    std::string value;
    std::string message;  // empty unless a position was invalid
};
MaskResult ApplyMask(std::string_view value, std::string_view formatText);

// Trimmed of spaces, with every run of spaces inside reduced to one (tabs stay).
std::string SqueezeSpaces(std::string_view text);

// Appends the value, bare or in double quotes as outputForm (OutputForm.h) says, and a comma;
// the standard dialect doubles quotes inside quotes.
// Returns false, appending nothing, for a non-numeric value in a "Numeric" row: the caller
// shows nonNumericMessage(value) and ends the run.
bool appendOutputField(core::OutBuffer& record, std::string_view value, FormatKind designation,
                       bool unquoted, core::CommaDialect dialect = core::CommaDialect::Classic);
bool appendOutputField(std::string& record, std::string_view value, FormatKind designation,
                       bool unquoted, core::CommaDialect dialect = core::CommaDialect::Classic);

// "Non-numeric field in numeric designated field (" value ")".
inline constexpr std::string_view kNonNumericPrefix =
    "Non-numeric field in numeric designated field (";
std::string nonNumericMessage(std::string_view value);

}  // namespace quillex::reformat
