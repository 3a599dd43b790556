// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame shared by the single-purpose converter windows: file fields with their pickers,
// Execute/Close/Stop, the record counter and the run skeleton (checks, append question, opening
// the files, the record loop driven in slices from the event loop, the closing error report).
// A window supplies its conversion (runMaker) and its departures (Options and the hooks). Under
// Options > "Use all processors" a method that can be cut into blocks runs on a thread of its
// own over blocks converted on every processor (BlockedRun), with the same bytes and endings.
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/OpenOrder.h"
#include "core/PendingOpen.h"
#include "core/PreviewRun.h"
#include "core/RecordRun.h"
#include "core/RunSettings.h"
#include "ui/BlockedRun.h"
#include "ui/PreviewSupplier.h"
#include "ui/RememberedFolders.h"
#include "ui/Services.h"
#include "ui/SlicedRun.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace quillex::ui {

class RunMeter;

class ConverterWindow : public QWidget, public PreviewSupplier {
    Q_OBJECT
  public:
    ~ConverterWindow() override;

    // From Execute to the run's end, including a wait for a named pipe's other end.
    bool isRunning() const { return run_ != nullptr || opening_ || blocked_.running(); }
    // Whether the last run started went over blocks on several processors.
    bool ranInBlocks() const { return inBlocks_; }
    // How long each slice of a run converts (SlicePump::kOneBatch: a batch, for tests).
    void setSliceBudget(std::chrono::nanoseconds budget) { driver_.setBudget(budget); }
    // Ends a running run at once, keeping (flushing) what was written; no message.
    void abandonRun();

    // The preview's run: the window's own run over the source as typed, with no question asked.
    PreviewRecipe previewRecipe() override;

  public slots:
    void execute();      // OKButton_0
    void requestStop();  // Stopbutton

  protected:
    struct Options {
        QString caption;
        QString sourceLabel = QStringLiteral("Source File ");
        QString destinationLabel = QStringLiteral("Destination File ");
        bool editableFileFields = true;  // else bordered labels set only by the pickers
        bool hasCounter = true;          // Statusbox with Label3 "Counter"
        QString counterLabelName = QStringLiteral("Label3");
        bool standardChecks = true;  // the three field checks
        bool clearCounterAtStart = false;
        core::OpenOrder openOrder = core::OpenOrder::SourceFirst;  // the engine's
        QString invalidSourceText = QStringLiteral("Invalid Source File.");
        QString invalidDestinationText = QStringLiteral("Invalid Destination File.");
        bool reportInvalidDestination = true;
        bool beepOnStop = true;                       // the standard beep when Stop ends a run
        QString runUnit = QStringLiteral("records");  // what a step converts, for the status bar
        // Reads fixed-width records, which may come without line ends (the record length of
        // Options > Character Set...); other windows read lines whatever it says.
        bool readsRecordLength = false;
        // A step converts something other than a record (a field): the counts are of steps,
        // on all processors too.
        bool countsSteps = false;
    };

    ConverterWindow(const QString& name, Options options, QWidget* parent = nullptr);

    // Adds the third input row (Label4 and the control named Specbox, or Delimiterlist).
    void addThirdField(const QString& labelText, QWidget* field);
    // Puts a control below the fields next in the keyboard order, before the buttons.
    void addToFieldOrder(QWidget* field);
    // Makes a text field open a file picker (filter "Text(*.txt)|*.txt") when clicked or on
    // Enter (on Space too, where the field is a label).
    void attachFilePicker(QWidget* field, FileDialogState& dialog);

    QString sourceText() const;
    QString destinationText() const;
    static QString fieldText(const QWidget* field);

