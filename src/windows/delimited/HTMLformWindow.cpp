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
    core::RunMaker runMaker(const core::RunSettings& settings) override {
        return [dialect = settings.dialect, escape = settings.escapeHtml](
                   core::LineReader& source, core::AppendWriter& destination) {
            return makeCommaToHtmlRun(source, destination, dialect, escape);
        };
    }
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(HTMLform, quillex::convert::HTMLformWindow)
