// SPDX-License-Identifier: GPL-3.0-or-later
// Combrecords: every N lines joined into one record. On the frame with its departures: no field
// checks, the counter cleared at the start, the destination opened first and its failure shown
// only at the first write, "Invalid Source File" without a full stop, and the first error in the
// loop ends the run.
#include <QComboBox>

#include "convert/delimited/CombineRecords.h"
#include "ui/ConverterWindow.h"
#include "ui/FrameParts.h"
#include "ui/WindowRegistry.h"

namespace quillex::convert {
namespace {

class CombrecordsWindow final : public ui::ConverterWindow {
  public:
    CombrecordsWindow()
        : ConverterWindow("Combrecords", {.caption = "Combine Records",
                                          .counterLabelName = "Combrecords",
                                          .standardChecks = false,
                                          .clearCounterAtStart = true,
                                          .openOrder = kCombineRecordsOpenOrder,
                                          .invalidSourceText = "Invalid Source File",
                                          .reportInvalidDestination = false}) {
        // A fixed list: no group size outside 1 to 25 can be chosen.
        specbox_ = ui::makeDropDownList("Specbox");
        specbox_->setEditable(false);
        for (int n = 1; n <= 25; ++n) specbox_->addItem(QString::number(n));
        specbox_->setCurrentIndex(0);
        addThirdField(QStringLiteral("Number of Records"), specbox_);
    }

  protected:
    core::RunMaker runMaker(const core::RunSettings&) override {
        return [count = count()](core::LineReader& source, core::AppendWriter& destination) {
            return std::make_unique<CombineRecordsRun>(source, destination, count);
        };
    }

    // A block holds whole groups.
    std::uint64_t linesPerBlockUnit() const override { return count(); }

    void runEnded(core::RecordRun*, bool) override {
        // A destination that could not be opened shows itself at the first write: with nothing
        // read from the source there was none.
        if (sourceBytesRead() == 0 && sourceError().ok()) return;
        reportRunError();
    }

  private:
    std::uint64_t count() const { return std::uint64_t(specbox_->currentText().toInt()); }

    QComboBox* specbox_ = nullptr;
};

}  // namespace
}  // namespace quillex::convert

QUILLEX_REGISTER_WINDOW(Combrecords, quillex::convert::CombrecordsWindow)
