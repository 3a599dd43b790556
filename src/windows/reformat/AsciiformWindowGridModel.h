// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout grid's rows, stored compactly so that a source of a million fields fits: the
// Number column is computed, the sampled values sit in one buffer, and only rows whose layout
// cells say more than the sample do hold bytes of their own. Cells become QString only when
// shown. Rows are data rows from 1 in this class's own methods, from 0 as model indexes.
#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reformat/AscLayoutFile.h"
#include "reformat/SampledTexts.h"

namespace quillex::reformat {

class SpecGridModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Number = 0, Source = 1, Lineup = 2, Text = 3, Format = 4, Columns = 5 };

    explicit SpecGridModel(QObject* parent = nullptr);
    ~SpecGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int dataRows() const { return int(layout_.size()); }
    // Grows or cuts to n rows; new rows are empty, their number and source too.
    void setDataRows(int n);
    // The grid after sampling: a row per value (number, value, lineup "k  value") and the spare
    // rows. True when the Lineup, Text and Format columns differ from what they were.
    bool setSample(std::vector<std::string>&& values);
    // The sample the rows show; null before the first.
    std::shared_ptr<const SampledTexts> sample() const { return sample_; }

    std::string cellBytes(int row, int column) const;
    // Lineup, Text and Format only: number and source come from the sample.
    void setCellBytes(int row, int column, std::string_view bytes);
    LayoutRow layoutRow(int row) const;

    // The window's row commands on the Lineup, Text and Format columns (the row count stays):
    // each true when it changed a cell.
    bool insertLayoutRow(int row);  // rows from row down move one down; the last row's go
    bool removeLayoutRow(int row);  // rows below move one up; the last row is emptied
    bool clearLayout();

  private:
    // Per row: 0 for an empty layout, kSampled | field for the sampled lineup "field  value",
    // else an index into pool_ of the row's packed cells.
    static constexpr std::uint32_t kSampled = 0x80000000u;
    std::uint32_t store(const LayoutRow& row);
    void release(std::uint32_t entry);
    std::string cellOf(std::uint32_t entry, int column) const;
    LayoutRow rowOf(std::uint32_t entry) const;
    std::vector<std::uint32_t> sampledLayout() const;
    bool anyLayoutFrom(int row) const;
    void layoutChanged(int first, int last);

    std::shared_ptr<const SampledTexts> sample_;
    std::size_t numbered_ = 0;  // rows 1 to this show their sampled number and source
    std::vector<std::uint32_t> layout_;
    std::vector<std::string> pool_;
    std::vector<std::uint32_t> freed_;
};

}  // namespace quillex::reformat
