// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits a record at a delimiter of one or more characters, minding double quotes: a field
// that starts with one runs to a quote followed by the delimiter or the end; "" inside it is a
// doubled quote. What the splitting saw tells the quoting and whether misc2csv, which knows no
// quotes, would split a quoted field.
#include <string>
#include <string_view>
#include <vector>

namespace quillex::sniff {

struct FieldScan {
    std::size_t fields = 0;
    std::size_t quotedFields = 0;
    bool doubledQuote = false;
    bool quotedDelimiter = false;  // a quoted field holds the delimiter
    bool open = false;             // the record ended inside a quoted field
};

// values (when given) gets each field: without its quotes; collapse turns "" into ".
FieldScan scanFields(std::string_view record, std::string_view delimiter,
                     std::vector<std::string>* values = nullptr, bool collapse = false);

// Records of lines: a line that ends inside a quoted field goes on in the next (at most a few).
std::vector<std::string> joinRecords(const std::vector<std::string_view>& lines,
                                     std::string_view delimiter);

}  // namespace quillex::sniff
