// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line whose fields are separated by a chosen delimiter, to a comma-delimited record: every
// delimiter occurrence becomes "," and the whole line is put in double quotes, so every line,
// even an empty one, gives one record and an empty field at either end is kept. The standard
// dialect doubles the quotes of the line that are not part of a delimiter.
#include <memory>
#include <string>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/CommaDialect.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

namespace quillex::convert {

// The delimiter named by the text of the delimiter box: exactly "Tab" is the tab character,
// any other text stands for itself (case matters: "tab" is three letters).
std::string delimiterFromText(std::string_view text);

class DelimiterToComma {
  public:
    explicit DelimiterToComma(std::string delimiter,
                              core::CommaDialect dialect = core::CommaDialect::Classic)
        : delimiter_(std::move(delimiter)), dialect_(dialect) {}

    // Appends the record for one line (without its line end) to out. Occurrences are found
    // left to right in the line itself, never overlapping, so text inserted for one occurrence
    // never forms another; an empty delimiter matches nothing.
    void operator()(std::string_view line, core::OutBuffer& out) const;
    // The same for the record the destination builds: a long one goes out in pieces.
    void operator()(std::string_view line, core::AppendWriter& destination) const;
    // The values of the line that hold a quote, counted for the classic dialect's note (the
    // buffer form above leaves it to its caller).
    void countQuotes(std::string_view line, core::AppendWriter& destination) const;

  private:
    // The fields of text (a line, or a piece of one no delimiter straddles) at d, joined by
    // "," without the outer quotes; room: 3 bytes per byte of text, and kBlockRoom.
    char* writeFields(std::string_view text, char* d) const;
    // The record of a line (as one piece) into out.
    void writeRecord(std::string_view line, core::OutBuffer& out) const;
    void writeInPieces(std::string_view line, core::AppendWriter& destination) const;
    static constexpr std::size_t kBlockRoom = 48;  // whole-block stores past the end

    std::string delimiter_;
    core::CommaDialect dialect_;
};

// The whole conversion, as the window and the command line run it: a one-byte delimiter takes
// the lines read many at a time.
std::unique_ptr<core::RecordRun> makeDelimiterToCommaRun(core::LineReader& source,
                                                         core::AppendWriter& destination,
                                                         const std::string& delimiter,
                                                         core::CommaDialect dialect);

}  // namespace quillex::convert
