// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Interrupt.h"

namespace quillex::core {
namespace {
InterruptCheck current = nullptr;
}

void setInterruptCheck(InterruptCheck check) {
    current = check;
}

bool interruptRequested() {
    // The null test comes first, so with nothing installed the answer is simply false.
    return current && current();
}

}  // namespace quillex::core
