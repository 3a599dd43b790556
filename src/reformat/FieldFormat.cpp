#include "reformat/FieldFormat.h"

#include "reformat/FormatPattern.h"

namespace quillex::reformat {

// Not implemented yet: every format leaves the value unchanged.
CompiledFormat::CompiledFormat() = default;
CompiledFormat::CompiledFormat(std::string_view formatText) : text_(formatText) {}
CompiledFormat::CompiledFormat(CompiledFormat&&) noexcept = default;
CompiledFormat& CompiledFormat::operator=(CompiledFormat&&) noexcept = default;
CompiledFormat::~CompiledFormat() = default;

FormatOutcome CompiledFormat::apply(std::string_view value, std::string&) const {
    return {value, {}, {}};
}

FormatResult FormatFieldValue(std::string_view value, std::string_view) {
    return {std::string(value), {}, {}};
}
MaskResult ApplyMask(std::string_view, std::string_view) { return {}; }
std::string SqueezeSpaces(std::string_view text) { return std::string(text); }
bool isNumericValue(std::string_view) { return false; }
bool appendOutputField(core::OutBuffer&, std::string_view, FormatKind, bool) { return true; }
bool appendOutputField(std::string&, std::string_view, FormatKind, bool) { return true; }
std::string nonNumericMessage(std::string_view value) {
    return std::string(kNonNumericPrefix).append(value).append(")");
}

}  // namespace quillex::reformat
