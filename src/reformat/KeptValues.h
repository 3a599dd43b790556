// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies of a record's values made before a continuation line is read. A value once copied
// stays where it is while more are added (the field table points at it), so each value is
// copied once however many lines its record takes.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace quillex::reformat {

class KeptValues {
  public:
    // Room for n bytes in one piece, kept until clear().
    char* claim(std::size_t n) {
        while (current_ < chunks_.size() && chunks_[current_].size - used_ < n) {
            ++current_;
            used_ = 0;
        }
        if (current_ == chunks_.size()) {
            // Each chunk at least doubles the last: few chunks, and a chunk passed over because
            // it was too small wastes at most as much as has been kept.
            const std::size_t last = chunks_.empty() ? kFirstChunk / 2 : chunks_.back().size;
            const std::size_t size = std::max(n, 2 * last);
            chunks_.push_back({std::make_unique_for_overwrite<char[]>(size), size});
            used_ = 0;
        }
        char* at = chunks_[current_].bytes.get() + used_;
        used_ += n;
        return at;
    }
    // A new record: the memory is reused.
    void clear() {
        current_ = 0;
        used_ = 0;
    }

  private:
    static constexpr std::size_t kFirstChunk = 4096;
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;  // the chunk being filled
    std::size_t used_ = 0;     // its bytes in use
};

}  // namespace quillex::reformat
