// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every method's names in one place: its window, its engine, its subcommand, its Methods menu
// item and its help. The main window's menu, the help sections, quillex-cli's list of methods,
// the window registry and the help file's order (docs/help/BuildHelp.cmake) all read this table.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace quillex::core {

struct Method {
    const char* window;      // the window's object name, under which it registers
    const char* engine;      // the run class or function the window and subcommand build on
    const char* command;     // the quillex-cli subcommand; nullptr where there is none
    const char* menuItem;    // the Methods menu item's object name
    const char* caption;     // and its caption, & before the access key
    const char* helpAnchor;  // where F1 on the window opens the help file
    // The sections that describe it, as files under docs/help/, in the help file's order; the
    // second is nullptr unless the command line has a section of its own.
    std::array<const char*, 2> helpFiles;
    const char* extension;  // the usual extension of what it writes, "" where there is none
    // Its run can be cut into blocks on several processors: the subcommand takes --jobs and,
    // unless windowKeepsOnePass, its window runs so under Options > "Use all processors".
    bool runsInBlocks = false;
    // The window runs on one processor whatever the option says: the reformatter's questions
    // come in the middle of its run, and each answer (OK to All, Stop) decides what follows.
    bool windowKeepsOnePass = false;
};

// In the Methods menu's order.
std::span<const Method> methods();

const Method* methodOfWindow(std::string_view window);
const Method* methodOfCommand(std::string_view command);

// Where a subcommand comes in the menu's order: its row, or methods().size() for a subcommand
// the table does not name (those follow the methods).
std::size_t commandRank(std::string_view command);

}  // namespace quillex::core
