// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Program.h"

#include "ui/InForce.h"

namespace quillex::ui {

// Access to the one program that the windows share. setProgram must come before program() is used.
Program& program() {
    return requireInForce<Program>();
}

void setProgram(Program* program) {
    inForce<Program>() = program;
}

}  // namespace quillex::ui
