// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a window's preview from its recipe: the bounded sample of the source, the window's run
// over it into memory, and what the pane shows of both.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "ui/PreviewSupplier.h"

namespace quillex::ui {

struct PreviewReport {
    QString sourceText;          // the source's first lines as they stand (under the ruler, if any)
    QString outputText;          // the output's lines
    QString outcome;             // "20 records shown", or what the run would stop with
    std::string output;          // the exact bytes the run wrote
    QStringList layoutHeadings;  // the fixed-width methods' layout, as a table
    QList<QStringList> layoutRows;
    QString layoutMessage;  // the layout file's own message when it was not read
};

PreviewReport makePreview(const PreviewRecipe& recipe);

// The outcome's texts.
QString recordsShownText(std::uint64_t records);
inline const QString kNoPreviewForKind = QStringLiteral("No preview for this kind of file");

}  // namespace quillex::ui
