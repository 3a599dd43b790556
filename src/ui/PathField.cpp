// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PathField.h"

#include <QLabel>
#include <QLineEdit>

namespace quillex::ui {

void showPath(QWidget* field, const QString& path) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(path);
        showPathEnd(edit);
    } else if (auto* label = qobject_cast<QLabel*>(field)) {
        label->setText(path);
        // A label is clipped at its right edge: a path too long for it is aligned to the right,
        // so that the file's name shows.
        const bool tooLong =
            label->fontMetrics().horizontalAdvance(path) > label->contentsRect().width();
        label->setAlignment(Qt::AlignVCenter | (tooLong ? Qt::AlignRight : Qt::AlignLeft));
    }
    updatePathTooltip(field);
}

void showPathEnd(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->end(false);
}

void updatePathTooltip(QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        field->setToolTip(edit->text());
    else if (auto* label = qobject_cast<QLabel*>(field))
        field->setToolTip(label->text());
}

}  // namespace quillex::ui
