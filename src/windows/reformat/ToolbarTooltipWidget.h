// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Yellowbox, the tooltip of the reformatter's toolbar, with its two timers: Timer1 shows the
// tip 0.6 s after the mouse came over a button, Timer2 hides it 1.2 s after the last move.
#include <QLabel>

class QPushButton;
class QTimer;

namespace quillex::reformat {

class ToolbarWidget;

class ToolbarTooltipWidget final : public QLabel {
    Q_OBJECT
  public:
    // A child of window, shown below toolbar.
    ToolbarTooltipWidget(ToolbarWidget* toolbar, QWidget* window);

    // Execute is no picture button: its mouse moves are watched here.
    void watchExecute(QPushButton* execute);
    // Execute's key, and its tip naming the key after the button's own text.
    static constexpr int kExecuteKey = Qt::Key_F5;
    static QString executeTip();

  public slots:
    void buttonHovered(int index);
    void dismiss();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void executeHovered();
    void onTimer1();
    int tipWidth(const QString& text) const;
    void place(int left, const QString& text);

    ToolbarWidget* toolbar_;
    QWidget* window_;
    QPushButton* execute_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QString tipText_;
    int tipLeft_ = 0;
};

}  // namespace quillex::reformat
