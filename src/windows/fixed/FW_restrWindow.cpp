// SPDX-License-Identifier: GPL-3.0-or-later
// FW_restr: fixed-width to fixed-width by a restructuring layout, on the frame without its
// field checks; read and write failures are collected and reported at the end.
#include "convert/fixed/FixedRestructure.h"
#include "ui/WindowRegistry.h"
#include "windows/fixed/LayoutFileWindow.h"

namespace quillex::convert {
namespace {

class FW_restrWindow final : public LayoutFileWindow {
  public:
    FW_restrWindow()
        : LayoutFileWindow("FW_restr",
                           {.caption = "Fixed-Width Restructuring",
                            .standardChecks = false,
                            .readsRecordLength = true},
                           LayoutSyntax::Restructuring) {}

  protected:
    core::RunMaker runMakerFor(Layout layout, const core::RunSettings& settings) override {
        return [convert = FixedRestructure(std::move(layout), settings.encoding.columns())](
                   core::LineReader& source, core::AppendWriter& destination) {
            return FixedRestructure::makeRun(source, destination, convert);
        };
    }
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(FW_restr, quillex::convert::FW_restrWindow)
