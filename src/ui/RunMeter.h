// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a window's run, for the main window's status bar: how far through the source
// it is, how many units it converted and for how long, and how it ended. A window that runs
// keeps one as a child (runMeterOf finds it); the status bar reads the active window's.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>

class QWidget;

namespace quillex::ui {

class RunMeter final : public QObject {
    Q_OBJECT
  public:
    // unit: what a step converts, in the plural ("records").
    explicit RunMeter(QWidget* window, QString unit = QStringLiteral("records"));
    // A window closed during its run ends the run: the bar then says so instead of going stale.
    ~RunMeter() override;

    // sourceSize is 0 when it is not known (then no bar and no time left).
    void start(std::uint64_t sourceSize);
    void advance(std::uint64_t bytesRead, std::uint64_t units);
    // message: what the run stopped with; empty for a run that went to its end.
    void finish(const QString& message = {});
    // Said by a window that closes itself once its run is over, so that the summary outlasts it.
    void windowClosesAfterRun() { emit closesAfterRun(); }

    bool running() const { return running_; }
    bool hasRun() const { return hasRun_; }
    std::uint64_t sourceSize() const { return sourceSize_; }
    std::uint64_t bytesRead() const { return bytesRead_; }
    std::uint64_t units() const { return units_; }
    const QString& unit() const { return unit_; }
    double seconds() const;
    const QString& endMessage() const { return endMessage_; }
    // Said after the summary of a run that went to its end; cleared by start().
    void setNote(const QString& note) { note_ = note; }
    const QString& note() const { return note_; }

  signals:
    void changed();
    void closesAfterRun();

  private:
    QString unit_;
    bool running_ = false;
    bool hasRun_ = false;
    std::uint64_t sourceSize_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t units_ = 0;
    QElapsedTimer clock_;
    qint64 endedAfterNs_ = 0;
    QString endMessage_;
    QString note_;
};

// The meter the window keeps, or nullptr.
RunMeter* runMeterOf(const QWidget* window);

}  // namespace quillex::ui
