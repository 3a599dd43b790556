// SPDX-License-Identifier: GPL-3.0-or-later
// Tabform: tab-separated to comma-delimited, on the standard frame with all of its steps.
#include "convert/delimited/TabToComma.h"
#include "ui/ConverterWindow.h"
#include "ui/WindowRegistry.h"

namespace quillex::convert {
namespace {

class TabformWindow final : public ui::ConverterWindow {
  public:
    TabformWindow() : ConverterWindow("Tabform", {.caption = "Tab to Comma-Delimited"}) {}

  protected:
    core::RunMaker runMaker(const core::RunSettings& settings) override {
        return [dialect = settings.dialect](core::LineReader& source,
                                            core::AppendWriter& destination) {
            return makeTabToCommaRun(source, destination, dialect);
        };
    }
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Tabform, quillex::convert::TabformWindow)
