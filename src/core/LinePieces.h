// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long line converted piece by piece, so that its record goes out in pieces and memory stays
// bounded by the line read, not by the record written (several times as long).
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/CommaDialect.h"

namespace quillex::core {

// Input bytes per piece: a multiple of 16, so that block-wise converters end only the last
// piece inside a block.
constexpr std::size_t kLinePiece = 64 * 1024;

// Calls part(piece) for consecutive pieces of line of about kLinePiece bytes each, cut only where
// no occurrence of delimiter could straddle the cut (no occurrence starts in the bytes just
// before it). Converting the pieces one after the other then finds the occurrences a left to
// right scan of the whole line finds. A line where no such cut turns up within another piece
// goes as one piece from there on.
template <class Part>
void forEachLinePiece(std::string_view line, std::string_view delimiter, Part part) {
    const std::size_t m = delimiter.size();
    const auto straddled = [&](std::size_t cut) {
        for (std::size_t s = cut - (m > 1 ? m - 1 : 0); s < cut; ++s)
            if (line.compare(s, m, delimiter) == 0) return true;
        return false;
    };
    while (line.size() > kLinePiece) {
        std::size_t cut = kLinePiece;
        const std::size_t last = std::min(line.size(), 2 * kLinePiece);
        while (cut < last && m > 1 && straddled(cut)) ++cut;
        if (cut >= last) break;
        part(line.substr(0, cut));
        line.remove_prefix(cut);
    }
    part(line);
}

// A long line's record between double quotes, written out piece by piece as it grows:
// writeFields(piece, d) writes a piece's fields joined by "," at d (room: 3 bytes per byte of
// the piece, and extraRoom) and returns their end.
template <class WriteFields>
void writeQuotedInPieces(std::string_view line, std::string_view delimiter,
                         AppendWriter& destination, std::size_t extraRoom,
                         WriteFields writeFields) {
    OutBuffer& out = destination.buffer();
    out.push_back('"');
    forEachLinePiece(line, delimiter, [&](std::string_view piece) {
        out.commit(writeFields(piece, out.claim(3 * piece.size() + extraRoom)));
        destination.writeLongRecordPart();
    });
    out.push_back('"');
}

// writeStandardFields for the record the destination builds: a long line goes out in pieces.
inline void writeStandardFields(std::string_view line, std::string_view delimiter,
                                AppendWriter& destination) {
    if (line.size() <= kLinePiece)
        return writeStandardFields(line, delimiter, destination.buffer());
    writeQuotedInPieces(line, delimiter, destination, 0,
                        [delimiter](std::string_view piece, char* d) {
                            return writeStandardFieldsInner(d, piece, delimiter);
                        });
}

}  // namespace quillex::core
