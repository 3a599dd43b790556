// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The builder's column ruler: a mark for every column of the text below it, a longer one with
// its number every ten, and the caret's column marked; it follows the text's horizontal scroll.
// Beside it, the caret's line and column as a label.
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace quillex::convert {

class ColumnRuler final : public QWidget {
    Q_OBJECT
  public:
    explicit ColumnRuler(QPlainTextEdit* text, QWidget* parent = nullptr);

    // Where column (from 1) begins, in the ruler's coordinates.
    double xOfColumn(int column) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double columnWidth() const;

    QPlainTextEdit* text_;
};

// A label that shows "Line L, Column C" for the caret of text, kept up to date.
QLabel* makeLineColumnLabel(QPlainTextEdit* text);

}  // namespace quillex::convert
