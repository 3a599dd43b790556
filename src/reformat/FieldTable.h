// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each field of a comma record lies: its value (a view) and its unquoted mark.
// A narrow table holds a full 16-byte entry per field. A record of many fields (a table past
// compactFrom entries) is held compactly instead, about 2.25 bytes a field: each field is a 2-byte
// code (the gap from the previous value's end, the unquoted mark, the size), a header every
// kBlock fields says where the block's first value lies, and the values a code cannot describe
// (long, far away, before the previous one) keep full entries in an overflow list.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillex::reformat {

class FieldTable {
  public:
    // Size before data: copying a field in is then two loads of its parts, not one wide load
    // of the splitter's just-stored result, which stalls.
    struct Field {
        std::uint32_t size = 0;
        bool unquoted = false;
        const char* data = nullptr;
    };
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kWideFrom = std::size_t{1} << 16;

    // A table that grows past n entries turns compact (before it first grows; 0: always).
    void compactFrom(std::size_t n) { wideFrom_ = n; }

    std::size_t room() const { return wide_ ? codes_.size() : narrow_.size(); }
    bool wide() const { return wide_; }
    // Room for n entries (more than room()); the first count entries are kept. Turns compact
    // once n passes compactFrom's count.
    void resize(std::size_t n, std::size_t count);

    // Entry k (k < room()): the narrow store, then the compact one, entries in order from 0.
    void setNarrow(std::size_t k, const char* data, std::uint32_t size, bool unquoted) {
        Field& stored = narrow_[k];
        stored.size = size;
        stored.data = data;
        stored.unquoted = unquoted;
    }
    void setWide(std::size_t k, const char* data, std::uint32_t size, bool unquoted) {
        encode(k, data, size, unquoted, overflow_);
    }

    // Entries [k, end) of a record of count fields (k < end <= count) as one array starting at
    // entry k; end is lowered to where the array stops (the end of k's block in a compact
    // table). Valid until the next call on the table.
    const Field* from(std::size_t k, std::size_t& end, std::size_t count) const {
        if (!wide_) return narrow_.data() + k;
        end = std::min(end, (k / kBlock + 1) * kBlock);
        return block(k / kBlock, count) + k % kBlock;
    }
    // A narrow table's entries as one array (nullptr for a compact table).
    const Field* narrow() const { return wide_ ? nullptr : narrow_.data(); }
    // The same, to store entries in directly (room() of them).
    Field* narrowEntries() { return wide_ ? nullptr : narrow_.data(); }
    // Entry k (k < count).
    const Field& at(std::size_t k, std::size_t count) const {
        if (!wide_) return narrow_[k];
        return block(k / kBlock, count)[k % kBlock];
    }

    // Values [first, count) now lie one after the other from kept, in order.
    void rebase(std::size_t first, std::size_t count, const char* kept);
    // A new record is being stored from entry 0.
    void restart() {
        overflow_.clear();
        decoded_ = kNone;
    }

  private:
    static constexpr std::size_t kNone = ~std::size_t{0};
    // A code: size in the low byte (kOverflow: the entry is in the overflow list), then the gap
    // (7 bits) and the unquoted mark in the top bit.
    static constexpr std::uint16_t kOverflow = 0xff;
    static constexpr std::uintptr_t kMaxGap = 0x7f;
    static constexpr std::uint16_t kUnquotedBit = 0x8000;
    struct Header {
        const char* base = nullptr;     // the block's first value
        std::size_t firstOverflow = 0;  // the overflow entry of its first field that has one
    };

    void encode(std::size_t k, const char* data, std::uint32_t size, bool unquoted,
                std::vector<Field>& overflow) {
        if (k % kBlock == 0) {
            headers_[k / kBlock] = {data, overflow.size()};
            end_ = data;
        }
        const std::uintptr_t gap =
            reinterpret_cast<std::uintptr_t>(data) - reinterpret_cast<std::uintptr_t>(end_);
        end_ = data + size;
        if (gap <= kMaxGap && size < kOverflow) {
            codes_[k] = std::uint16_t(size | gap << 8 | (unquoted ? kUnquotedBit : 0));
        } else {
            codes_[k] = kOverflow;
            overflow.push_back({size, unquoted, data});
        }
    }
    // Block b's entries, decoded into decodedBlock_ unless they are there already.
    const Field* block(std::size_t b, std::size_t count) const {
        if (b != decoded_) decode(b, count);
        return decodedBlock_.data();
    }
    void decode(std::size_t b, std::size_t count) const;

    std::size_t wideFrom_ = kWideFrom;  // see compactFrom()
    bool wide_ = false;
    std::vector<Field> narrow_;
    std::vector<std::uint16_t> codes_;
    std::vector<Header> headers_;
    std::vector<Field> overflow_;  // in field order
    const char* end_ = nullptr;    // the end of the value last encoded
    mutable std::size_t decoded_ = kNone;
    mutable std::array<Field, kBlock> decodedBlock_;
    std::vector<Field> rebased_;  // rebase's copy of the entries it codes again
};

}  // namespace quillex::reformat
