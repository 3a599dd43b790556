// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformatter window's body: the grid on the left and the place of its pick lists on the
// right, both as tall as the body. Each has at least its minimum width; the width beyond that
// is shared equally while the lists can still widen (up to their maximum), and the grid takes
// the rest, so a wider window always widens the grid too.
#include <QLayout>
#include <QList>

namespace quillex::reformat {

class GridAndListsLayout final : public QLayout {
  public:
    GridAndListsLayout(QWidget* grid, QWidget* lists);
    ~GridAndListsLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    QSize total(QSize (QLayoutItem::*size)() const) const;

    QList<QLayoutItem*> items_;  // the grid, then the lists
};

}  // namespace quillex::reformat
