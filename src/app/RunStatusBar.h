// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status bar: the run of the active child window, with a bar over the
// source's bytes, the rates and the time left while it runs, and a summary after it.
#include <QPointer>
#include <QStatusBar>

#include "core/CommaDialect.h"
#include "core/TextEncoding.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;

namespace quillex::ui {
class RunMeter;
}

namespace quillex::app {

class RunStatusBar final : public QStatusBar {
    Q_OBJECT
  public:
    explicit RunStatusBar(QMdiArea* area, QWidget* parent = nullptr);

    // Marks the standard dialect at the bar's right end while it is the one runs use.
    void showCommaDialect(core::CommaDialect dialect);
    // Names the character sets runs use, while any are chosen.
    void showTextEncoding(const core::TextEncoding& encoding);
    // Says how many processors runs take, while they take them all.
    void showAllProcessors(bool on);

    // What the bar says about a meter, as shown (also used by the tests).
    static QString figures(const ui::RunMeter& meter);

  private:
    void follow(QMdiSubWindow* sub);
    void refresh();
    // The followed window closes itself after its run: its summary stays, with its caption.
    void keepSummaryOfClosingWindow();

    QLabel* figures_;
    QProgressBar* progress_;
    QLabel* dialect_;
    QLabel* textEncoding_;
    QLabel* processors_;
    QPointer<ui::RunMeter> meter_;
    QPointer<QMdiSubWindow> followed_;
    // While a closed window's summary is shown: that window until it is gone (the activation
    // its closing brings does not replace the summary; a later one does).
    bool keepingClosedSummary_ = false;
    QPointer<QMdiSubWindow> closing_;
};

}  // namespace quillex::app
