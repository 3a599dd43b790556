// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C (SIGINT), SIGTERM and SIGHUP all stop a run after its current record: the records
// converted so far are flushed, and the exit status tells which signal it was (128 + its number).
namespace quillex::cli {

// Installs the handlers (no SA_RESTART: a blocked read or write returns at once).
void watchStopSignals();
// True once one of the signals arrived.
bool interrupted();
// The exit status for the signal that arrived first (130, 143, 129).
int stopExitCode();
// The message for it, before the record count ("interrupted", "terminated", "hangup").
const char* stopReason();

}  // namespace quillex::cli
