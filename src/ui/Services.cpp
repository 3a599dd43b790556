// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Services.h"

#include "ui/InForce.h"

namespace quillex::ui {

// Hands out the Services pointer that setServices puts in the shared inForce slot.
Services& services() {
    return requireInForce<Services>();
}

void setServices(Services* services) {
    inForce<Services>() = services;
}

}  // namespace quillex::ui
