// SPDX-License-Identifier: GPL-3.0-or-later
// Fixedwform: fixed-width to comma-delimited by an extraction layout, on the frame without its
// field checks; read and write failures are collected and reported at the end.
#include "convert/fixed/FixedToComma.h"
#include "ui/WindowRegistry.h"
#include "windows/fixed/LayoutFileWindow.h"

namespace quillex::convert {
namespace {

class FixedwformWindow final : public LayoutFileWindow {
  public:
    FixedwformWindow()
        : LayoutFileWindow("Fixedwform",
                           {.caption = "Fixed-Width to Comma-Delimited",
                            .standardChecks = false,
                            .readsRecordLength = true},
                           LayoutSyntax::Extraction) {}

  protected:
    core::RunMaker runMakerFor(Layout layout, const core::RunSettings& settings) override {
        return [convert =
                    FixedToComma(std::move(layout), settings.dialect, settings.encoding.columns())](
                   core::LineReader& source, core::AppendWriter& destination) {
            return std::make_unique<core::LineByLineRun<FixedToComma>>(source, destination,
                                                                       convert);
        };
    }
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Fixedwform, quillex::convert::FixedwformWindow)
