/*
 * Hands out the one Program that setProgram() stored without owning it; setting it must come
 * first.
 */
#include "ui/Program.h"

#include <cassert>

namespace quillex::ui {
namespace {
Program* current = nullptr;
}

Program& program() {
    assert(current && "program used before start-up set it");
    return *current;
}

void setProgram(Program* program) {
    current = program;
}

}  // namespace quillex::ui
