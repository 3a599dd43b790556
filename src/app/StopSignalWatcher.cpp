// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StopSignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <initializer_list>

#include "core/Interrupt.h"

namespace quillex::app {
namespace {

int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t stopSignalSeen = 0;

void onStopSignal(int) {
    stopSignalSeen = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t put = ::write(wakePipe[1], &byte, 1);
}

bool stopRequested() {
    return stopSignalSeen != 0;
}

}  // namespace

StopSignalWatcher::StopSignalWatcher(std::function<void()> end, QObject* parent)
    : QObject(parent), end_(std::move(end)) {
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        end_();
    });
    // No SA_RESTART, and the engines look at the flag: a run blocked reading a pipe or FIFO
    // gives up its read, so its slice ends and the event loop gets to end the program.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    core::setInterruptCheck(&stopRequested);
}

StopSignalWatcher::~StopSignalWatcher() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    core::setInterruptCheck(nullptr);
    stopSignalSeen = 0;
}

}  // namespace quillex::app
