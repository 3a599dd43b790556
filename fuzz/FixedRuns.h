// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three fixed-width runs over in-memory files, checked against plain conversions. Every run
// whose layout is accepted must end, and its destination must hold exactly what a plain reading
// of the conversion gives: the bytes of each field copied from where they lay, trimmed, quoted,
// cut or filled as the row says, and every record ended by CR LF.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "convert/fixed/CommaToFixed.h"
#include "convert/fixed/FixedLayoutFile.h"
#include "convert/fixed/FixedRestructure.h"
#include "convert/fixed/FixedToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"

namespace quillex::fuzz::fixedruns {

using quillex::convert::Align;
using quillex::convert::CommaToFixedRun;
using quillex::convert::Layout;
using quillex::convert::LayoutReading;
using quillex::convert::LayoutRow;
using quillex::convert::LayoutSyntax;

// Runs whose output could pass this many bytes are skipped, so every input stays quick.
inline constexpr std::size_t kMaxOutput = 2 << 20;

inline std::string_view slice(std::string_view line, std::size_t start, std::size_t length) {
    if (start > line.size()) return {};
    return trim(line.substr(start - 1, length));
}

inline void putAligned(std::string& out, std::string_view value, std::size_t width, Align align) {
    const std::size_t fill = width > value.size() ? width - value.size() : 0;
    if (align == Align::Left) {
        out.append(value).append(fill, ' ');
        return;
    }
    out.append(fill, align == Align::Zero ? '0' : ' ').append(value);
}

inline std::string fixedToComma(const std::vector<std::string_view>& lines, const Layout& layout) {
    std::string out;
    for (const std::string_view line : lines) {
        bool first = true;
        for (const LayoutRow& row : layout.rows) {
            if (!first) out += ',';
            first = false;
            const std::string_view value = slice(line, row.start, row.length);
            if (row.numeric)
                out.append(value);
            else
                out.append("\"").append(value).append("\"");
        }
        out.append("\r\n");
    }
    return out;
}

inline std::string restructure(const std::vector<std::string_view>& lines, const Layout& layout) {
    std::string out;
    for (const std::string_view line : lines) {
        for (const LayoutRow& row : layout.rows)
            putAligned(out, slice(line, row.start, row.length), row.width, row.align);
        out.append("\r\n");
    }
    return out;
}

// Records split as the rule reads: a quoted field runs to the first quote-and-comma, or to a
// closing quote at the end of the text, or pulls in the next line after CR LF; an unquoted field
// runs to the first comma; a trailing comma starts no field.
struct CommaToFixedResult {
    std::string out;
    std::uint64_t records = 0;
    CommaToFixedRun::Fault fault = CommaToFixedRun::Fault::None;
};

inline CommaToFixedResult commaToFixed(const std::vector<std::string_view>& lines,
                                       const Layout& layout) {
    CommaToFixedResult result;
    std::size_t next = 0;
    while (next < lines.size()) {
        // What is left of the record is text from pos on (held by position, not copied, so
        // that a long joined record stays linear).
        std::string text(lines[next++]);
        std::size_t pos = 0;
        std::string record;
        std::size_t j = 0;
        while (pos < text.size()) {
            std::string_view field;
            if (text[pos] == '"') {
                std::size_t from = pos + 1;
                for (;;) {
                    const std::size_t close = text.find("\",", from);
                    if (close != std::string::npos) {
                        field = std::string_view(text).substr(pos + 1, close - pos - 1);
                        pos = close + 2;
                        break;
                    }
                    if (text.size() - pos >= 2 && text.back() == '"') {
                        field = std::string_view(text).substr(pos + 1, text.size() - pos - 2);
                        pos = text.size();
                        break;
                    }
                    if (next == lines.size()) {
                        result.fault = CommaToFixedRun::Fault::UnclosedQuote;
                        return result;
                    }
                    from = std::max(pos + 1, text.size() - 1);
                    text.append("\r\n").append(lines[next++]);
                }
            } else {
                const std::size_t comma = std::min(text.find(',', pos), text.size());
                field = std::string_view(text).substr(pos, comma - pos);
                pos = comma + 1;
            }
            if (j == layout.rows.size()) {
                result.fault = CommaToFixedRun::Fault::IncompatibleFieldCount;
                return result;
            }
            const LayoutRow& row = layout.rows[j++];
            putAligned(record, field.substr(0, row.width), row.width, row.align);
        }
        result.out.append(record).append("\r\n");
        ++result.records;
    }
    return result;
}

// Runs to its end, which must come within one step per source line; returns the steps that
// gave a record.
inline std::uint64_t driveToEnd(quillex::core::RecordRun& run, std::size_t lines) {
    const std::uint64_t done = run.steps(lines + 1);
    QUILLEX_FUZZ_CHECK(done <= lines);
    QUILLEX_FUZZ_CHECK(!run.step());
    return done;
}

// One reader, one writer and one destination file reused by every run (reopened each time):
// each reader and writer allocates a large buffer when first opened, which would otherwise
// dominate the time of a run over a few bytes.
struct Files {
    explicit Files(const std::string& sourcePath) {
        output.assign({});
        QUILLEX_FUZZ_CHECK(source.open(sourcePath).ok());
        QUILLEX_FUZZ_CHECK(destination.open(output.path()).ok());
    }
    std::string finish() {
        destination.close();
        QUILLEX_FUZZ_CHECK(source.error().ok());
        QUILLEX_FUZZ_CHECK(destination.error().ok());
        source.close();
        return output.contents();
    }
    static inline MemoryFile output;
    static inline quillex::core::LineReader source;
    static inline quillex::core::AppendWriter destination;
};

inline std::size_t widthsOf(const Layout& layout) {
    std::size_t widths = 0;
    for (const LayoutRow& row : layout.rows) widths += row.width;
    return widths;
}

// No line gives more bytes than the widths and the values it could hold (each no longer than
// its row's length or than the line).
inline bool outputFits(const std::vector<std::string_view>& lines, const Layout& layout,
                       std::size_t widthsToo) {
    std::size_t lengths = 0;
    for (const LayoutRow& row : layout.rows) lengths += row.length;
    const std::size_t rows = layout.rows.size();
    std::size_t total = 0;
    for (const std::string_view line : lines) {
        total += std::min(lengths, rows * line.size()) + widthsToo + 3 * rows + 2;
        if (total > kMaxOutput) return false;
    }
    return true;
}

// The fixed-width to comma-delimited and restructuring runs, one record per line, against
// plain(lines, layout); widthsToo as outputFits takes it.
template <class Convert, class Plain>
void runLineByLine(const std::string& path, const std::vector<std::string_view>& lines,
                   Layout layout, std::size_t widthsToo, Plain plain) {
    if (!outputFits(lines, layout, widthsToo)) return;
    const std::string expected = plain(lines, layout);
    Files files(path);
    // The run the program makes, where the converter makes its own (a block pass).
    std::unique_ptr<quillex::core::RecordRun> run;
    if constexpr (requires {
                      Convert::makeRun(files.source, files.destination, std::declval<Convert>());
                  })
        run = Convert::makeRun(files.source, files.destination, Convert(std::move(layout)));
    else
        run = std::make_unique<quillex::core::LineByLineRun<Convert>>(
            files.source, files.destination, Convert(std::move(layout)));
    QUILLEX_FUZZ_CHECK(driveToEnd(*run, lines.size()) == lines.size());
    QUILLEX_FUZZ_CHECK(files.finish() == expected);
}

inline void runCommaToFixed(const std::string& path, const std::vector<std::string_view>& lines,
                            Layout layout) {
    if (widthsOf(layout) * (lines.size() + 1) > kMaxOutput) return;
    const CommaToFixedResult expected = commaToFixed(lines, layout);
    Files files(path);
    CommaToFixedRun run(files.source, files.destination, std::move(layout));
    QUILLEX_FUZZ_CHECK(driveToEnd(run, lines.size()) == expected.records);
    QUILLEX_FUZZ_CHECK(run.fault() == expected.fault);
    QUILLEX_FUZZ_CHECK(files.finish() == expected.out);
}

inline LayoutReading layoutOf(const std::vector<std::string_view>& lines, LayoutSyntax syntax) {
    LayoutReading reading;
    int number = 0;
    for (const std::string_view line : lines) {
        ++number;
        if (trim(line).empty()) continue;
        LayoutRow row;
        reading.message = reading.layout.rows.size() == Layout::kMaxRows
                              ? "full"
                              : quillex::convert::readLayoutLine(line, number, syntax, row);
        if (!reading.ok()) return reading;
        reading.layout.rows.push_back(row);
    }
    return reading;
}

// Every run whose layout (read in each syntax) is accepted, over the source.
inline void checkRuns(std::string_view layoutText, std::string_view sourceText) {
    static MemoryFile sourceFile;
    sourceFile.assign(sourceText);
    const std::vector<std::string_view> lines = plainLineTexts(sourceText);
    const std::vector<std::string_view> layoutLines = plainLineTexts(layoutText);
    for (const LayoutSyntax syntax :
         {LayoutSyntax::Extraction, LayoutSyntax::Layout, LayoutSyntax::Restructuring}) {
        // The table as the layout file gives it (the FixedLayout target holds readLayoutFile to
        // this), without a reader's buffer per syntax.
        LayoutReading reading = layoutOf(layoutLines, syntax);
        if (!reading.ok()) continue;
        switch (syntax) {
            case LayoutSyntax::Extraction:
                runLineByLine<quillex::convert::FixedToComma>(
                    sourceFile.path(), lines, std::move(reading.layout), 0, fixedToComma);
                break;
            case LayoutSyntax::Layout:
                runCommaToFixed(sourceFile.path(), lines, std::move(reading.layout));
                break;
            case LayoutSyntax::Restructuring: {
                const std::size_t widths = widthsOf(reading.layout);
                runLineByLine<quillex::convert::FixedRestructure>(
                    sourceFile.path(), lines, std::move(reading.layout), widths, restructure);
                break;
            }
        }
    }
}

}  // namespace quillex::fuzz::fixedruns
