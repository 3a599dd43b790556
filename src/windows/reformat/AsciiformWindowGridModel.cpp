// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/AsciiformWindowGridModel.h"

#include <algorithm>

#include "ui/TextBridge.h"

namespace quillex::reformat {
namespace {

// A row's three cells in one string: the lengths of the first two (seven bits a byte, the high
// bit set on all but the last byte), then the bytes of all three. A short row fits in the
// string itself.
void appendLength(std::string& out, std::size_t n) {
    // For example 300 is written as 0xAC 0x02: the low seven bits (44) with the high bit set, then
    // 300 >> 7 = 2. A length below 128 takes one byte.
    for (; n >= 0x80; n >>= 7) out.push_back(char(0x80 | (n & 0x7f)));
    out.push_back(char(n));
}

// Takes the number off the front of the caller's view, so a second call reads the next length and
// what remains are the cells' bytes. 0xAC 0x02 gives 44 | 2 << 7 = 300.
std::size_t takeLength(std::string_view& in) {
    std::size_t n = 0;
    for (int shift = 0; !in.empty(); shift += 7) {
        const auto byte = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        n |= std::size_t(byte & 0x7f) << shift;
        if (byte < 0x80) break;
    }
    return n;
}

std::string packed(const LayoutRow& row) {
    std::string out;
    // The 4 leaves room for two lengths of two bytes each, enough for cells up to 16383 bytes; a
    // longer one only makes the string grow.
    out.reserve(row.lineup.size() + row.text.size() + row.format.size() + 4);
    appendLength(out, row.lineup.size());
    appendLength(out, row.text.size());
    out.append(row.lineup).append(row.text).append(row.format);
    return out;
}

LayoutRow unpacked(std::string_view in) {
    const std::size_t lineup = takeLength(in);
    const std::size_t text = takeLength(in);
    // The format needs no stored length: it is whatever follows the first two cells.
    return {std::string(in.substr(0, lineup)), std::string(in.substr(lineup, text)),
            std::string(in.substr(lineup + text))};
}

bool isEmpty(const LayoutRow& row) {
    return row.lineup.empty() && row.text.empty() && row.format.empty();
}

}  // namespace

SpecGridModel::SpecGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // It also keeps store() from handing out index 0, which in layout_ means a row without layout.
    pool_.emplace_back();  // entry 0 is the empty row
}

SpecGridModel::~SpecGridModel() = default;

int SpecGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : dataRows();
}

int SpecGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant SpecGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const QString text = ui::fromBytes(cellBytes(index.row() + 1, index.column()));
    // A quoted line break of the sample is drawn on the cell's one line; the bytes stay.
    return role == Qt::DisplayRole ? ui::oneLine(text) : text;
}

QVariant SpecGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const kHeadings[Columns] = {"", "Source", "Destination Lineup", "Text",
                                                   "Format"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= Columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kHeadings[section]);
}

