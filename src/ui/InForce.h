// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one implementation of a window-side interface in force (the program, the services): set
// once at start-up, or by a test, and asked for by the windows.
#include <cassert>

namespace quillex::ui {

template <class Interface>
Interface*& inForce() {
    static Interface* current = nullptr;
    return current;
}

template <class Interface>
Interface& requireInForce() {
    assert(inForce<Interface>() && "used before start-up set it");
    return *inForce<Interface>();
}

}  // namespace quillex::ui
