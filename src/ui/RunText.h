// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's run and its character sets (Options > Character Set...): the source that looks
// like UTF-16 or UTF-32 while none is chosen is offered to be read as such, and the opened
// files get the decoder and encoder the command line gives them.
#include <QString>

#include "core/AppendWriter.h"
#include "core/CharacterSet.h"
#include "core/LineReader.h"
#include "core/RunSettings.h"

namespace quillex::ui {

// Before the files are opened. With no source set chosen, a regular source that looks wide is
// answered with a question: Yes reads it in that set for this run only (the next file may well
// be 8-bit again); No ends the run before anything is opened (false).
bool settleWideSource(core::RunSettings& settings);
// After they are opened, before the first line: false (the message shown) ends the run.
bool prepareRunText(core::LineReader& source, core::AppendWriter* destination,
                    const core::TextEncoding& encoding);

// "The source file looks like UTF-16LE (byte order mark FF FE). Read it as UTF-16?"
QString wideSourceQuestion(const core::WideText& wide);
// What stands in for a run or a preview of such a source when it is not read in its set.
QString wideSourceText(const core::WideText& wide);

}  // namespace quillex::ui