Qt::ItemFlags SpecGridModel::flags(const QModelIndex& index) const {
    // Number and source are fixed: a click or a key never makes them current.
    if (!index.isValid() || index.column() <= Source) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SpecGridModel::setDataRows(int n) {
    n = std::max(n, 0);
    const int before = dataRows();
    if (n < before) {
        beginRemoveRows({}, n, before - 1);
        // The pool strings are given back while the entries can still be read; after the resize
        // nothing would refer to them.
        for (int r = n; r < before; ++r) release(layout_[std::size_t(r)]);
        layout_.resize(std::size_t(n));
        // Rows added later must come up blank: with 10 sampled values, a cut to 4 rows and growth
        // to 8 leaves rows 5 to 8 without number and source, though sample_ still holds their
        // values.
        numbered_ = std::min(numbered_, std::size_t(n));
        endRemoveRows();
    } else if (n > before) {
        beginInsertRows({}, before, n - 1);
        layout_.resize(std::size_t(n), 0);
        endInsertRows();
    }
}

std::vector<std::uint32_t> SpecGridModel::sampledLayout() const {
    std::vector<std::uint32_t> layout(sample_->size() + kSpareRows, 0);
    // Row k refers to field k, so row 3 gets 0x80000003; the spare rows at the end stay 0.
    for (std::size_t k = 1; k <= sample_->size(); ++k) layout[k - 1] = kSampled | std::uint32_t(k);
    return layout;
}

bool SpecGridModel::setSample(std::vector<std::string>&& values) {
    auto sample = std::make_shared<const SampledTexts>(std::move(values));
    // The comparison has to come before the reset below, because rowOf() reads the old rows
    // through the old sample_ and pool_. It compares cell contents, not entries, so a row typed to
    // match its sampled lineup counts as unchanged. Another row count is a change by itself.
    bool changed = sample->size() + kSpareRows != layout_.size();
    for (std::size_t k = 1; !changed && k <= layout_.size(); ++k) {
        const LayoutRow now = rowOf(layout_[k - 1]);
        changed = k <= sample->size() ? now != sampledRow(k, sample->value(k)) : !isEmpty(now);
    }
    beginResetModel();
    // Leaves only the empty entry 0. The free list must go with the strings, or store() would
    // reuse an index past the pool's end.
    pool_.resize(1);
    freed_.clear();
    sample_ = std::move(sample);
    numbered_ = sample_->size();
    layout_ = sampledLayout();
    // A TAB in a value carries the rest of the row into the next cells: such rows hold theirs.
    for (std::size_t k = 1; k <= sample_->size(); ++k)
        if (sample_->value(k).find('\t') != std::string_view::npos)
            layout_[k - 1] = store(sampledRow(k, sample_->value(k)));
    endResetModel();
    return changed;
}

// An empty row always becomes 0, which is what lets anyLayoutFrom() test entries without unpacking
// them. Otherwise a freed slot is used before the pool grows.
std::uint32_t SpecGridModel::store(const LayoutRow& row) {
    if (isEmpty(row)) return 0;
    std::string bytes = packed(row);
    if (!freed_.empty()) {
        const std::uint32_t entry = freed_.back();
        freed_.pop_back();
        pool_[entry] = std::move(bytes);
        return entry;
    }
    pool_.push_back(std::move(bytes));
    return std::uint32_t(pool_.size() - 1);
}

// The caller must replace or drop the entry afterwards: the next store() may give the slot to
// another row, and releasing it twice would let two rows share it.
void SpecGridModel::release(std::uint32_t entry) {
    if (entry == 0 || (entry & kSampled)) return;
    // Swapping with a temporary gives the string's memory back, which clear() need not do.
    std::string().swap(pool_[entry]);
    freed_.push_back(entry);
}

LayoutRow SpecGridModel::rowOf(std::uint32_t entry) const {
    if (entry & kSampled) {
        // 0x80000007 gives field 7, looked up in the current sample.
        const std::size_t field = entry & ~kSampled;
        return {sampledLineup(field, sample_->value(field)), {}, {}};
    }
    return entry == 0 ? LayoutRow{} : unpacked(pool_[entry]);
}

std::string SpecGridModel::cellOf(std::uint32_t entry, int column) const {
    LayoutRow row = rowOf(entry);
    return std::move(column == Lineup ? row.lineup : column == Text ? row.text : row.format);
}

std::string SpecGridModel::cellBytes(int row, int column) const {
    if (row < 1 || row > dataRows() || column < 0 || column >= Columns) return {};
    if (column <= Source) {
        if (std::size_t(row) > numbered_) return {};
        return column == Number ? std::to_string(row)
                                : std::string(sample_->sourceCell(std::size_t(row)));
    }
    return cellOf(layout_[std::size_t(row - 1)], column);
}

LayoutRow SpecGridModel::layoutRow(int row) const {
    if (row < 1 || row > dataRows()) return {};
    return rowOf(layout_[std::size_t(row - 1)]);
}

void SpecGridModel::setCellBytes(int row, int column, std::string_view bytes) {
    if (row < 1 || row > dataRows() || column < Lineup || column > Format) return;
    std::uint32_t& entry = layout_[std::size_t(row - 1)];
    // Unpacks the whole row, so an edit to the text of a sampled row carries its lineup along into
    // the pool entry that replaces the reference to the sample.
    LayoutRow cells = rowOf(entry);
    std::string& cell = column == Lineup ? cells.lineup
                        : column == Text ? cells.text
                                         : cells.format;
    if (cell == bytes) return;
    cell.assign(bytes);
    // Released first so that store() can take the same slot again; the reference stays valid, as
    // neither call touches layout_.
    release(entry);
    entry = store(cells);
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

// Takes a row from 1 up that the caller has checked. A sampled lineup counts as layout too.
bool SpecGridModel::anyLayoutFrom(int row) const {
    return std::any_of(layout_.begin() + (row - 1), layout_.end(),
                       [](std::uint32_t entry) { return entry != 0; });
}

void SpecGridModel::layoutChanged(int first, int last) {
    emit dataChanged(index(first - 1, Lineup), index(last - 1, Format), {Qt::DisplayRole});
}

bool SpecGridModel::insertLayoutRow(int row) {
    if (row < 1 || row > dataRows() || !anyLayoutFrom(row)) return false;
    release(layout_.back());
    layout_.back() = 0;
    // Only entries move, not strings: a b c with row 2 inserted becomes a b 0, then a 0 b. A
    // sampled entry keeps its field number, so its lineup moves unchanged while the number and
    // source columns stay put.
    std::rotate(layout_.begin() + (row - 1), layout_.end() - 1, layout_.end());
    layoutChanged(row, dataRows());
    return true;
}

bool SpecGridModel::removeLayoutRow(int row) {
    if (row < 1 || row > dataRows() || !anyLayoutFrom(row)) return false;
    release(layout_[std::size_t(row - 1)]);
    layout_[std::size_t(row - 1)] = 0;
    // Carries the emptied entry to the end: a b c without row 2 becomes a 0 c, then a c 0.
    std::rotate(layout_.begin() + (row - 1), layout_.begin() + row, layout_.end());
    layoutChanged(row, dataRows());
    return true;
}

bool SpecGridModel::clearLayout() {
    if (layout_.empty() || !anyLayoutFrom(1)) return false;
    std::fill(layout_.begin(), layout_.end(), 0);
    // No entry refers to the pool any more. The sample stays, so numbers and sources are still
    // shown.
    pool_.resize(1);
    freed_.clear();
    layoutChanged(1, dataRows());
    return true;
}

}  // namespace quillex::reformat
