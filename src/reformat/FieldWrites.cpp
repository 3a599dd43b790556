// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/FieldWrites.h"

namespace quillex::reformat {

// Sends a long value through the record's buffer in steps of kPiece bytes; the strict comparison
// leaves the last piece, at most kPiece bytes, in the buffer, where the closing quote and comma
// join it.
void appendInPieces(core::AppendWriter& destination, std::string_view bytes) {
    core::OutBuffer& out = destination.buffer();
    while (bytes.size() > kPiece) {
        out.append(bytes.substr(0, kPiece));
        bytes.remove_prefix(kPiece);
        destination.writeLongRecordPart();
    }
    out.append(bytes);
}

void writeLongQuoted(core::AppendWriter& destination, std::string_view value) {
    fieldRoom(destination).push_back('"');
    appendInPieces(destination, value);
    destination.buffer().append("\",");
}

}  // namespace quillex::reformat
