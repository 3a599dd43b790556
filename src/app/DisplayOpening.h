// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// While QApplication opens the display: Qt ends a program whose display cannot be opened with
// an abort (and a core dump) after several lines about plugins. Held around that construction,
// this says so in one line and exits with status 2 instead; other messages of the start are
// kept and passed on once the display is open.
#include <QtGlobal>

namespace quillex::app {

class DisplayOpening {
  public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

  private:
    QtMessageHandler previous_;
};

}  // namespace quillex::app
