// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/FieldFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/Text.h"
#include "reformat/FormatPattern.h"
#include "reformat/NumberText.h"
#include "reformat/OutputForm.h"

namespace quillex::reformat {
namespace {

// Compiles a field's format text once into a kind with its prepared data, then applies it to
// values and appends the results to a comma-separated record. The CompiledFormat constructor tries
// the exact names, then "Truncate", then "MASK=", and takes other non-empty text as a pattern.
// Errors found while compiling are stored and reported by apply. Results are views into either the
// value or the caller's scratch string, so both must outlive them. Separately, appendOutputField
// asks outputForm whether a value is quoted, written plain or refused before it touches the
// record.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Whole-number conversion of a Truncate count: the number syntax of the numeric test, a
// fraction rounded half to even. Huge counts saturate (they cut nothing anyway).
core::Error truncateCount(std::string_view text, std::size_t& count) {
    std::string buffer(text.size(), '\0');
    DecimalNumber n;
    if (!readDecimalNumber(text, buffer.data(), n))
        return core::Error::of(core::ErrorKind::TypeMismatch);
    // point is the number of digits before the decimal point; places beyond the stored digits
    // count as zeros. Up to 18 digits fit a 64-bit count, and anything longer is treated as huge.
    std::size_t whole = 0;
    bool huge = n.point > 18;
    for (long i = 0; !huge && i < n.point; ++i)
        whole = whole * 10 + std::size_t(i < long(n.count) ? n.digits[i] - '0' : 0);
    if (!huge && n.point >= 0 && std::size_t(n.point) < n.count) {
        // The first dropped digit decides; exactly one half goes to the even neighbour.
        const char first = n.digits[n.point];
        // With digits 125 and point 2 the dropped digit is a lone 5 and 12 is even, so the count
        // stays 12. Digits 135 give 14, and digits 1251 give 13 because another digit follows the
        // 5.
        const bool more = std::size_t(n.point) + 1 < n.count;
        if (first > '5' || (first == '5' && (more || whole % 2 == 1))) ++whole;
    } else if (!huge && n.point < 0) {
        whole = 0;
    }
    // The sign is tested after rounding, so -0.4 becomes 0 and is accepted while -1 is an error.
    if (n.negative && (huge || whole > 0)) return core::Error::of(core::ErrorKind::InvalidCall);
    count = huge ? std::size_t(-1) : whole;
    return {};
}

// A mask position: the digits right after the "[" (with a fraction, rounded half to even);
// anything else there, a space, a sign or "&H" included, reads 0.
bool maskPosition(std::string_view text, std::size_t& position) {
    const auto notDigit = [](std::string_view s) {
        return std::min(s.find_first_not_of("0123456789"), s.size());
    };
    std::size_t end = notDigit(text);
    if (end == 0) return false;
    // The fraction is included only so that it can take part in the rounding. Text after the
    // number is ignored, so "3x" reads 3.
    if (end < text.size() && text[end] == '.') end += 1 + notDigit(text.substr(end + 1));
    double value = 0;
    std::from_chars(text.data(), text.data() + end, value);
    // In the default rounding mode "2.5" gives 2 and "3.5" gives 4, while "0.5" gives 0 and is
    // refused below.
    value = std::nearbyint(value);
    // from_chars leaves value at 0 when the number is too large for a double, so that case is
    // refused here too. The upper limit keeps the position within the 16 bits of a MaskByte, and 0
    // must stay out because it marks a literal there.
    if (!(value >= 1 && value <= 32767)) return false;
    position = std::size_t(value);
    return true;
}

// Trimmed, with every run of spaces inside reduced to one; written to scratch only when there
// is such a run.
std::string_view squeezeSpaces(std::string_view text, std::string& scratch) {
    const std::string_view trimmed = core::trimSpaces(text);
    // The result may view text itself, leaving scratch untouched, so a caller must not look for it
    // in scratch.
    if (trimmed.find("  ") == std::string_view::npos) return trimmed;
    scratch.clear();
    for (const char c : trimmed)
        if (c != ' ' || scratch.empty() || scratch.back() != ' ') scratch.push_back(c);
    return scratch;
}

std::string maskMessage(std::string_view value) {
    return std::string("Error in ").append(value);
}

}  // namespace

// The special members are defaulted here, where FormatPattern is a complete type, because
// destroying the pattern_ pointer needs its definition.
CompiledFormat::CompiledFormat() = default;
CompiledFormat::CompiledFormat(CompiledFormat&&) noexcept = default;
CompiledFormat& CompiledFormat::operator=(CompiledFormat&&) noexcept = default;
CompiledFormat::~CompiledFormat() = default;

CompiledFormat::CompiledFormat(std::string_view formatText, core::ColumnUnit unit)
    : characters_(unit == core::ColumnUnit::Characters), text_(formatText) {
    // These names must match exactly, case included. "upper case" matches none of them and ends up
    // as a pattern.
    static constexpr std::pair<std::string_view, FormatKind> exact[] = {
        {"Upper Case", FormatKind::UpperCase},
        {"Lower Case", FormatKind::LowerCase},
        {"Proper Case", FormatKind::ProperCase},
        {"Left Trim", FormatKind::LeftTrim},
        {"Right Trim", FormatKind::RightTrim},
        {"All Trim", FormatKind::AllTrim},
        {"Numeric", FormatKind::Numeric},
        {"Alpha", FormatKind::Alpha},
        {"Blank", FormatKind::Blank},
    };
    for (const auto& [name, kind] : exact)
        if (formatText == name) {
            kind_ = kind;
            return;
        }
    if (startsWith(formatText, "Truncate")) {
        // Any text that begins with "Truncate" ends here, and a bad count is kept in
        // truncateError_ for apply to return. "Truncate=5" passes "5" on to truncateCount.
        kind_ = FormatKind::Truncate;
        // The ninth character ("=" as the entry writes it) is skipped whatever it is.
        truncateError_ =
            truncateCount(formatText.size() > 9 ? formatText.substr(9) : "", truncateCount_);
        return;
    }
    if (core::equalsIgnoreCaseAscii(formatText.substr(0, 5), "MASK=")) {
        kind_ = FormatKind::Mask;
        // The result's bytes do not depend on the value, so they are found once.
        std::size_t at = 5;
        const std::string_view text = text_;
        mask_.reserve(text.size() - at);  // a byte of the text gives at most one result byte
        const auto literal = [this](std::string_view part) {
            for (const char c : part) mask_.push_back({c, 0});
        };
        // "MASK=([1])" runs as follows: "(" is stored as a literal, the next round finds the
        // bracket at the current place and stores position 1, and ")" is stored as the remaining
        // text.
        while (at < text.size()) {
            const std::size_t open = text.find('[', at);
            if (open == std::string_view::npos) {
                literal(text.substr(at));
                break;
            }
            if (open > at) {
                literal(text.substr(at, open - at));
                at = open;
                continue;
            }
            const std::size_t close = text.find(']', open + 1);
            if (close == std::string_view::npos) {  // no end to the reference: the rest is text
                literal(text.substr(at));
                break;
            }
            std::size_t position = 0;
            if (!maskPosition(text.substr(open + 1, close - open - 1), position)) {
                // One bad reference voids the whole mask, including the parts already stored. "[]"
                // and "[0]" both count as bad.
                maskInvalid_ = true;
                mask_.clear();
                maskReach_ = 0;
                break;
            }
            // Position 0 marks a literal byte, so references count from 1. maskReach_ keeps the
            // highest position, which lets writeMask drop its length test for values that are long
            // enough.
            mask_.push_back({0, std::uint16_t(position)});
            maskReach_ = std::max(maskReach_, position);
            at = close + 1;
        }
        return;
    }
    // Empty format text builds no pattern and leaves kind_ at its initial value.
    if (!formatText.empty()) {
        kind_ = FormatKind::Pattern;
        pattern_ = std::make_unique<FormatPattern>(formatText, unit);
    }
}

// The two failures cannot occur together, since each is set in a constructor branch that returns.
// A failed count gives the stored error, while an invalid mask gives a message containing the
// value; both leave the result empty.
FormatOutcome CompiledFormat::apply(std::string_view value, std::string& scratch) const {
    if (truncateError_.failed()) return {std::string_view(), truncateError_, {}};
    if (maskInvalid_) return {std::string_view(), {}, maskMessage(value)};
    return {format(value, scratch), {}, {}};
}

std::string_view CompiledFormat::format(std::string_view value, std::string& scratch) const {
    switch (kind_) {
        case FormatKind::None:
        case FormatKind::Numeric:
        case FormatKind::Alpha:
            return value;
        case FormatKind::UpperCase:
        case FormatKind::LowerCase: {
            scratch.assign(value);
            const bool upper = kind_ == FormatKind::UpperCase;
            for (char& c : scratch) c = upper ? core::toUpperAscii(c) : core::toLowerAscii(c);
            return scratch;
        }
        // Letters are only raised and never lowered, so "o'neil mcDONALD" becomes "O'Neil
        // McDONALD". The unsigned cast matters because bytes from 128 up would otherwise be
        // negative where char is signed, and so count as below 48.
        case FormatKind::ProperCase: {
            scratch.assign(value);
            // Capital after every character below "0": space and punctuation up to "/".
            for (std::size_t i = 0; i < scratch.size(); ++i)
                if (i == 0 || static_cast<unsigned char>(scratch[i - 1]) < 48)
                    scratch[i] = core::toUpperAscii(scratch[i]);
            return scratch;
        }
        case FormatKind::LeftTrim:
            return core::trimLeadingSpaces(value);
        case FormatKind::RightTrim:
            return core::trimTrailingSpaces(value);
        case FormatKind::AllTrim:
            return squeezeSpaces(value, scratch);
        case FormatKind::Blank:
            return std::string_view();
        case FormatKind::Truncate:
            // The count is turned into a byte length so that the cut falls between characters.
            // substr clamps to the size of the value, so a saturated count keeps all of it.
            if (characters_) return value.substr(0, core::characterBytes(value, truncateCount_));
            return value.substr(0, truncateCount_);
        case FormatKind::Mask: {
            if (!masksBytes(value)) return maskInCharacters(value, scratch);
            // Each mask entry writes at most one byte on this path, so mask_.size() is enough
            // room. The second resize cuts off what positions beyond the end of the value left
            // unused.
            scratch.resize(mask_.size());
            scratch.resize(std::size_t(writeMask(scratch.data(), value) - scratch.data()));
            return scratch;
        }
        case FormatKind::Pattern:
            // When the pattern does not take the value, the value comes back unchanged and
            // anything in scratch is ignored.
            if (pattern_->apply(value, scratch)) return scratch;
            return value;
    }
    return value;
}

bool CompiledFormat::writesInPlace() const {
    return kind_ == FormatKind::Pattern && pattern_->writesInPlace();
}

// pattern_ is used without a test and is set only for the Pattern kind, so writesInPlace must have
// returned true first.
char* CompiledFormat::writeInPlace(char* d, std::size_t room, std::string_view value) const {
    return pattern_->writeInPlace(value, d, room);
}

bool CompiledFormat::masksBytes(std::string_view value) const {
    // In ASCII text every character is one byte, so byte positions and character positions agree
    // and the faster writeMask gives the right result.
    return !characters_ || core::isAscii(value);
}

// The caller provides room for mask_.size() bytes at d and checks masksBytes first, since this
// copies single bytes and could split a longer character.
char* CompiledFormat::writeMask(char* d, std::string_view value) const {
    // Written through a pointer into room for the longest result: no test of room per byte.
    if (maskReach_ <= value.size()) {
        // Every position lies in the value: one store per byte, no test.
        for (const MaskByte& b : mask_) *d++ = b.position ? value[b.position - 1] : b.literal;
        return d;
    }
    // A position beyond the end writes nothing, not even a space. "[1]-[5]" applied to "abc" gives
    // "a-".
    for (const MaskByte& b : mask_) {
        if (b.position == 0)
            *d++ = b.literal;
        else if (b.position <= value.size())
            *d++ = value[b.position - 1];
    }
    return d;
}

std::string_view CompiledFormat::maskInCharacters(std::string_view value,
                                                  std::string& scratch) const {
    std::vector<std::size_t> starts;  // where each character starts, and the end
    for (std::size_t i = 0; i < value.size(); ++i)
        if (i == 0 || core::startsCharacter(value[i])) starts.push_back(i);
    // The extra entry lets the last character's length be found like the others. A one-byte letter
    // followed by a two-byte one gives 0, 1, 3, so position 2 copies 2 bytes from offset 1.
    // Position 3 is not below the size of 3 and is skipped.
    starts.push_back(value.size());
    scratch.clear();
    for (const MaskByte& b : mask_) {
        if (b.position == 0)
            scratch.push_back(b.literal);
        else if (b.position < starts.size())
            scratch.append(
                value.substr(starts[b.position - 1], starts[b.position] - starts[b.position - 1]));
    }
    return scratch;
}

FormatResult FormatFieldValue(std::string_view value, std::string_view formatText) {
    std::string scratch;
    // The temporary format is gone after this statement, but the view refers to value or scratch,
    // which still exist when it is copied below.
    FormatOutcome outcome = CompiledFormat(formatText).apply(value, scratch);
    return {std::string(outcome.value), std::move(outcome.error), std::move(outcome.message)};
}

MaskResult ApplyMask(std::string_view value, std::string_view formatText) {
    // The prefix is not checked again: the caller has found it.
    std::string mask = "MASK=";
    // The first five characters are replaced whatever they are. Text of five or fewer leaves an
    // empty mask, which gives an empty result.
    mask.append(formatText.substr(std::min<std::size_t>(5, formatText.size())));
    std::string scratch;
    FormatOutcome outcome = CompiledFormat(mask).apply(value, scratch);
    return {std::string(outcome.value), std::move(outcome.message)};
}

std::string SqueezeSpaces(std::string_view text) {
    std::string scratch;
    return std::string(squeezeSpaces(text, scratch));
}

namespace {

// Needs quotedRoom(value.size()) + 1 bytes at d, the extra one being for the comma that follows
// every field. It returns the new end.
char* writeField(char* d, std::string_view value, OutputForm form, core::CommaDialect dialect) {
    if (form == OutputForm::Quoted) {
        d = core::writeQuotedValue(d, value, dialect);
    } else {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!value.empty()) std::memcpy(d, value.data(), value.size());
        d += value.size();
    }
    *d++ = ',';
    return d;
}

}  // namespace

bool appendOutputField(core::OutBuffer& record, std::string_view value, FormatKind designation,
                       bool unquoted, core::CommaDialect dialect) {
    // The form is decided before any room is claimed, so a refused value leaves the record
    // unchanged.
    const OutputForm form = outputForm(value, designation, unquoted);
    if (form == OutputForm::Refused) return false;
    record.commit(
        writeField(record.claim(core::quotedRoom(value.size()) + 1), value, form, dialect));
    return true;
}

bool appendOutputField(std::string& record, std::string_view value, FormatKind designation,
                       bool unquoted, core::CommaDialect dialect) {
    const OutputForm form = outputForm(value, designation, unquoted);
    if (form == OutputForm::Refused) return false;
    const std::size_t at = record.size();
    // Grows the record to the longest possible field, then cuts it back to the end that writeField
    // returns. The resize can move the string's storage, so the pointer is taken afterwards and
    // value must not view record.
    record.resize(at + core::quotedRoom(value.size()) + 1);
    record.resize(
        std::size_t(writeField(record.data() + at, value, form, dialect) - record.data()));
    return true;
}

std::string nonNumericMessage(std::string_view value) {
    return std::string(kNonNumericPrefix).append(value).append(")");
}

}  // namespace quillex::reformat
