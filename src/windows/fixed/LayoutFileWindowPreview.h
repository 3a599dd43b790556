// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed-width windows' layout as the preview shows it: a table of its rows and the fields
// a ruler marks (over the source, or over the output where the output is the fixed-width side).
#include <string>

#include "convert/fixed/FixedLayoutFile.h"
#include "ui/PreviewSupplier.h"

namespace quillex::convert {

void describeLayout(const Layout& layout, LayoutSyntax syntax, ui::PreviewRecipe& recipe);

// The layout file read as a run reads it, but only if it is a regular file (else the message
// "No preview for this kind of file"): the preview never opens a FIFO or a device.
LayoutReading readLayoutForPreview(const std::string& path, LayoutSyntax syntax,
                                   const core::TextEncoding& encoding);

}  // namespace quillex::convert
