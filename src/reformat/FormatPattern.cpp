// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/FormatPattern.h"

#include <vector>

#include "core/Text.h"
#include "reformat/DatePattern.h"
#include "reformat/NamedFormat.h"
#include "reformat/NumberPattern.h"
#include "reformat/PatternSection.h"
#include "reformat/StringPattern.h"

namespace quillex::reformat {

// Parses a pattern text into sections once, at construction, and then formats values from them.
// The constructor first swaps a known name for its pattern, then classify picks number, date or
// string, and that one kind decides both which parser fills the sections and which function later
// reads them. The general renderings pass the sections by and go to functions of their own. A
// false result from apply means that the value stands as it is.
struct FormatPattern::Impl {
    std::vector<pattern::Section> sections;
    NamedFormat::Rendering rendering = NamedFormat::Rendering::Pattern;
};

namespace {

// Which kind of pattern it is, judged by what stands outside literals.
FormatPattern::Kind classify(std::string_view pattern) {
    bool date = false;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // Text in double quotes has no say in the kind: in yyyy "@" the y marks a date and the
        // quoted @ is passed over, so the result is Date, not String.
        if (quoted) continue;
        if (c == '\\') {
            // Steps over the escaped character as well, so the d in 0\d does not make a number
            // pattern a date.
            ++i;
            continue;
        }
        // A string placeholder decides at once, even after date letters: "d@" is String.
        if (c == '@' || c == '&' || c == '<' || c == '>') return FormatPattern::Kind::String;
        switch (core::toLowerAscii(c)) {
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 'n':
            case 's':
            case 'q':
            case 'w':
                date = true;
                break;
            // A lone a is no date letter; it counts only as the start of an am/pm or a/p marker.
            case 'a':
                if (pattern::startsWithIgnoreCase(pattern, i, "am/pm") ||
                    pattern::startsWithIgnoreCase(pattern, i, "a/p"))
                    date = true;
                break;
            default:
                break;
        }
    }
    // Number is what remains when no placeholder or date letter was met, as in "#,##0.00" or an
    // empty pattern.
    return date ? FormatPattern::Kind::Date : FormatPattern::Kind::Number;
}

}  // namespace

FormatPattern::FormatPattern(std::string_view pattern, core::ColumnUnit unit)
    : characters_(unit == core::ColumnUnit::Characters) {
    auto impl = std::make_shared<Impl>();
    if (const NamedFormat* named = findNamedFormat(pattern)) {
        impl->rendering = named->rendering;
        pattern = named->pattern;  // empty for the general renderings
        if (named->rendering == NamedFormat::Rendering::GeneralNumber) kind_ = Kind::Number;
        if (named->rendering == NamedFormat::Rendering::GeneralDate) kind_ = Kind::Date;
    }
    // A general rendering has its kind set above; classifying its empty pattern would turn
    // GeneralDate into Number.
    if (impl->rendering == NamedFormat::Rendering::Pattern) kind_ = classify(pattern);
    const std::vector<std::string_view> parts = pattern::splitSections(pattern);
    impl->sections.reserve(parts.size());
    for (const std::string_view part : parts) {
        switch (kind_) {
            case Kind::Number:
                impl->sections.push_back(pattern::parseNumber(part));
                break;
            case Kind::Date:
                impl->sections.push_back(pattern::parseDate(part));
                break;
            case Kind::String:
                impl->sections.push_back(pattern::parseString(part));
                break;
        }
    }
    impl_ = std::move(impl);
}

bool FormatPattern::apply(std::string_view value, std::string& out) const {
    if (impl_->rendering == NamedFormat::Rendering::GeneralNumber)
        return formatGeneralNumber(value, out);
    if (impl_->rendering == NamedFormat::Rendering::GeneralDate)
        return formatGeneralDate(value, out);
    const auto& sections = impl_->sections;
    switch (kind_) {
        case Kind::Number:
            return pattern::applyNumber(sections, value, out);
        case Kind::Date:
            return pattern::applyDate(sections, value, out);
        case Kind::String:
            return pattern::applyString(sections, value, out, characters_);
    }
    return false;
}

bool FormatPattern::writesInPlace() const {
    // writeInPlace does not look at the rendering itself, so callers must ask here first: a
    // general rendering is produced by apply alone.
    return impl_->rendering == NamedFormat::Rendering::Pattern;
}

char* FormatPattern::writeInPlace(std::string_view value, char* d, std::size_t room) const {
    const auto& sections = impl_->sections;
    switch (kind_) {
        case Kind::Number:
            return pattern::writeNumberAt(sections, value, d, room);
        case Kind::Date:
            return pattern::writeDateAt(sections, value, d, room);
        case Kind::String:
            return pattern::writeStringAt(sections, value, d, room, characters_);
    }
    return nullptr;
}

std::string formatWithPattern(std::string_view value, std::string_view pattern) {
    std::string out;
    // On false, out is ignored and the value is returned unchanged.
    if (FormatPattern(pattern).apply(value, out)) return out;
    return std::string(value);
}

}  // namespace quillex::reformat
