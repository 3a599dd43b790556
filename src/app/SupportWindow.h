// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Technical Support": how to get help with the program.
#include <QWidget>

namespace quillex::app {

class SupportWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit SupportWindow(QWidget* parent = nullptr);
    static QString supportText();
};

}  // namespace quillex::app
