// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ConverterWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>

#include "core/Text.h"
#include "ui/FileDrop.h"
#include "ui/FrameParts.h"
#include "ui/PathField.h"
#include "ui/RunMeter.h"
#include "ui/RunText.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"

namespace quillex::ui {
namespace {

// Builds a converter window with its source and destination fields and takes a run from Execute to
// its end. execute() checks the fields, reads the settings and opens the files; startRun() then
// hands them either to blocked_, which works on other threads, or to driver_ with run_.
// finishRun() ends the run and reports on it, while abandonRun() ends it without a report.
// inBlocks_ keeps which way was taken, so that errors and positions are read from the right place
// even after the run.
QString trimSpaces(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    return text.mid(first, last - first);
}

// The least width of both sorts of field and also the greatest of a label, which therefore keeps
// this width.
constexpr int kFileFieldWidth = 320;

// The field is a text box or a label, and the other methods tell by its type how to read and show
// it. It has no parent yet; the layout it is added to gives it one.
QWidget* makeFileField(const QString& name, bool editable) {
    QWidget* field;
    if (editable) {
        field = new QLineEdit;
    } else {
        auto* label = new QLabel;
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumHeight(22);
        // A long path is clipped, as in a text box, instead of widening the window.
        label->setMaximumWidth(kFileFieldWidth);
        // Reached by Tab like a text box, and shown in the selection colours while it has focus.
        label->setFocusPolicy(Qt::StrongFocus);
        // Without this a label does not paint its background, and the focus colour set by
        // showFocus would not be seen.
        label->setAutoFillBackground(true);
        field = label;
    }
    field->setObjectName(name);
    field->setMinimumWidth(kFileFieldWidth);
    return field;
}

// Changes the palette roles and not the colours themselves, so the field follows the colours of
// the desktop.
void showFocus(QLabel* field, bool focused) {
    field->setBackgroundRole(focused ? QPalette::Highlight : QPalette::Window);
    field->setForegroundRole(focused ? QPalette::HighlightedText : QPalette::WindowText);
}

// The label names its field, also to assistive tools: the path it shows is no name.
QLabel* captionOf(QWidget* field, const QString& name, const QString& text) {
    QLabel* caption = makeLabel(name, text);
    // With a buddy set, an "&" shortcut in the caption moves the focus to the field.
    caption->setBuddy(field);
    if (qobject_cast<QLabel*>(field)) field->setAccessibleName(text.trimmed());
    return caption;
}

bool opensPicker(const QWidget* field, const QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
    // In a text box a space is part of the path; a label has nothing to type into.
    return key->key() == Qt::Key_Space && qobject_cast<const QLabel*>(field);
}

}  // namespace

ConverterWindow::ConverterWindow(const QString& name, Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(name);
    setWindowTitle(options_.caption);
    // Closing the window deletes it, so it must be created with new, and no pointer to it may be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setPlacement(this, 360);
    meter_ = new RunMeter(this, options_.runUnit);

    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(makeHelpMenuBar(this));
    outer->setSizeConstraint(QLayout::SetFixedSize);  // the window keeps its designed size

    grid_ = new QGridLayout;
    outer->addLayout(grid_);
    sourcebox_ = makeFileField("Sourcebox", options_.editableFileFields);
    destbox_ = makeFileField("Destbox", options_.editableFileFields);
    grid_->addWidget(captionOf(sourcebox_, "Label1", options_.sourceLabel), 0, 0);
    grid_->addWidget(sourcebox_, 0, 1);
    grid_->addWidget(captionOf(destbox_, "Label2", options_.destinationLabel), 1, 0);
    grid_->addWidget(destbox_, 1, 1);
    // The start of the Tab chain that addToFieldOrder extends.
    lastField_ = destbox_;
    attachFilePicker(sourcebox_, sourceDialog_);
    attachFilePicker(destbox_, destinationDialog_);
    setFocusProxy(sourcebox_);  // a window given the focus starts at its first field
    // A file dropped anywhere else on the window is the source.
    acceptFileDrops(
        this, [this] { return isRunning(); },
        [this](const QString& path) { takeDroppedFile(sourcebox_, path); });

    auto* buttons = new QHBoxLayout;
    // statusbox_ is made only here, so the code that writes to the counter tests the pointer
    // first.
    if (options_.hasCounter) {
        buttons->addWidget(makeLabel(options_.counterLabelName, QStringLiteral("Counter")));
        statusbox_ = new QLabel;
        statusbox_->setObjectName("Statusbox");
        statusbox_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusbox_->setMinimumWidth(90);
        buttons->addWidget(statusbox_);
    }
    buttons->addStretch();
    executeButton_ = makeButton("OKButton_0", QStringLiteral("&Execute"));
    closeButton_ = makeButton("OKButton_1", QStringLiteral("&Close"));
    stopButton_ = makeButton("Stopbutton", QStringLiteral("Stop"));
    buttons->addWidget(executeButton_);
    buttons->addWidget(closeButton_);
    buttons->addWidget(stopButton_);
    outer->addLayout(buttons);

    connect(executeButton_, &QPushButton::clicked, this, &ConverterWindow::execute);
    // This button ends the program through the services, whereas closing the window itself goes
    // through closeEvent.
    connect(closeButton_, &QPushButton::clicked, this, [] { services().endProgram(); });
    connect(stopButton_, &QPushButton::clicked, this, &ConverterWindow::requestStop);
}

ConverterWindow::~ConverterWindow() =
    default;  // the reader and writer close (and flush) themselves

void ConverterWindow::addThirdField(const QString& labelText, QWidget* field) {
    // The two file fields take rows 0 and 1, so the first field added lands in row 2.
    const int row = grid_->rowCount();
    grid_->addWidget(captionOf(field, "Label4", labelText), row, 0);
    grid_->addWidget(field, row, 1);
    addToFieldOrder(field);
}

void ConverterWindow::addToFieldOrder(QWidget* field) {
    // The buttons were made first; Tab goes down the fields before it reaches them.
    QWidget::setTabOrder(lastField_, field);
    // The next field added follows this one, so the order of the calls is the Tab order.
    lastField_ = field;
}

void ConverterWindow::attachFilePicker(QWidget* field, FileDialogState& dialog) {
    // The map keeps the address of the dialog state, which must live as long as the field can get
    // events.
    pickers_.insert(field, &dialog);
    field->installEventFilter(this);
    acceptFileDrops(
        field, [this] { return isRunning(); },
        [this, field](const QString& path) { takeDroppedFile(field, path); });
}

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QWidget*>(watched);
    // Objects without a picker are left to the base class, so pickFile and takeDroppedFile can
    // count on finding a dialog for their field.
    if (!field || !pickers_.contains(field)) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pickFile(field);
            break;
        case QEvent::KeyPress:
            if (opensPicker(field, static_cast<QKeyEvent*>(event))) {
                pickFile(field);
                // The key is used up here; the other events handled below and above still reach
                // the field.
                return true;
            }
            break;
        case QEvent::ToolTip:
            // The text is brought up to date just before Qt shows it, as the event goes on to the
            // field afterwards.
            updatePathTooltip(field);
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // A label shows its focus by colour in both directions. A text box draws its own
            // focus, so it needs care only when it loses it, when the end of the path is brought
            // into view.
            if (auto* label = qobject_cast<QLabel*>(field))
                showFocus(label, event->type() == QEvent::FocusIn);
            else if (event->type() == QEvent::FocusOut)
                showPathEnd(field);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void ConverterWindow::pickFile(QWidget* field) {
    FileDialogState& dialog = *pickers_.value(field);
    // A path typed (or dropped) since is what the dialog proposes, and so opens in its folder.
    if (const QString path = fieldText(field); !trimSpaces(path).isEmpty())
        dialog.fileName = QFileInfo(path).absoluteFilePath();
    const auto chosen =
        services().fileDialog(dialog, FileDialogMode::Open, QStringLiteral("Text(*.txt)|*.txt"));
    // A cancelled dialog leaves the field and the preview as they were.
    if (!chosen) return;
    showPath(field, *chosen);
    notifyPreviewInputsChanged();
}

// As a confirmed dialog would: the field shows the path and its dialog proposes it next time.
void ConverterWindow::takeDroppedFile(QWidget* field, const QString& path) {
    pickers_.value(field)->fileName = path;
    showPath(field, path);
    notifyPreviewInputsChanged();
}

// Uses the same settings and run maker as execute(), so the preview converts as the run would. It
// writes no file, hence the empty destination.
PreviewRecipe ConverterWindow::previewRecipe() {
    PreviewRecipe recipe;
    recipe.sourcePath = sourceText();
    recipe.invalidSourceText = options_.invalidSourceText;
    const core::RunSettings settings = windowRunSettings(recipe.sourcePath, {});
    recipe.encoding = settings.encoding;
    recipe.makeRun = runMaker(settings);
    return recipe;
}

core::RunSettings ConverterWindow::windowRunSettings(const QString& source,
                                                     const QString& destination) const {
    core::RunSettings settings = runSettings(source, destination);
    // A window that does not read records by length must not pass one on; as execute() and the
    // preview both come through here, they agree on it.
    if (!options_.readsRecordLength) settings.encoding.recordLength = 0;
    return settings;
}

QString ConverterWindow::fieldText(const QWidget* field) {
    if (auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
    if (auto* label = qobject_cast<const QLabel*>(field)) return label->text();
    // Other types of widget have no path to give and read as empty.
    return {};
}

QString ConverterWindow::sourceText() const {
    return fieldText(sourcebox_);
}
QString ConverterWindow::destinationText() const {
    return fieldText(destbox_);
}

void ConverterWindow::execute() {
    if (isRunning()) return;  // one run at a time per window
    // Clears a Stop left from an earlier run, which would otherwise end this one at its first
    // check.
    stopFlag_ = 0;
    if (options_.clearCounterAtStart && statusbox_) statusbox_->clear();
    // The order matters, as the first check that fails ends the attempt: a folder is refused
    // before the question about appending, and prepareRun comes only after the user has agreed.
    if (!checkFields() || !refuseFolderDestination() || !confirmAppend() || !prepareRun()) return;
    settings_ = windowRunSettings(sourceText(), destinationText());
    settings_.append = true;  // a destination that is not empty was agreed to
    // The window is not in its run state yet, so a return here has nothing to undo.
    if (!settleWideSource(settings_)) return;
    enterRunState();
    // While this is set there are no records to stop, and requestStop and abandonRun end the
    // opening instead.
    opening_ = true;
    filesOpened_ = 0;
    openNextFile();  // the run starts once both files are open
}

// Called once both files are open.
void ConverterWindow::startRun() {
    if (!prepareRunText(source_, &destination_, settings_.encoding)) {
        // The files are open and the window is in its run state, so both must be undone before
        // giving up.
        closeFiles();
        return leaveRunState();
    }
    records_ = 0;
    // Kept after the run has ended, as runError and sourceError still need it then.
    inBlocks_ = canRunInBlocks();
    if (inBlocks_) return startBlockedRun();
    // Only this way sets run_; a blocked run makes its runs through its factory and leaves run_
    // empty.
    run_ = runMaker(settings_)(source_, destination_);
    driver_.start(*run_, source_, destination_, meter_);
}

bool ConverterWindow::checkFields() {
    if (!options_.standardChecks) return true;
    const QString source = trimSpaces(sourceText());
    const QString destination = trimSpaces(destinationText());
    if (source.isEmpty()) {
        services().messageBox(QStringLiteral("Please specify the source file."), Icon::Exclamation);
        sourcebox_->setFocus();
        return false;
    }
    if (destination.isEmpty()) {
        services().messageBox(QStringLiteral("Please specify the destination file."),
                              Icon::Exclamation);
        destbox_->setFocus();
        return false;
    }
    // The trimmed names are compared without regard to case, so "Data.txt" and "data.TXT" count as
    // the same file.
    if (source.compare(destination, Qt::CaseInsensitive) == 0) {
        services().messageBox(
            QStringLiteral("Destination and Source files must have different names."));
        return false;
    }
    return true;
}

bool ConverterWindow::refuseFolderDestination() {
    // True means that the run may go on; false comes after the message, and execute() then stops.
    if (!core::isFolder(toPath(destinationText()))) return true;
    // A window that names no invalid destination of its own shows the system's text.
    services().messageBox(options_.reportInvalidDestination
                              ? options_.invalidDestinationText
                              : QString::fromStdString(core::Error::fromErrno(EISDIR).text),
                          Icon::Exclamation);
    return false;
}

bool ConverterWindow::confirmAppend() {
    // Only a destination that already holds bytes needs the question; Cancel gives false and ends
    // the attempt.
    if (core::fileSize(toPath(destinationText())) <= 0) return true;
    return services().messageBox(
               QStringLiteral("Destionation file is not empty.  OK to append to the file?"),
               Icon::Question, Buttons::OkCancel) == Answer::Ok;
}

// The counter counts records written: after a failed write, only those that went out.
std::uint64_t ConverterWindow::countSlice(const SlicedRun::Slice& slice) {
    // Each slice brings only its own count: slices of 400 and 350 records show 400, then 750.
    records_ += slice.recordsWritten;
    if (statusbox_ && slice.recordsWritten > 0) statusbox_->setText(QString::number(records_));
    return records_;
}

// Only the value 1 counts as a stop. The flag stays set until the next execute().
bool ConverterWindow::stopDue() {
    if (stopFlag_ != 1) return false;
    if (options_.beepOnStop) services().beep();
    return true;
}

void ConverterWindow::finishRun(bool completed) {
    // Asked before endRun, which clears both signs of a run. Its result cannot answer this, as it
    // is null for a blocked run too.
    const bool hadRun = run_ || blocked_.running();
    // Holds the run until the end of this method, because endingFault and runEnded still look at
    // it.
    const std::unique_ptr<core::RecordRun> run = endRun();
    // Read after endRun, so that an error met while a blocked run closes its files is seen too.
    const core::Error error = runError();
    const QString fault = endingFault(run.get());
    // The first that applies is shown: a fault in the data, then a file error, then "Stopped"; a
    // run that went through shows no text.
    meter_->finish(!fault.isEmpty() ? fault
                   : error.failed() ? fromBytes(error.text)
                   : !completed     ? QStringLiteral("Stopped")
                                    : QString());
    if (hadRun) runEnded(run.get(), completed);
}

// Unlike finishRun it calls neither the meter's finish nor runEnded, so no message box holds up a
// closing window.
void ConverterWindow::abandonRun() {
    if (opening_) endOpening();
    endRun();
}

void ConverterWindow::closeAfterRun() {
    // The meter is told first, as closing the window can delete it.
    meter_->windowClosesAfterRun();
    closeWindow(this);
}

// Gives the finished run to the caller, or null when there was none or it went in blocks.
std::unique_ptr<core::RecordRun> ConverterWindow::endRun() {
    if (!run_ && !blocked_.running()) return nullptr;
    // Both ways are ended whichever was used; blocked_ returns at once when it has no run.
    blocked_.end();
    driver_.end();
    // Moved out only after driver_ has ended, since driver_ was started on this object.
    std::unique_ptr<core::RecordRun> run = std::move(run_);
    leaveRunState();
    return run;
}

void ConverterWindow::closeFiles() {
    source_.close();
    destination_.close();
}

core::Error ConverterWindow::runError() const {
    const core::ParallelOutcome& blocks = blocked_.outcome();
    // The failure of the run itself comes first, then that of the destination, and that of the
    // source last, so only one error is reported.
    const core::Error& failure = inBlocks_ ? blocks.failure : driver_.failure();
    if (failure.failed()) return failure;
    if (destination_.error().failed()) return destination_.error();
    return sourceError();
}

const core::Error& ConverterWindow::sourceError() const {
    // A blocked run leaves the error in its outcome, which stays readable until the next start.
    return inBlocks_ ? blocked_.outcome().sourceError : source_.error();
}

std::uint64_t ConverterWindow::sourceBytesRead() const {
    // During a blocked run the source is in use on another thread, so the position comes from the
    // meter, which is updated on the event loop.
    return inBlocks_ ? meter_->bytesRead() : source_.position();
}

void ConverterWindow::reportRunError() {
    if (const core::Error error = runError(); error.failed())
        services().messageBox(QString::fromStdString(error.text), Icon::Exclamation);
}

// How the run ended makes no difference here: a stop without an error shows no message.
void ConverterWindow::runEnded(core::RecordRun*, bool) {
    reportRunError();
}

void ConverterWindow::requestStop() {
    // Seen by stopDue when a run in slices next asks; a blocked run has a stop of its own, so both
    // are set.
    stopFlag_ = 1;
    blocked_.requestStop();
    if (opening_) {  // waiting for a named pipe: nothing was written, nothing to say
        // stopDue is not reached before the run starts, so the beep is given here.
        if (options_.beepOnStop) services().beep();
        endOpening();
    }
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
    // Comes before the base class handles the event, while the window and its files still exist.
    abandonRun();  // a run never outlives its window
    QWidget::closeEvent(event);
}

}  // namespace quillex::ui
