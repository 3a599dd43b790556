// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets a blocked read or write give up when the user interrupted the program (Ctrl+C on the
// command line); without a check installed, interrupted system calls are simply retried.
namespace quillex::core {

using InterruptCheck = bool (*)();
void setInterruptCheck(InterruptCheck check);
bool interruptRequested();

}  // namespace quillex::core
