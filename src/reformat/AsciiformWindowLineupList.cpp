/*
 * Offers the sampled fields as a list headed by "(none)", so that list row k is field k; the
 * sample is shared and each text made on request.
 */
#include "reformat/AsciiformWindowLineupList.h"

#include "reformat/SampledTexts.h"
#include "ui/TextBridge.h"

namespace quillex::reformat {

void LineupListModel::setSample(std::shared_ptr<const SampledTexts> sample) {
    beginResetModel();
    sample_ = std::move(sample);
    endResetModel();
}

int LineupListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return 1 + int(sample_ ? sample_->size() : 0);
}

QVariant LineupListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const int k = index.row();
    if (k == 0) return QStringLiteral("(none)");
    // Cut after conversion, by QString characters: "ABCDEFGHIJKLMNO" in field 3 shows as "3
    // ABCDEFGHIJKL".
    return QString::number(k) + "  " + ui::fromBytes(sample_->value(std::size_t(k))).left(12);
}

}  // namespace quillex::reformat
