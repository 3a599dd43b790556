#pragma once
// A line whose fields are separated by a chosen delimiter, to a comma-delimited record: every
// delimiter occurrence becomes "," and the whole line is put in double quotes, so every line,
// even an empty one, gives one record and an empty field at either end is kept. The standard
// dialect doubles the quotes of the line that are not part of a delimiter.
#include <string>
#include <string_view>

#include "core/CommaDialect.h"
#include "core/OutBuffer.h"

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

  private:
    void standardRecord(std::string_view line, core::OutBuffer& out) const;

    std::string delimiter_;
    core::CommaDialect dialect_;
};

}  // namespace quillex::convert
