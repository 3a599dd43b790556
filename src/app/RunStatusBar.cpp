// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunStatusBar.h"

#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <cmath>

#include "app/CharacterSetDialog.h"
#include "core/BlockChoice.h"
#include "ui/RunMeter.h"
#include "ui/Settings.h"

namespace quillex::app {
namespace {

// Decimal megabytes: 50,000,000 bytes in 4 seconds show as 12.5 MB/s.
constexpr double kMegabyte = 1000.0 * 1000.0;
const QString kSeparator = QStringLiteral("  \u00b7  ");

// Large counts with their thousands marked: 8,192,927.
QString grouped(qint64 number) {
    // A fixed English locale keeps the comma as the mark, whatever the system's settings.
    static const QLocale english(QLocale::English);
    return english.toString(number);
}

// Rounds up, so a fraction of a second left still shows as 0:01. Minutes are padded to two digits
// only when there are hours: 65.2 seconds give 1:06, and 3725 seconds give 1:02:05.
QString duration(double seconds) {
    const auto whole = qint64(std::ceil(seconds));
    const qint64 hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    const QString tail = QStringLiteral("%1:%2")
                             .arg(minutes, hours ? 2 : 1, 10, QChar('0'))
                             .arg(rest, 2, 10, QChar('0'));
    return hours ? QStringLiteral("%1:%2").arg(hours).arg(tail) : tail;
}

}  // namespace

// The labels must exist before the three show calls, which set their first state from the
// settings. After that the bar changes only through those methods, an activated child window or a
// signal from the followed meter.
RunStatusBar::RunStatusBar(QMdiArea* area, QWidget* parent) : QStatusBar(parent) {
    setObjectName("RunStatusBar");
    figures_ = new QLabel;
    figures_->setObjectName("RunFigures");
    progress_ = new QProgressBar;
    progress_->setObjectName("RunProgress");
    progress_->setAccessibleName(QStringLiteral("Progress of the run"));
    // The range is in thousandths, not bytes, since the bar's values are int and a source's size
    // may not fit.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(200);
    progress_->hide();
    dialect_ = new QLabel(QStringLiteral("Standard CSV quoting"));
    dialect_->setObjectName("RunDialect");
    // The figures take all the stretch; the permanent widgets sit at the right end.
    addWidget(figures_, 1);
    addPermanentWidget(progress_);
    textEncoding_ = new QLabel;
    textEncoding_->setObjectName("RunCharacterSet");
    processors_ = new QLabel;
    processors_->setObjectName("RunProcessors");
    addPermanentWidget(dialect_);
    addPermanentWidget(textEncoding_);
    addPermanentWidget(processors_);
    showCommaDialect(ui::Settings::commaDialect());
    showTextEncoding(ui::Settings::textEncoding());
    showAllProcessors(ui::Settings::useAllProcessors());
    // A frame that loses the focus to another program reports no active child: keep the last.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub) follow(sub);
    });
}

void RunStatusBar::showCommaDialect(core::CommaDialect dialect) {
    dialect_->setVisible(dialect == core::CommaDialect::Standard);
}

void RunStatusBar::showTextEncoding(const core::TextEncoding& encoding) {
    const QString summary = textEncodingSummary(encoding);
    textEncoding_->setText(summary);
    textEncoding_->setVisible(!summary.isEmpty());
}

void RunStatusBar::showAllProcessors(bool on) {
    processors_->setText(QStringLiteral("All processors (%1)").arg(core::processorCount()));
    processors_->setVisible(on);
}

