// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lineup pick list's entries: "(none)", then "k  value" for each sampled field (the first
// 12 characters of the value, as the sampled bytes), made when shown from the sample the grid
// holds.
#include <QAbstractListModel>
#include <memory>

namespace quillex::reformat {

class SampledTexts;

// A pick-list entry's bytes, beside the text it shows: what a choice puts into the cell.
inline constexpr int kEntryBytesRole = Qt::UserRole + 1;

class LineupListModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    // The fields listed from now on; null for "(none)" alone.
    void setSample(std::shared_ptr<const SampledTexts> sample);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::shared_ptr<const SampledTexts> sample_;
};

}  // namespace quillex::reformat
