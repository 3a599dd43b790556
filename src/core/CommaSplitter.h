#pragma once
// The comma-delimited field rule shared by every reader of comma-delimited records:
// - a field that begins with a double quote runs to the next double quote directly followed
//   by a comma, or to a double quote that ends the remaining text; the enclosing quotes are
//   dropped, inner quotes stay as they are (a doubled quote stays doubled);
// - when neither comes, the field goes on in the next source line, joined with CR LF;
// - any other field runs to the next comma or the end; a comma that ends the text adds no
//   field; spaces are never trimmed.
// What a source that ends inside a quoted field means is the caller's decision.
#include <string>
#include <string_view>

namespace quillex::core {

struct CommaField {
    std::string_view value;  // valid until the next call of next() or begin()
    bool quoted = false;
};

class CommaSplitter {
public:
    enum class Result {
        Field,          // a field was taken
        EndOfRecord,    // no field is left
        UnclosedAtEnd,  // the source ended inside a quoted field: value holds what was gathered
    };

    // Starts a record with its first line; the line must stay valid until the next field is
    // taken (a line from LineReader::next stays valid until the reader is asked again).
    void begin(std::string_view line) { rest_ = line; }

    // Takes the next field; source.next(std::string_view&) supplies continuation lines.
    template <class Source>
    Result next(CommaField& field, Source& source);

    // True when the record has no text left.
    bool done() const { return rest_.empty(); }

private:
    // Joins the next line to the open quoted field in rest_; false when the source has none.
    template <class Source>
    bool join(Source& source);

    std::string_view rest_;
    std::string joined_;   // the record text once a continuation line was joined
    std::string scratch_;
};

template <class Source>
CommaSplitter::Result CommaSplitter::next(CommaField& field, Source& source) {
    if (rest_.empty()) return Result::EndOfRecord;
    if (rest_.front() != '"') {
        const std::size_t comma = rest_.find(',');
        field = {rest_.substr(0, comma), false};
        rest_ = comma == std::string_view::npos ? std::string_view{} : rest_.substr(comma + 1);
        return Result::Field;
    }
    // A quoted field; rest_ keeps its opening quote until the field is taken.
    std::size_t searchFrom = 1;
    for (;;) {
        const std::size_t pair = rest_.find("\",", searchFrom);
        if (pair != std::string_view::npos) {
            field = {rest_.substr(1, pair - 1), true};
            rest_ = rest_.substr(pair + 2);
            return Result::Field;
        }
        if (rest_.size() >= 2 && rest_.back() == '"') {
            field = {rest_.substr(1, rest_.size() - 2), true};
            rest_ = {};
            return Result::Field;
        }
        // No pair can span the join: the text before it ends in CR LF.
        searchFrom = rest_.size() == 1 ? 1 : rest_.size() - 1;
        if (!join(source)) {
            field = {rest_.substr(1), true};
            rest_ = {};
            return Result::UnclosedAtEnd;
        }
    }
}

template <class Source>
bool CommaSplitter::join(Source& source) {
    // Asking the source for a line may move the line rest_ points into (a reader refilling its
    // block), and rest_ may point into joined_ itself: copy it beside first, then swap.
    scratch_.assign(rest_);
    joined_.swap(scratch_);
    rest_ = joined_;
    std::string_view line;
    if (!source.next(line)) return false;
    joined_.append("\r\n", 2);
    joined_.append(line);
    rest_ = joined_;
    return true;
}

}  // namespace quillex::core
