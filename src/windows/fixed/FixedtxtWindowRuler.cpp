// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fixed/FixedtxtWindowRuler.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <cmath>

namespace quillex::convert {

// Draws a column scale for a plain text editor and makes a label with the caret's position.
// Painting stores no positions: each repaint asks the editor for its font, scroll offset and
// caret, so the scroll and caret signals need only request an update. Ticks and caret marker share
// one column-to-pixel conversion, which keeps them in step.
ColumnRuler::ColumnRuler(QPlainTextEdit* text, QWidget* parent) : QWidget(parent), text_(text) {
    setObjectName("Ruler");
    setAccessibleName(QStringLiteral("Column ruler"));
    setFont(text->font());
    connect(text->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    connect(text, &QPlainTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
}

double ColumnRuler::columnWidth() const {
    // One digit's advance stands for every column, which holds only in a fixed-pitch font; it
    // stays fractional because rounding would add up along the line.
    return QFontMetricsF(text_->font()).horizontalAdvance(QLatin1Char('0'));
}

double ColumnRuler::xOfColumn(int column) const {
    // The text begins at the viewport's left edge plus the document's margin, less the scroll.
    const QPoint viewport = text_->viewport()->mapTo(window(), QPoint(0, 0));
    // Mapping through the window works without a parent-child link between ruler and editor, but
    // both must be in the same window.
    const double left = mapFrom(window(), viewport).x() + text_->document()->documentMargin() -
                        text_->horizontalScrollBar()->value();
    return left + (column - 1) * columnWidth();
}

QSize ColumnRuler::sizeHint() const {
    return {text_->sizeHint().width(), fontMetrics().height() + 8};
}

void ColumnRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    const int bottom = height() - 1;
    const double width = columnWidth();
    // Starts at the column under the left edge, so scrolled-off columns cost nothing: with column
    // 1 at -96 and a width of 8, 96 / 8 + 1 gives 13. Unscrolled, the margin makes the result 0,
    // hence the lower bound of 1.
    const int first = std::max(1, int(std::floor((0 - xOfColumn(1)) / width)) + 1);
    for (int column = first;; ++column) {
        const double x = xOfColumn(column);
        if (x > this->width()) break;
        const int tick = column % 10 == 0 ? height() / 2 : column % 5 == 0 ? 5 : 3;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom - tick));
        if (column % 10 == 0)
            painter.drawText(QPointF(x + 2, fontMetrics().ascent() + 1), QString::number(column));
    }
    // The caret's column.
    const int caret = text_->textCursor().positionInBlock() + 1;
    // Half a width further, the marker points at the middle of the column.
    const double x = xOfColumn(caret) + width / 2;
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(
        QPolygonF({QPointF(x - 4, bottom - 5), QPointF(x + 4, bottom - 5), QPointF(x, bottom)}));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, bottom, this->width(), bottom);
}

QLabel* makeLineColumnLabel(QPlainTextEdit* text) {
    auto* label = new QLabel;
    label->setObjectName("LineColumn");
    label->setAccessibleName(QStringLiteral("Line and column"));
    const auto show = [label, text] {
        const QTextCursor cursor = text->textCursor();
        label->setText(QStringLiteral("Line %1, Column %2")
                           .arg(cursor.blockNumber() + 1)
                           .arg(cursor.positionInBlock() + 1));
    };
    // With the label as context object, the connection ends when the label is destroyed.
    QObject::connect(text, &QPlainTextEdit::cursorPositionChanged, label, show);
    // The signal reports only later moves, so the first text is set here.
    show();
    return label;
}

}  // namespace quillex::convert
