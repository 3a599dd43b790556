// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/ToolbarTooltipWidget.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "ui/FrameParts.h"
#include "windows/reformat/ToolbarWidget.h"

namespace quillex::reformat {
// Shows a yellow label below the toolbar for the button under the mouse and takes it down again. A
// hover, through buttonHovered or through the event filter on Execute, stores the text and left
// edge in tipText_ and tipLeft_ and starts both timers. onTimer1 then places and shows the label;
// dismiss hides it. A label already up moves to the next button at once, with no new delay.
// watchExecute must run before moves over Execute count, as execute_ starts out null.
ToolbarTooltipWidget::ToolbarTooltipWidget(ToolbarWidget* toolbar, QWidget* window)
    : QLabel(window), toolbar_(toolbar), window_(window) {
    setObjectName("Yellowbox");
    setAutoFillBackground(true);
    QPalette tipPalette = palette();
    tipPalette.setColor(QPalette::Window, QColor(255, 255, 128));
    tipPalette.setColor(QPalette::WindowText, Qt::black);
    setPalette(tipPalette);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    hide();

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(600);
    connect(timer1_, &QTimer::timeout, this, &ToolbarTooltipWidget::onTimer1);
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(1200);
    connect(timer2_, &QTimer::timeout, this, &ToolbarTooltipWidget::dismiss);
}

QString ToolbarTooltipWidget::executeTip() {
    return QStringLiteral("Convert ASCII file") + QStringLiteral(" (") +
           QKeySequence(kExecuteKey).toString(QKeySequence::NativeText) + QLatin1Char(')');
}

void ToolbarTooltipWidget::watchExecute(QPushButton* execute) {
    execute_ = execute;
    // Without tracking, moves arrive only while a mouse button is held, and a plain hover would
    // never reach the filter.
    execute_->setMouseTracking(true);
    execute_->installEventFilter(this);
}

int ToolbarTooltipWidget::tipWidth(const QString& text) const {
    return window_->fontMetrics().horizontalAdvance(text) + ui::twips(72) + 2 * frameWidth();
}

void ToolbarTooltipWidget::place(int left, const QString& text) {
    const QPoint below = toolbar_->mapTo(window_, QPoint(0, toolbar_->height()));
    setText(text);
    setGeometry(left, below.y() + ui::twips(30), tipWidth(text),
                window_->fontMetrics().height() + 4);
    raise();
}

// Timer1 is switched on, not restarted: while the mouse keeps moving over the buttons the
// tooltip still comes 0.6 s after it arrived. Timer2 restarts with every move.
void ToolbarTooltipWidget::buttonHovered(int index) {
    if (!timer1_->isActive()) timer1_->start();
    timer2_->stop();
    timer2_->start();
    tipText_ = ToolbarWidget::tooltipText(index);
    tipLeft_ = toolbar_->button(index)->mapTo(window_, QPoint(0, 0)).x();
    // The label's own x tells which button it was last placed for. Over a gap it goes to -2000, so
    // the next button's x differs and the tip is placed afresh.
    if (x() != tipLeft_) {
        if (tipText_.isEmpty())
            move(-2000, y());
        else
            place(tipLeft_, tipText_);
    }
}

void ToolbarTooltipWidget::executeHovered() {
    if (!timer1_->isActive()) timer1_->start();
    timer2_->stop();
    timer2_->start();
    tipText_ = executeTip();
    tipLeft_ = execute_->mapTo(window_, QPoint(0, 0)).x();
    // A hidden tip is left alone here; onTimer1 places it from the stored text and position.
    if (isVisible() && text() != tipText_) place(tipLeft_, tipText_);
}

// Timer1 must stop too, or its next tick would show the tip again. Mouse arriving at 0 s and last
// moving at 0.5 s: shown at 0.6 s, gone at 1.7 s.
void ToolbarTooltipWidget::dismiss() {
    hide();
    timer1_->stop();
}

void ToolbarTooltipWidget::onTimer1() {
    // Timer1 repeats while the tip is up. Such a tick changes nothing unless the mouse is over a
    // gap, whose empty text hides the label.
    if (tipText_.isEmpty()) {
        resize(1, height());
        hide();
    } else if (isHidden()) {
        place(tipLeft_, tipText_);
        show();
    }
}

bool ToolbarTooltipWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == execute_ && event->type() == QEvent::MouseMove) {
        executeHovered();
        // Not a move over the toolbar's background; a held button still tracks the mouse.
        return static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
    }
    return QLabel::eventFilter(watched, event);
}

// The mouse on the tip itself drops it.
void ToolbarTooltipWidget::mouseMoveEvent(QMouseEvent*) {
    dismiss();
}

void ToolbarTooltipWidget::mousePressEvent(QMouseEvent*) {
    dismiss();
}

}  // namespace quillex::reformat
