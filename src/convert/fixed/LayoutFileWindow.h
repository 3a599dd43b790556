#pragma once
// What the three fixed-width converter windows share: the Specbox field with its own picker,
// and the layout file read at every run, after the append question and before any file is
// opened, so that a faulty layout leaves the destination as it was.
#include <QLineEdit>

#include "convert/fixed/FixedLayoutFile.h"
#include "ui/ConverterWindow.h"
#include "ui/TextBridge.h"

namespace quillex::convert {

class LayoutFileWindow : public ui::ConverterWindow {
  protected:
    LayoutFileWindow(const QString& name, Options options, LayoutSyntax syntax)
        : ConverterWindow(name, std::move(options)), syntax_(syntax) {
        specbox_ = new QLineEdit;
        specbox_->setObjectName("Specbox");
        specbox_->setMinimumWidth(320);
        addThirdField(QStringLiteral("Specification File"), specbox_);
        attachFilePicker(specbox_, dialogcontrol3_);
    }

    bool prepareRun() override {
        LayoutReading reading = readLayoutFile(ui::toPath(specbox_->text()), syntax_);
        if (!reading.ok()) {
            ui::services().messageBox(QString::fromStdString(reading.message),
                                      ui::Icon::Exclamation);
            return false;
        }
        layout_ = std::move(reading.layout);
        return true;
    }

    // The table read for this run; a run takes it over.
    Layout takeLayout() { return std::move(layout_); }

  private:
    const LayoutSyntax syntax_;
    QLineEdit* specbox_ = nullptr;
    Layout layout_;
};

}  // namespace quillex::convert
