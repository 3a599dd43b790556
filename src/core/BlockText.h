// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character sets of a run cut into blocks. The source is decoded ahead in the thread that
// reads, so that blocks are cut on the decoded text (its line ends, and the line ends a record
// length puts in): where they fall in the source's bytes depends on the set. Each block's
// output is encoded apart, by a converter of its own that writes no mark: the destination
// writes the marks once, before the first text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/OutputEncoder.h"
#include "core/SourceDecoder.h"

namespace quillex::core {

// Reads through the source's decoder for the cutter, and drops a UTF-8 byte order mark at the
// start of the text, as the reader does.
class DecodedReads {
  public:
    // atStart: no text has been read through the decoder yet.
    DecodedReads(SourceDecoder& decoder, bool atStart) : decoder_(decoder), atStart_(atStart) {}
    // As read(2), of decoded text: -1 with EILSEQ at invalid text (decoder().stopped()).
    long read(int fd, char* out, std::size_t room);
    SourceDecoder& decoder() { return decoder_; }

  private:
    long readOnce(int fd, char* out, std::size_t room);

    SourceDecoder& decoder_;
    bool atStart_;
    bool regularKnown_ = false, regular_ = false;
    std::size_t held_ = 0;  // the first bytes of what may be a mark, at out's start
};

// A block of the source's bytes, cut at line ends, decoded alone (SourceDecoder::
// decodesInPieces); the source's first block loses a UTF-8 mark, as the reader drops it. At
// invalid text the block keeps the whole units of lines before it, as one pass converts them.
struct DecodedBlock {
    std::uint64_t replaced = 0;
    // Invalid text: the decoder that met it (its error is placed once the lines before the
    // block are known) and the line ends of the block's text before it.
    std::unique_ptr<SourceDecoder> failed;
    std::uint64_t lineEndsBeforeFailure = 0;
};
// bytes: the block's, then its text.
DecodedBlock decodeBlock(const SourceDecoder& like, std::vector<char>& bytes, bool sourceStart,
                         std::uint64_t linesPerUnit);

// Where the last whole unit of linesPerUnit lines ends in text that begins one (CR LF, a lone
// CR and a lone LF each end a line); lineEnds: the line ends in all of text.
std::size_t wholeUnitsEnd(std::string_view text, std::uint64_t linesPerUnit,
                          std::uint64_t& lineEnds);

// A block's output, UTF-8 text in bytes, into the set of like (a block's encoder made from
// it). split is a place in bytes (between records) moved to its place in the encoded bytes;
// the characters replaced before it and in all. False at a character the set cannot hold
// (InvalidBytes::Stop); bytes are then unchanged.
bool encodeBlock(const OutputEncoder& like, std::vector<char>& bytes, std::uint64_t& split,
                 std::uint64_t& replacedBefore, std::uint64_t& replaced);

}  // namespace quillex::core
