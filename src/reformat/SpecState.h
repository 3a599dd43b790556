// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reformatter keeps beyond one opening of its window, and the naming rule of its
// layout files.
#include <string>

namespace quillex::reformat {

struct SpecState {
    // 1 when the layout has unsaved changes; survives closing the window, so reopening it
    // still asks before the unsaved work would be replaced.
    int specChanged = 0;
    // Fields of the first record of the source last sampled; 50 until a source is opened.
    int sourceFieldCount = 50;
};

// The one program-wide state.
SpecState& specState();

// Layout file names (UTF-8): a name whose fourth character from the end is not "." gets ".asc".
std::string withLayoutExtension(std::string name);

}  // namespace quillex::reformat
