// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformat run's view of the record read, for its loops over the fields.
#include <cstddef>
#include <string_view>

#include "reformat/CommaRecordReader.h"

namespace quillex::reformat {

// The fields of the record for the run's loops, in two forms so that a narrow record (every
// normal file) reads its table directly, as one array.
class NarrowFields {
  public:
    explicit NarrowFields(const CommaRecord& record)
        : all_(record.narrowFields()), count_(record.size()) {}
    std::size_t size() const { return count_; }
    const CommaRecord::Field& field(std::size_t k) const { return all_[k]; }
    const CommaRecord::Field* from(std::size_t k, std::size_t&) const { return all_ + k; }
    std::string_view value(std::size_t k) const {
        return k < count_ ? std::string_view(all_[k].data, all_[k].size) : std::string_view{};
    }
    bool unquoted(std::size_t k) const { return k < count_ && all_[k].unquoted; }

  private:
    const CommaRecord::Field* all_;
    std::size_t count_;
};

class WideFields {
  public:
    explicit WideFields(const CommaRecord& record) : record_(record) {}
    std::size_t size() const { return record_.size(); }
    const CommaRecord::Field& field(std::size_t k) const { return record_.field(k); }
    const CommaRecord::Field* from(std::size_t k, std::size_t& end) const {
        return record_.fieldsFrom(k, end);
    }
    std::string_view value(std::size_t k) const { return record_.value(k); }
    bool unquoted(std::size_t k) const { return record_.unquoted(k); }

  private:
    const CommaRecord& record_;
};

}  // namespace quillex::reformat
