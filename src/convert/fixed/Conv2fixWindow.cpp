// Conv2fix: comma-delimited to fixed-width by a layout. Departs from the frame: no field
// checks, the destination is opened (and so created) before the source, both open messages
// lack their full stop, and the first fault ends the run.
#include "convert/fixed/CommaToFixed.h"
#include "convert/fixed/LayoutFileWindow.h"
#include "ui/Settings.h"
#include "ui/WindowRegistry.h"

namespace quillex::convert {
namespace {

// The frame owns the run it drives and drops it before runEnded; the conversion itself stays
// with the window so that its fault can still be told afterwards.
class Forwarding final : public core::RecordRun {
  public:
    explicit Forwarding(core::RecordRun& run) : run_(run) {}
    bool step() override { return run_.step(); }

  private:
    core::RecordRun& run_;
};

class Conv2fixWindow final : public LayoutFileWindow {
  public:
    Conv2fixWindow()
        : LayoutFileWindow("Conv2fix",
                           {.caption = "Comma-Delimited to Fixed-Width", .standardChecks = false},
                           LayoutSyntax::Layout) {}

  protected:
    bool openFiles() override {
        if (destination_.open(ui::toPath(destinationText())).failed()) {
            ui::services().messageBox(QStringLiteral("Invalid Destination File"),
                                      ui::Icon::Exclamation);
            return false;
        }
        if (source_.open(ui::toPath(sourceText())).failed()) {
            ui::services().messageBox(QStringLiteral("Invalid Source File"), ui::Icon::Exclamation);
            destination_.close();  // it stays, created empty if it was missing
            return false;
        }
        return true;
    }

    std::unique_ptr<core::RecordRun> createRun() override {
        conversion_ = std::make_unique<CommaToFixedRun>(source_, destination_, takeLayout(),
                                                        ui::Settings::commaDialect());
        return std::make_unique<Forwarding>(*conversion_);
    }

    void runEnded(bool) override {
        const std::string fault = conversion_ ? conversion_->faultText() : std::string();
        conversion_.reset();
        if (fault.empty()) return reportRunError();
        ui::services().messageBox(QString::fromStdString(fault), ui::Icon::Exclamation);
    }

  private:
    std::unique_ptr<CommaToFixedRun> conversion_;
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Conv2fix, quillex::convert::Conv2fixWindow)