    // Hooks of the run, in the order they are called; each returns false to end the run.
    virtual bool checkFields();                 // default: the three standard checks, if enabled
    bool refuseFolderDestination();             // a folder is refused before anything is asked
    virtual bool confirmAppend();               // default: the question for a non-empty destination
    virtual bool prepareRun() { return true; }  // window checks, layout reading
    // The files open in Options' order, with their messages; a named pipe is waited for from
    // the event loop. Called once the destination is open: false closes the files and ends.
    virtual bool destinationOpened() { return true; }
    // The window's conversion, made when Execute passed its checks or the preview was made, with
    // the run's settings (ui::runSettings): it makes the run over source_ and destination_ for
    // Execute, over memory for the preview (which may run beside Execute's run), or over each
    // block of a run on several processors, from their threads. So it holds copies of what it
    // needs of the window's fields and reads nothing of the window.
    virtual core::RunMaker runMaker(const core::RunSettings& settings) = 0;
    // How many lines a block of a run on several processors holds a multiple of.
    virtual std::uint64_t linesPerBlockUnit() const { return 1; }
    // After the files are closed, with the run that ended (destroyed after this call), null
    // after a run over blocks: completed is false after Stop. Default: reports the error.
    virtual void runEnded(core::RecordRun* run, bool completed);
    // The message of a fault the run ended on that is its own (not a read or write error).
    virtual QString runFault(const core::RecordRun&) const { return {}; }
    // The fault the last run ended on: runFault of the run, or after a run over blocks the
    // note that ended it. run is null after a run over blocks.
    QString endingFault(const core::RecordRun* run) const;
    // Closes the window after its run, its summary kept in the main window's status bar.
    void closeAfterRun();
    // The standard text of the error a run remembered (running out of memory first, then the
    // destination's, else the source's).
    core::Error runError() const;
    void reportRunError();
    // The bytes of the source the last run read, and how reading it failed.
    std::uint64_t sourceBytesRead() const;
    const core::Error& sourceError() const;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const Options options_;
    QGridLayout* grid_ = nullptr;
    QWidget* sourcebox_ = nullptr;
    QWidget* destbox_ = nullptr;
    QLabel* statusbox_ = nullptr;
    QPushButton* executeButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    FileDialogState sourceDialog_{{}, kSourceFiles};            // Dialogcontrol1
    FileDialogState destinationDialog_{{}, kDestinationFiles};  // Dialogcontrol2
    FileDialogState layoutDialog_{{}, kLayoutFiles};            // Dialogcontrol3

    core::RunSettings settings_;  // of the run Execute started
    // ui::runSettings as this window's run takes them.
    core::RunSettings windowRunSettings(const QString& source, const QString& destination) const;
    core::LineReader source_;
    core::AppendWriter destination_;
    int stopFlag_ = 0;

  private:
    // Execute to the end of the run: Stop has the focus and Execute is off.
    void enterRunState();
    void leaveRunState();
    void openNextFile();  // again from the timer while a named pipe waits
    bool takeOpenedFile(bool destination);
    void endOpening();
    bool destinationOpensNext() const;
    void startRun();
    bool canRunInBlocks() const;
    void startBlockedRun();
    std::uint64_t countSlice(const SlicedRun::Slice& slice);  // the records written so far
    void countRecords(std::uint64_t records);
    void finishBlockedRun(bool completed);
    bool stopDue();
    void finishRun(bool completed);
    // Stops the slices and closes the files; the run, which the caller now holds.
    std::unique_ptr<core::RecordRun> endRun();
    void closeFiles();
    void pickFile(QWidget* field);
    void takeDroppedFile(QWidget* field, const QString& path);

    bool opening_ = false;
    int filesOpened_ = 0;
    core::PendingOpen pendingOpen_;
    QTimer openRetry_;

    std::unique_ptr<core::RecordRun> run_;
    std::uint64_t records_ = 0;
    RunMeter* meter_ = nullptr;
    SlicedRun driver_{[this](const SlicedRun::Slice& slice) { return countSlice(slice); },
                      [this](bool completed) { finishRun(completed); },
                      [this] { return stopDue(); }};
    BlockedRun blocked_{[this](std::uint64_t records) { countRecords(records); },
                        [this](bool completed) { finishBlockedRun(completed); }};
    bool inBlocks_ = false;
    QHash<QWidget*, FileDialogState*> pickers_;
    QWidget* lastField_ = nullptr;
};

}  // namespace quillex::ui
