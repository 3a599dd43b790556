// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/AsciiformWindowLineupList.h"

#include <string>

#include "reformat/SampledTexts.h"
#include "ui/TextBridge.h"

namespace quillex::reformat {
namespace {
constexpr std::size_t kSampleCharacters = 12;
}  // namespace

void LineupListModel::setSample(std::shared_ptr<const SampledTexts> sample) {
    beginResetModel();
    // Ownership is shared, so the listed values stay alive even after the grid has moved on to a
    // newer sample.
    sample_ = std::move(sample);
    endResetModel();
}

int LineupListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return 1 + int(sample_ ? sample_->size() : 0);
}

QVariant LineupListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != kEntryBytesRole)) return {};
    const int k = index.row();
    // "(none)" takes row 0, so row k is field k without an offset, and it has no entry bytes to
    // give. Past this point sample_ is set, since without one rowCount() offers row 0 alone.
    if (k == 0) return role == Qt::DisplayRole ? QVariant(QStringLiteral("(none)")) : QVariant();
    const std::string bytes =
        std::to_string(k) + "  " +
        std::string(ui::leadingCharacters(sample_->value(std::size_t(k)), kSampleCharacters));
    if (role == kEntryBytesRole) return QByteArray::fromStdString(bytes);
    return ui::oneLine(ui::fromBytes(bytes));  // as the cell will show it
}

}  // namespace quillex::reformat
