// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fixed/LayoutFileWindowPreview.h"

#include "core/SourceSample.h"
#include "ui/Preview.h"
#include "ui/TextBridge.h"

namespace quillex::convert {
namespace {

// Turns a parsed layout into what the preview displays, and reads the layout file for it under
// stricter conditions than a plain read by path. The description fills a recipe with headings, one
// table row per field and the column ranges a ruler marks, all chosen by the layout's syntax.
// Reading goes through a size-limited copy, and a file that is not regular yields a message
// instead of a layout.
QString alignmentText(Align align) {
    switch (align) {
        case Align::Left:
            return QStringLiteral("L left");
        case Align::Right:
            return QStringLiteral("R right");
        case Align::Zero:
            return QStringLiteral("Z right, zeros");
    }
    return {};
}

}  // namespace

// Appends to the recipe's rows and ruler fields without clearing them, so it expects a recipe in
// which both are still empty.
void describeLayout(const Layout& layout, LayoutSyntax syntax, ui::PreviewRecipe& recipe) {
    switch (syntax) {
        case LayoutSyntax::Extraction:
            recipe.layoutHeadings = {"Field", "Start", "Length", "Kind"};
            recipe.sourceInColumns = true;
            break;
        case LayoutSyntax::Layout:
            recipe.layoutHeadings = {"Field", "Width", "Alignment"};
            recipe.rulerOverOutput = true;
            recipe.outputInColumns = true;
            break;
        case LayoutSyntax::Restructuring:
            recipe.layoutHeadings = {"Field", "Width", "Alignment", "Start", "Length"};
            recipe.sourceInColumns = true;
            recipe.outputInColumns = true;
            break;
    }
    // Layout rows carry no start of their own for the ruler, so it is summed from the widths,
    // counting from 1: widths 5, 3 and 4 begin at columns 1, 6 and 9.
    std::size_t outputColumn = 1;
    int field = 0;
    for (const LayoutRow& row : layout.rows) {
        const QString number = QString::number(++field);
        const QString start = QString::number(row.start);
        const QString length = QString::number(row.length);
        const QString width = QString::number(row.width);
        switch (syntax) {
            case LayoutSyntax::Extraction:
                recipe.layoutRows.append(
                    {number, start, length,
                     row.numeric ? QStringLiteral("numeric") : QStringLiteral("text")});
                recipe.rulerFields.emplace_back(row.start, row.length);
                break;
            case LayoutSyntax::Layout:
                recipe.layoutRows.append({number, width, alignmentText(row.align)});
                recipe.rulerFields.emplace_back(outputColumn, row.width);
                outputColumn += row.width;
                break;
            case LayoutSyntax::Restructuring:
                recipe.layoutRows.append({number, width, alignmentText(row.align), start, length});
                // The ruler marks where the field lies in the source; the output width appears
                // only in the table.
                recipe.rulerFields.emplace_back(row.start, row.length);
                break;
        }
    }
}

LayoutReading readLayoutForPreview(const std::string& path, LayoutSyntax syntax,
                                   const core::TextEncoding& encoding) {
    // Read from a copy: a name swapped for a FIFO after the check is never opened by name.
    constexpr std::size_t kLayoutLimit = 1024 * 1024;
    // Must outlive the read below, which reaches the copy through this object's descriptor.
    core::SourceSample sample;
    const core::SourceSample::Status status = sample.take(path, kLayoutLimit);
    if (status == core::SourceSample::Status::NotRegular) {
        LayoutReading refused;
        refused.message = ui::toBytes(ui::kNoPreviewForKind);
        return refused;
    }
    // A cut copy is passed over, since it would lack the layout's last rows. The /proc path lets
    // the reader, which takes a file name, open the copy through its descriptor.
    if (status == core::SourceSample::Status::Copied && !sample.cut())
        return readLayoutFile("/proc/self/fd/" + std::to_string(sample.fd()), syntax, encoding);
    return readLayoutFile(path, syntax, encoding);  // missing, or a regular file too large to copy
}

}  // namespace quillex::convert