// Switches the bar to the window's meter. followed_ is updated even when the meter stays the same,
// because keepSummaryOfClosingWindow takes its caption from it.
void RunStatusBar::follow(QMdiSubWindow* sub) {
    followed_ = sub;
    ui::RunMeter* meter = ui::runMeterOf(sub->widget());
    if (meter == meter_) return;
    // Removes both connections to the old meter, so a run in a window no longer followed cannot
    // overwrite the figures.
    if (meter_) disconnect(meter_, nullptr, this, nullptr);
    meter_ = meter;
    if (meter_) {
        connect(meter_, &ui::RunMeter::changed, this, [this] {
            // News from the meter now followed ends the hold on a closed window's summary; the
            // flag must be cleared first, or refresh would return at once.
            keepingClosedSummary_ = false;
            refresh();
        });
        connect(meter_, &ui::RunMeter::closesAfterRun, this,
                &RunStatusBar::keepSummaryOfClosingWindow);
    }
    // closing_ is still set while the closed window awaits deletion, so the activation caused by
    // the closing leaves the summary standing. Once the window is gone the pointer is null, and
    // the next switch to another meter replaces the text.
    if (keepingClosedSummary_ && closing_) return;  // the window after the one that closed
    keepingClosedSummary_ = false;
    if (!meter_) {  // a window that has no runs, as the builder
        figures_->clear();
        progress_->hide();
        return;
    }
    refresh();
}

// Does nothing during a run, as there is no final summary yet. The caption is copied into the text
// now because the window will soon be gone.
void RunStatusBar::keepSummaryOfClosingWindow() {
    if (!meter_ || !followed_ || meter_->running()) return;
    const QString caption = followed_->widget() ? followed_->widget()->windowTitle() : QString();
    figures_->setText(caption + QStringLiteral(": ") + figures(*meter_));
    progress_->hide();
    keepingClosedSummary_ = true;
    closing_ = followed_;
}

void RunStatusBar::refresh() {
    // A window that closed itself after its run leaves its summary standing.
    if (!meter_ || keepingClosedSummary_) return;
    figures_->setText(figures(*meter_));
    // Without a known source size there is no fraction to show, and this test also prevents a
    // division by zero. With 25 MB of 100 MB read the value is 250.
    const bool bar = meter_->running() && meter_->sourceSize() > 0;
    if (bar) {
        progress_->setValue(
            int(1000.0 * double(meter_->bytesRead()) / double(meter_->sourceSize())));
    }
    progress_->setVisible(bar);
}

// Gives an empty text before the first run, a summary after a run, and live figures during one.
QString RunStatusBar::figures(const ui::RunMeter& meter) {
    if (!meter.hasRun()) return {};
    const double seconds = meter.seconds();
    // The units are named in the plural ("records", "fields"): one of them drops the s.
    QString unit = meter.unit();
    if (meter.units() == 1 && unit.endsWith('s')) unit.chop(1);
    const QString count = QStringLiteral("%1 %2").arg(grouped(qint64(meter.units())), unit);
    if (!meter.running()) {
        // Two decimals below ten seconds, one from there on: 3.456 becomes 3.46 and 12.34 becomes
        // 12.3. An end message comes first with the summary in brackets, and the note is then left
        // out.
        const QString summary =
            QStringLiteral("%1 in %2 s").arg(count).arg(seconds, 0, 'f', seconds < 10 ? 2 : 1);
        if (meter.endMessage().isEmpty())
            return meter.note().isEmpty() ? summary : summary + kSeparator + meter.note();
        return meter.endMessage() + QStringLiteral(" (") + summary + ')';
    }
    QStringList parts{count};
    // At zero seconds only the count is shown, since both rates divide by the time.
    if (seconds > 0) {
        parts << QStringLiteral("%1 %2/s")
                     .arg(grouped(qint64(double(meter.units()) / seconds)))
                     .arg(meter.unit())
              << QStringLiteral("%1 MB/s").arg(double(meter.bytesRead()) / kMegabyte / seconds, 0,
                                               'f', 1);
        if (meter.sourceSize() > 0 && meter.bytesRead() > 0) {
            // Assumes the rest is read at the average speed so far: 25 MB of 100 MB in 10 seconds
            // leaves 75 * 10 / 25 = 30 seconds, shown as "0:30 left". The minimum keeps the result
            // from going negative when more bytes were read than the size stated.
            const double left =
                double(meter.sourceSize() - std::min(meter.sourceSize(), meter.bytesRead())) *
                seconds / double(meter.bytesRead());
            parts << duration(left) + QStringLiteral(" left");
        }
    }
    return parts.join(kSeparator);
}

}  // namespace quillex::app
