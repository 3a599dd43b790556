// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StopSignals.h"

#include <csignal>
#include <initializer_list>

#include "core/Interrupt.h"

namespace quillex::cli {
namespace {

// Remembers the first stop signal in one flag, which the handler sets and the other functions
// read. watchStopSignals installs the handler and registers interrupted as the core's interrupt
// check.
volatile std::sig_atomic_t signalSeen = 0;

void onStopSignal(int signal) {
    // A later signal does not replace the first: SIGTERM, then SIGINT, still exits with 143.
    if (signalSeen == 0) signalSeen = signal;
}

}  // namespace

void watchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    core::setInterruptCheck(&interrupted);
}

bool interrupted() {
    return signalSeen != 0;
}

// Meaningful only once interrupted() is true; before that it gives 128.
int stopExitCode() {
    return 128 + int(signalSeen);
}

const char* stopReason() {
    switch (signalSeen) {
        case SIGTERM:
            return "terminated";
        case SIGHUP:
            return "hangup";
        default:
            return "interrupted";
    }
}

}  // namespace quillex::cli
