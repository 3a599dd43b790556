// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How one run reads and writes, gathered once: by the command line from its options
// (cli::runSettings), by a window from its fields and the settings store (ui::runSettings).
// The files are opened and the run made from this value, so that an option added here reaches
// every reader, writer and run by the same way.
#include <string>

#include "core/CommaDialect.h"
#include "core/LineEnd.h"
#include "core/TextEncoding.h"

namespace quillex::core {

struct RunSettings {
    std::string source;       // the file read; "-" on the command line for standard input
    std::string destination;  // the file appended to; "-" for standard output
    CommaDialect dialect = CommaDialect::Classic;  // how comma-delimited data is quoted
    bool append = false;  // a destination that is not empty may be appended to
    // A destination is written beside itself and takes its place only once the run succeeds.
    bool overwrite = false;
    LineEnd lineEnd = LineEnd::CrLf;  // written after each record
    bool escapeHtml = false;          // HTML rows write & < > " as character references
    TextEncoding encoding;  // character sets, byte order mark, record length: none by default
    unsigned jobs = 1;      // threads converting blocks of the source (--jobs); 1: one pass
};

}  // namespace quillex::core
