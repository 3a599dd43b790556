// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/SpecGridWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "ui/FrameParts.h"
#include "ui/TextBridge.h"
#include "windows/reformat/AsciiformWindowGridModel.h"

namespace quillex::reformat {
namespace {

constexpr int kTextMargin = 3;  // each side of a fixed cell's text
constexpr int kNumberTwips = 300;

// The display-only columns look like the heading row: raised sections with plain text.
class FixedColumnDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.column() > SpecGridWidget::Source) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionHeader header;
        header.rect = option.rect;
        header.palette = option.palette;
        header.palette.setCurrentColorGroup(QPalette::Normal);  // fixed, not disabled-looking
        header.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        header.position = QStyleOptionHeader::Middle;
        header.orientation = Qt::Horizontal;
        header.text = index.data().toString();
        header.textAlignment = index.column() == SpecGridWidget::Number
                                   ? Qt::AlignCenter
                                   : Qt::AlignLeft | Qt::AlignVCenter;
        style->drawControl(QStyle::CE_HeaderSection, &header, painter, widget);
        QRect textRect = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Normal, QPalette::ButtonText));
        const QString text =
            option.fontMetrics.elidedText(header.text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(header.textAlignment), text);
        painter->restore();
    }

    // A cell cut off at its column's edge shows its whole text as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        const QString text = index.data().toString();
        if (event->type() != QEvent::ToolTip || text.isEmpty() ||
            option.fontMetrics.horizontalAdvance(text) <= textWidth(option, index))
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        return true;
    }

  private:
    int textWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        if (index.column() <= SpecGridWidget::Source) return option.rect.width() - 2 * kTextMargin;
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).width();
    }
};

}  // namespace

SpecGridWidget::SpecGridWidget(QWidget* parent)
    : QTableView(parent), model_(new SpecGridModel(this)) {
    static_assert(kColumns == SpecGridModel::Columns);
    setObjectName("Thegrid");
    setModel(model_);
    horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < kColumns; ++c) ownWidth_[std::size_t(c)] = leastWidth(c);
    // The user may widen a column by its heading's edge; the specified width is the least.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { onSectionResized(column, width); });
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);  // cells change through lists and dialogs
    // Tab goes on to the list beside the grid and Shift+Tab comes back, the current cell staying
    // where it was; the arrows, Home and End move between the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setItemDelegate(new FixedColumnDelegate(this));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        emit cellClicked(index.row() + 1, index.column());
    });
    connect(
        selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& now) { emit currentCellChanged(now.row() + 1, now.column()); });
    setDataRows(1);
}

void SpecGridWidget::fitNumberColumn() {
    // The specified width is the least; the widest row number must show whole.
    const QString widest(QString::number(std::max(dataRows(), 1)).size(), QLatin1Char('9'));
    const int needed = fontMetrics().horizontalAdvance(widest) + 2 * kTextMargin + 4;
    // A width the user set stays, unless the numbers need more.
    const int least = std::max(ui::twips(kNumberTwips), needed);
    int& width = ownWidth_[Number];
    width = userWidth_[Number] ? std::max(width, least) : least;
    layOutColumns();  // the other columns keep their widths
}

void SpecGridWidget::fitColumnsToContent() {
    for (int c = Source; c < kColumns; ++c) {
        if (userWidth_[c]) continue;
        const int needed = std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        ownWidth_[std::size_t(c)] = std::max(leastWidth(c), std::min(needed, widthCap()));
    }
    layOutColumns();
}

int SpecGridWidget::widthCap() const {
    return 40 * fontMetrics().averageCharWidth();
}

void SpecGridWidget::layOutColumns() {
    const bool grew = preferredWidth() > minimumWidth();
    setMinimumWidth(preferredWidth());
    // The room beyond the columns' own widths goes to the columns the user has not sized, in
    // proportion to their widths: a wider window shows more of each.
    int room = std::max(0, width() - preferredWidth());
    int sharing = 0;
    for (int c = Source; c < kColumns; ++c)
        if (!userWidth_[c]) sharing += ownWidth_[std::size_t(c)];
    for (int c = 0; c < kColumns; ++c) {
        const int own = ownWidth_[std::size_t(c)];
        int share = 0;
        if (c != Number && !userWidth_[c]) {
            share = int(qint64(room) * own / sharing);  // the last one takes what is left
            room -= share;
            sharing -= own;
        }
        setWidth(c, own + share);
    }
    if (grew) emit neededWidthGrew();
}

void SpecGridWidget::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layOutColumns();
}

int SpecGridWidget::leastWidth(int column) const {
    static constexpr std::array<int, kColumns> kTwips = {kNumberTwips, 1200, 1880, 1320, 1440};
    return ui::twips(kTwips[std::size_t(column)]);
}

void SpecGridWidget::setWidth(int column, int width) {
    settingWidth_ = true;
    setColumnWidth(column, width);
    settingWidth_ = false;
}

void SpecGridWidget::onSectionResized(int column, int newWidth) {
    if (settingWidth_) return;
    userWidth_[column] = true;
    ownWidth_[std::size_t(column)] = std::max(newWidth, leastWidth(column));
    if (column == Number) return fitNumberColumn();  // the numbers must still show whole
    layOutColumns();
}

int SpecGridWidget::dataRows() const {
    return model_->dataRows();
}

void SpecGridWidget::setDataRows(int n) {
    model_->setDataRows(n);
    fitNumberColumn();
}

bool SpecGridWidget::setSample(std::vector<std::string>&& values) {
    const bool changed = model_->setSample(std::move(values));
    fitNumberColumn();
    return changed;
}

std::shared_ptr<const SampledTexts> SpecGridWidget::sample() const {
    return model_->sample();
}

QString SpecGridWidget::cell(int row, int column) const {
    return model_->index(row - 1, column).data(Qt::EditRole).toString();
}

void SpecGridWidget::setCell(int row, int column, const QString& text) {
    model_->setCellBytes(row, column, ui::toBytesLike(text, model_->cellBytes(row, column)));
}

// Only bytes are kept: a cell's text is always its bytes as shown, so the bytes it was loaded
// with are what it gives back until its text is set.
std::string SpecGridWidget::cellBytes(int row, int column) const {
    return model_->cellBytes(row, column);
}

void SpecGridWidget::setCellBytes(int row, int column, std::string_view bytes) {
    model_->setCellBytes(row, column, bytes);
}

LayoutRow SpecGridWidget::layoutRow(int row) const {
    return model_->layoutRow(row);
}

std::vector<LayoutRow> SpecGridWidget::layoutRows(std::size_t first, std::size_t count) const {
    std::vector<LayoutRow> rows;
    rows.reserve(count);
    for (std::size_t r = first; r < first + count; ++r) rows.push_back(model_->layoutRow(int(r)));
    return rows;
}

bool SpecGridWidget::insertLayoutRow(int row) {
    return model_->insertLayoutRow(row);
}

bool SpecGridWidget::removeLayoutRow(int row) {
    return model_->removeLayoutRow(row);
}

bool SpecGridWidget::clearLayout() {
    return model_->clearLayout();
}

GridSnapshot SpecGridWidget::snapshot() const {
    return takeSnapshot(std::size_t(dataRows()),
                        [this](std::size_t i) { return model_->layoutRow(int(i) + 1); });
}

void SpecGridWidget::setCurrent(int row, int column) {
    selectionModel()->setCurrentIndex(model_->index(row - 1, column),
                                      QItemSelectionModel::ClearAndSelect);
}

int SpecGridWidget::preferredWidth() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (const int own : ownWidth_) width += own;
    return width;
}

}  // namespace quillex::reformat
