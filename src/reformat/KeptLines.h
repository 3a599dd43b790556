// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Source lines kept for reading again (the sampled first record of a source that cannot be
// reopened), one after the other in one buffer, each followed by its line end as the source
// had it: a line's own text never holds a CR or LF, so its end needs no room of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/LineReader.h"

namespace quillex::reformat {

class KeptLines {
  public:
    // end: "\r\n", "\r", "\n" or "" (a last line without one).
    void append(std::string_view line, std::string_view end);
    void clear();
    bool operator==(const KeptLines&) const = default;

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Line k without its end; core::LineReader::kPadding readable bytes follow it, as they
    // follow a reader's lines. Valid until the next append.
    std::string_view line(std::size_t k) const {
        const std::string_view all = withEnd(k);
        return all.substr(0, all.size() - endSize(all));
    }
    // Every line with its end, as the source had them.
    std::string_view bytes() const {
        return empty() ? std::string_view{}
                       : std::string_view(bytes_).substr(0, bytes_.size() - kPadding);
    }
    std::string_view lineEnd(std::size_t k) const {
        const std::string_view all = withEnd(k);
        return all.substr(all.size() - endSize(all));
    }

  private:
    static constexpr std::size_t kPadding = core::LineReader::kPadding;
    std::string_view withEnd(std::size_t k) const {
        const std::size_t end = k + 1 < starts_.size() ? starts_[k + 1] : bytes_.size() - kPadding;
        return std::string_view(bytes_).substr(starts_[k], end - starts_[k]);
    }
    static std::size_t endSize(std::string_view all) {
        std::size_t n = 0;
        if (n < all.size() && all[all.size() - 1 - n] == '\n') ++n;
        if (n < all.size() && all[all.size() - 1 - n] == '\r') ++n;
        return n;
    }

    std::string bytes_;                  // the lines and their ends, then kPadding zero bytes
    std::vector<std::uint64_t> starts_;  // where each line begins in bytes_
};

}  // namespace quillex::reformat
