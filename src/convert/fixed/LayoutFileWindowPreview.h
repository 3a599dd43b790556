#pragma once
// The fixed-width windows' layout as the preview shows it: a table of its rows and the fields
// a ruler marks (over the source, or over the output where the output is the fixed-width side).
#include "convert/fixed/FixedLayoutFile.h"
#include "ui/PreviewSupplier.h"

namespace quillex::convert {

void describeLayout(const Layout& layout, LayoutSyntax syntax, ui::PreviewRecipe& recipe);

}  // namespace quillex::convert
