// SPDX-License-Identifier: GPL-3.0-or-later
// HTMLform: comma-delimited records to HTML table rows, on the standard frame with all of its
// steps; the counter counts records, which may each take several source lines.
#include "convert/delimited/CommaToHtml.h"
#include "ui/ConverterWindow.h"
#include "ui/WindowRegistry.h"

namespace quillex::convert {
namespace {

class HTMLformWindow final : public ui::ConverterWindow {
  public:
    HTMLformWindow() : ConverterWindow("HTMLform", {.caption = "HTML Table Tags"}) {}

  protected:
    std::unique_ptr<core::RecordRun> createRun(core::LineReader& source,
                                               core::AppendWriter& destination,
                                               const core::RunSettings& settings) override {
        return makeCommaToHtmlRun(source, destination, settings.dialect, settings.escapeHtml);
    }
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(HTMLform, quillex::convert::HTMLformWindow)
