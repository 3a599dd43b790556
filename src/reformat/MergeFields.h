// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed texts with field references: "[n]" in a row's Text cell stands for field n of the current
// record. The references are found once per run (the values brought in are never searched), so
// merging a record only copies pieces.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"

namespace quillex::reformat {

// The outcome of MergeFields.
struct MergeResult {
    std::string value;
    core::Error error;  // "Subscript out of range" for a reference outside the table
};

// A fixed text parsed for merging.
class MergeText {
  public:
    MergeText() = default;
    explicit MergeText(std::string_view text);

    const std::string& text() const { return text_; }
    // False for an empty Text cell or one of spaces only: the row keeps its lined-up value.
    bool used() const { return used_; }
    // True when the text has a "[" and so is merged.
    bool merges() const { return merges_; }

    // The row's value: linedUp when the text is not used, the text itself when it has no "[",
    // else the text with its references replaced. fields(i) gives entry i (from 0) of the
    // current record's field table, empty text past the record's fields; tableSize is the
    // table's number of entries. A reference numbering 0 or less or above tableSize gives
    // "Subscript out of range". out is the caller's working room, reused per record.
    template <class Fields>
    core::Error value(std::string_view linedUp, const Fields& fields, std::size_t tableSize,
                      std::string& out, std::string_view& result) const;

    // True when every reference names an entry of a table of tableSize: merging cannot fail.
    bool referencesWithin(std::size_t tableSize) const;
    // The merged text written at d, which has room for mergedSize(fields) bytes; returns its
    // end. Only for a text that merges, with its references within the table. With padded
    // (every value brought in is followed by kPadding readable bytes, and d has kPadding bytes
    // of room more) the pieces are copied in whole 16-byte blocks.
    static constexpr std::size_t kPadding = 16;
    template <class Fields>
    std::size_t mergedSize(const Fields& fields) const;
    template <class Fields>
    char* writeMerged(char* d, const Fields& fields, bool padded) const;

  private:
    friend MergeResult MergeFields(std::string_view, const std::vector<std::string>&, std::size_t);

    template <class Fields>
    core::Error merge(const Fields& fields, std::size_t tableSize, std::string& out) const;

    struct Piece {
        std::size_t begin = 0, length = 0;  // literal text: a range of text_
        long field = 0;                     // else the field number (from 1) of a reference
        bool reference = false;
    };

    std::string text_;
    std::string padded_;  // text_ and kPadding zero bytes, for copies in whole blocks
    std::vector<Piece> pieces_;
    bool used_ = false;
    bool merges_ = false;
};

// The text with every field reference replaced by the field's value; fields[k] holds field
// k + 1 of the record and tableSize the entries of the field table (fields.size() may be less:
// missing fields read as empty text).
MergeResult MergeFields(std::string_view text, const std::vector<std::string>& fields,
                        std::size_t tableSize);

template <class Fields>
core::Error MergeText::value(std::string_view linedUp, const Fields& fields, std::size_t tableSize,
                             std::string& out, std::string_view& result) const {
    if (!used_) {
        result = linedUp;
        return {};
    }
    if (!merges_) {
        result = text_;
        return {};
    }
    core::Error error = merge(fields, tableSize, out);
    result = out;
    return error;
}

template <class Fields>
core::Error MergeText::merge(const Fields& fields, std::size_t tableSize, std::string& out) const {
    out.clear();
    for (const Piece& piece : pieces_) {
        if (!piece.reference) {
            out.append(text_, piece.begin, piece.length);
            continue;
        }
        if (piece.field < 1 || std::size_t(piece.field) > tableSize)
            return core::Error::of(core::ErrorKind::SubscriptOutOfRange);
        out.append(std::string_view(fields(std::size_t(piece.field - 1))));
    }
    return {};
}

template <class Fields>
std::size_t MergeText::mergedSize(const Fields& fields) const {
    std::size_t size = 0;
    for (const Piece& piece : pieces_)
        size += piece.reference ? std::string_view(fields(std::size_t(piece.field - 1))).size()
                                : piece.length;
    return size;
}

template <class Fields>
char* MergeText::writeMerged(char* d, const Fields& fields, bool padded) const {
    for (const Piece& piece : pieces_) {
        const std::string_view part =
            piece.reference ? std::string_view(fields(std::size_t(piece.field - 1)))
                            : std::string_view(padded_).substr(piece.begin, piece.length);
        if (padded) {
            // Pieces are short: blocks beat a call of memcpy; the next piece overwrites the
            // bytes a block writes past this one.
            for (std::size_t i = 0; i < part.size(); i += kPadding)
                std::memcpy(d + i, part.data() + i, kPadding);
        } else if (!part.empty()) {
            std::memcpy(d, part.data(), part.size());
        }
        d += part.size();
    }
    return d;
}

}  // namespace quillex::reformat
