// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpeningChoice.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cctype>

#include "core/MethodTable.h"
#include "sniff/Lines.h"
#include "sniff/Sniff.h"

namespace quillex::app {
namespace {

bool endsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// The windows that read each kind of source, the likeliest first. The combine-files window has
// no source of its own (it appends whatever it is given), so it is offered for none.
std::vector<std::string> windowsFor(const sniff::Result& result) {
    using sniff::Kind;
    switch (result.kind) {
        case Kind::CommaDelimited:
            return {"Asciiform", "Conv2fix", "Verticalform", "HTMLform", "Combrecords"};
        case Kind::Delimited:
            if (result.delimiter == "\t") return {"Tabform", "Misccon", "Combrecords"};
            return {"Misccon", "Combrecords"};
        case Kind::FixedWidth:
            return {"Fixedwform", "FW_restr", "Fixedtxt", "Combrecords"};
        case Kind::OneFieldPerLine:
            break;
    }
    return {"Combrecords", "Fixedtxt", "Tabform"};
}

}  // namespace

bool looksLikeFixedLayout(std::string_view sample, bool wholeFile) {
    // Spaces may stand anywhere in a number; the syntaxes of the three fixed-width windows.
    static const QRegularExpression fieldLine(QStringLiteral(
        R"(^(?:[ \t]*[0-9][0-9 \t]*,[ \t]*[0-9][0-9 \t]*(,?[ \t]*[Nn])?[ \t]*)"
        R"(|[ \t]*[0-9][0-9 \t]*,[ \t]*[LRZlrz][ \t]*(\|[ \t]*[0-9][0-9 \t]*,[ \t]*[0-9][0-9 \t]*)?)$)"));
    const sniff::Lines lines = sniff::splitLines(sample, 1000, wholeFile);
    std::size_t fields = 0;
    for (std::string_view line : lines.lines) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const QString text = QString::fromLatin1(line.data(), qsizetype(line.size()));
        if (!fieldLine.match(text).hasMatch()) return false;
        ++fields;
    }
    return fields > 0;
}

OpeningChoice chooseOpening(std::string_view name, std::string_view sample, bool wholeFile) {
    if (endsWithNoCase(name, ".asc")) return {.layoutWindow = "Asciiform", .methodWindows = {}};
    if (looksLikeFixedLayout(sample, wholeFile))
        return {.layoutWindow = "Fixedtxt", .methodWindows = {}};
    const sniff::Sniffed sniffed =
        sniff::sniffBytes(sample, {.maxRecords = 200, .wholeSource = wholeFile});
    // Not text: every method that reads a source, in the menu's order; the user knows best.
    if (!sniffed.ok()) {
        OpeningChoice every;
        for (const core::Method& method : core::methods())
            if (std::string_view(method.window) != "Combine")
                every.methodWindows.emplace_back(method.window);
        return every;
    }
    return {.layoutWindow = {}, .methodWindows = windowsFor(sniffed.result)};
}

}  // namespace quillex::app
