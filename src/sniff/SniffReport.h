// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guess as "key: value" lines, ending with the command that converts the source ("try:")
// or, where no method reads it right, a "note:" saying why.
#include <string>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

struct ReportNames {
    std::string source;  // as the user named it; "-" for standard input
    std::string layout;  // the layout file written, empty when none was asked for
};

std::string reportText(const Result& result, const ReportNames& names);

// The command line that converts the source, or empty with why in note.
std::string tryCommand(const Result& result, const ReportNames& names, std::string& note);

// text as one shell word: as it is when it needs no quotes, else in single quotes.
std::string shellWord(const std::string& text);

}  // namespace quillex::sniff
