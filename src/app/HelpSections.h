// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each window's part of the help file begins: the anchor of its section.
#include <QString>

namespace quillex::app {

// The anchor for the window of that name; empty for a window without a section of its own.
QString helpSectionOf(const QString& windowName);

}  // namespace quillex::app
