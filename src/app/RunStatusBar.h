#pragma once
// The main window's status bar: the run of the active child window, with a bar over the
// source's bytes, the rates and the time left while it runs, and a summary after it.
#include <QPointer>
#include <QStatusBar>

#include "core/CommaDialect.h"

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

    // What the bar says about a meter, as shown (also used by the tests).
    static QString figures(const ui::RunMeter& meter);

  private:
    void follow(QMdiSubWindow* sub);
    void refresh();

    QLabel* figures_;
    QProgressBar* progress_;
    QLabel* dialect_;
    QPointer<ui::RunMeter> meter_;
};

}  // namespace quillex::app
