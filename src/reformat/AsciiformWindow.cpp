// Asciiform: the reformatter's window. It holds the layout document and drives the reformat
// engine; every conversion rule lives in the engine, shared with the command line.
#include "reformat/AsciiformWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "app/AppValues.h"
#include "app/MainWindow.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/SafeSave.h"
#include "core/Text.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/FormatCatalogue.h"
#include "reformat/ReformatRun.h"
#include "reformat/SpecGridWidget.h"
#include "reformat/SpecState.h"
#include "reformat/ToolbarWidget.h"
#include "reformat/WorkFile.h"
#include "ui/FrameParts.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"

namespace quillex::reformat {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::services;

namespace {

// Shows the layout grid with its menus, toolbar and pick lists, and turns commands into grid
// edits, layout file reads and writes, and a conversion run. Sampling the first record of a source
// fills the grid; later edits raise a changed flag in the shared specState(), which New, the two
// Open commands and closing check before going on. Execute copies the grid into a run object that
// works in slices until it finishes, is stopped or is abandoned with the window. A non-null run_
// means a run is in progress, and the other methods rely on that.
const QString kInitialCaption = QStringLiteral("Ascii Conversion Specification");
const QString kSourceCaption = QStringLiteral("ASCII Conversion Specification   ");
const QString kLayoutFilter = QStringLiteral("ASCII Spec Files(*.asc)|*.asc");
const QString kSaveQuestion = QStringLiteral(
    "The document has changed and you have not saved it.  Do you want to save it now?");
// Item data role for the exact bytes behind a list entry, so that a choice can reach the grid
// without a trip through QString.
constexpr int kRawBytes = Qt::UserRole + 1;

// Indexed by toolbar button, so the order must match the cases in onToolbarClicked. Empty texts
// belong to the gaps, and the hover code takes an empty text as "no tooltip".
const char* const kTooltips[ToolbarWidget::kButtons] = {
    "Open Ascii file", "", "New file", "Open file", "Save file", "Insert Item",
    "Remove Item",     "", "Help"};

// Returns a reference: assigning to the call writes the shared state itself. 1 means unsaved
// changes, 0 none.
int& specChanged() {
    return specState().specChanged;
}

QString fromStd(const std::string& bytes) {
    return ui::fromBytes(bytes);
}

void showError(const core::Error& error) {
    services().messageBox(fromStd(error.text), Icon::Exclamation);
}

}  // namespace

// One run in progress: the files it holds, the engine's run, and the answers to its mid-run
// questions, given with the window's dialogs.
class WindowRun final : public RunCallbacks {
  public:
    // The run receives this object before the progress fields below are initialized, so a progress
    // report made from its constructor would be overwritten.
    explicit WindowRun(std::vector<LayoutRow> snapshot)
        : run(std::move(snapshot), source, destination, *this) {}

    // Only Yes aborts; No, Cancel or any other answer lets the run go on.
    bool confirmAbort() override {
        return services().messageBox(QStringLiteral("OK to abort the process?"), Icon::Question,
                                     Buttons::YesNoCancel, QStringLiteral("Stop")) == Answer::Yes;
    }
    void showMessage(const std::string& text) override {
        services().messageBox(fromStd(text), Icon::Exclamation);
    }
    // Only notes the numbers. The window draws them after the slice, so many reports within one
    // slice cost one repaint.
    void showProgress(std::uint64_t position, std::uint64_t size) override {
        progressPosition = position;
        progressSize = size;
        progressDue = true;
    }

    core::LineReader source;
    core::AppendWriter destination;
    // Must stay declared after the two files: it is built with them and has to be destroyed before
    // them.
    ReformatRun run;
    std::uint64_t progressPosition = 0;
    std::uint64_t progressSize = 0;
    bool progressDue = false;
};

AsciiformWindow::AsciiformWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("Asciiform");
    setWindowTitle(kInitialCaption);
    // An accepted close deletes the window, so closeEvent has to end a run before it accepts.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
    // take the tooltip away.
    setMouseTracking(true);
    ui::setPlacement(this, 120);
    // The field count that holds until a source is sampled; fillFromSample then sets the real one.
    specState().sourceFieldCount = 50;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QMenuBar(this);
    buildMenus(bar);
    outer->setMenuBar(bar);

    toolbar_ = new ToolbarWidget;
    outer->addWidget(toolbar_);
    auto* line1 = new QFrame;
    line1->setObjectName("Line1");
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line1);
    buildToolbar();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(6);
    grid_ = new SpecGridWidget;
    grid_->setFixedWidth(grid_->preferredWidth());
    grid_->setMinimumHeight(ui::twips(4800));
    body->addWidget(grid_);

    // The two lists share one place beside the grid, level with its top and as tall.
    auto* listPlace = new QWidget;
    listPlace->setObjectName("Listplace");
    listPlace->setMinimumWidth(ui::twips(2400));
    auto* listLayout = new QGridLayout(listPlace);
    listLayout->setContentsMargins(0, 0, 0, 0);
    formatList_ = new QListWidget;
    formatList_->setObjectName("Selectionlist_2");
    lineupList_ = new QListWidget;
    lineupList_->setObjectName("Selectionlist_3");
    // Both lists go into the same layout cell, so at most one should be visible at a time;
    // showLists switches them together.
    for (QListWidget* list : {formatList_, lineupList_}) {
        listLayout->addWidget(list, 0, 0);
        list->hide();
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { onListChosen(list, item); });
    }
    // Must be the first entry: onListChosen empties the cell for position 0, whatever its text
    // says.
    lineupList_->addItem(QStringLiteral("(none)"));
    body->addWidget(listPlace, 1);
    outer->addLayout(body, 1);

    // A child of the window that is in no layout, so it can float over the other widgets.
    // placeTooltip sets its position and size by hand.
    yellowbox_ = new QLabel(this);
    yellowbox_->setObjectName("Yellowbox");
    yellowbox_->setAutoFillBackground(true);
    QPalette tipPalette = yellowbox_->palette();
    tipPalette.setColor(QPalette::Window, QColor(255, 255, 128));
    tipPalette.setColor(QPalette::WindowText, Qt::black);
    yellowbox_->setPalette(tipPalette);
    yellowbox_->setFrameStyle(QFrame::Box | QFrame::Plain);
    yellowbox_->setAlignment(Qt::AlignCenter);
    // The label would otherwise swallow moves unseen; with tracking and the event filter, touching
    // the tooltip hides it.
    yellowbox_->setMouseTracking(true);
    yellowbox_->installEventFilter(this);
    yellowbox_->hide();

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(600);
    connect(timer1_, &QTimer::timeout, this, &AsciiformWindow::onTimer1);
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setInterval(1200);
    connect(timer2_, &QTimer::timeout, this, &AsciiformWindow::hideTooltip);

    // The table counts its rows from 0, while the methods here count data rows from 1.
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { onCellClicked(row + 1, column); });

    fillFormatList();
    grid_->setCurrent(1, SpecGridWidget::Source);
}

AsciiformWindow::~AsciiformWindow() = default;  // a run's files close (and flush) themselves

void AsciiformWindow::buildMenus(QMenuBar* bar) {
    // Adds one menu entry and connects it. The slot may be a member function or a lambda, and the
    // action is returned so that the Save entry can be kept and switched.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut, auto slot) {
        QAction* action = ui::addMenuItem(menu, QString::fromLatin1(name), caption);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // The window is a child of the main frame: its keys work while it has the focus.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut limited to a widget and its children works only for widgets that hold the
            // action, so it is added to the window as well as to the menu.
            addAction(action);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName("mnuFile");
    item(file, "mnuAscii", QStringLiteral("Open ASCI&I file"), QKeySequence(Qt::CTRL | Qt::Key_I),
         &AsciiformWindow::openAsciiFile);
    separator(file, "dash3");
    item(file, "mnuNew", QStringLiteral("&New Spec File"), {}, &AsciiformWindow::newSpec);
    item(file, "mnuOpen", QStringLiteral("&Open Spec File"), QKeySequence(Qt::CTRL | Qt::Key_O),
         &AsciiformWindow::openSpec);
    mnuSave_ = item(file, "mnuSave", QStringLiteral("&Save Spec File"),
                    QKeySequence(Qt::CTRL | Qt::Key_S), &AsciiformWindow::saveSpec);
    // Enabled once a layout has been saved under a chosen name or opened in full; New disables it
    // again. A disabled action also ignores its shortcut.
    mnuSave_->setEnabled(false);
    item(file, "mnuSaveAs", QStringLiteral("Save &As Spec File"),
         QKeySequence(Qt::CTRL | Qt::Key_A), &AsciiformWindow::saveSpecAs);
    separator(file, "dash7");
    item(file, "mnuview", QStringLiteral("View &TEMP.TXT file"), {},
         &AsciiformWindow::viewWorkFile);
    separator(file, "dash1");
    item(file, "mnuDelete", QStringLiteral("&Delete TEMP.TXT"), QKeySequence(Qt::CTRL | Qt::Key_D),
         &AsciiformWindow::deleteWorkFile);
    separator(file, "dash5");
    item(file, "mnuVerticalList", QStringLiteral("Create Vertical &List"), {},
         [this] { showOtherWindow(QStringLiteral("Verticalform")); });
    item(file, "mnufixedlength", QStringLiteral("Convert Fixed Length Files"), {},
         [this] { showOtherWindow(QStringLiteral("Fixedwform")); });
    separator(file, "dash6");
    item(file, "mnuClose", QStringLiteral("&Close"), {}, &AsciiformWindow::closeCommand);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName("mnuEdit");
    item(edit, "mnuClear", QStringLiteral("&Clear Screen"), {}, &AsciiformWindow::clearScreen);
    item(edit, "mnuPopulate", QStringLiteral("&Populate Destination Lineup"), {},
         &AsciiformWindow::populate);
    item(edit, "mnuInsert", QStringLiteral("&Insert Item"),
         QKeySequence(Qt::SHIFT | Qt::Key_Insert), &AsciiformWindow::insertItem);
    item(edit, "mnuRemove", QStringLiteral("&Remove Item"),
         QKeySequence(Qt::SHIFT | Qt::Key_Delete), &AsciiformWindow::removeItem);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName("mnuHelp");
    item(help, "mnuOnlinehelp", QStringLiteral("Online &Help"), {}, [] { services().showHelp(); });
    // Climbs the parents to the main window, which owns the support dialog; without such a parent
    // the command does nothing.
    item(help, "mnuSupport", QStringLiteral("Technical &Support"), {}, [this] {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* main = qobject_cast<app::MainWindow*>(w)) return main->showSupport();
    });
    item(help, "mnuTechinfo", QStringLiteral("&TechInfo"), {}, [] {
        const app::AppValues& values = app::appValues();
        services().messageBox("Application: " + values.appVersionText + " " + values.appDateText,
                              Icon::Information, Buttons::Ok, QStringLiteral("TechInfo"));
    });
}

void AsciiformWindow::buildToolbar() {
    for (int i = 0; i < ToolbarWidget::kButtons; ++i) {
        ToolbarButtonWidget* button = toolbar_->button(i);
        connect(button, &QAbstractButton::clicked, this, [this, i] { onToolbarClicked(i); });
        connect(button, &ToolbarButtonWidget::hovered, this, &AsciiformWindow::onToolbarHovered);
        if (i >= 2 && i <= 6) button->hide();  // until the first "Open ASCII file"
    }
    connect(toolbar_, &ToolbarWidget::backgroundTouched, this, &AsciiformWindow::hideTooltip);

    // Centres the 22 pixel buttons in the toolbar: a height of 40 gives a top of 9.
    const int top = (toolbar_->height() - 22) / 2;
    int left = toolbar_->button(8)->geometry().right() + 1 + ui::twips(300);
    executeButton_ = ui::makeButton("OKbutton_0", QStringLiteral("&Execute"));
    stopButton_ = ui::makeButton("Stopbutton", QStringLiteral("&STOP"));
    // Each pass moves left on by a button and a gap, so after the loop it marks the place where
    // the progress bar begins.
    for (QPushButton* button : {executeButton_, stopButton_}) {
        button->setParent(toolbar_);
        button->setGeometry(left, top, ui::twips(1200), 22);
        left += ui::twips(1200) + ui::twips(120);
        button->hide();
    }
    // Tracking and the event filter together report plain moves over the button, which
    // onExecuteHovered needs for its tooltip.
    executeButton_->setMouseTracking(true);
    executeButton_->installEventFilter(this);
    connect(executeButton_, &QPushButton::clicked, this, &AsciiformWindow::execute);
    connect(stopButton_, &QPushButton::clicked, this, &AsciiformWindow::requestStop);

    shape1_ = new QFrame(toolbar_);
    shape1_->setObjectName("Shape1");
    shape1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // 4 pixels down and 14 high, the bar sits in the middle of the 22 pixel buttons.
    shape1_->setGeometry(left + ui::twips(120), top + 4, ui::twips(2400), 14);
    shape2_ = new QFrame(toolbar_);
    shape2_->setObjectName("Shape2");
    shape2_->setAutoFillBackground(true);
    QPalette fill = shape2_->palette();
    fill.setColor(QPalette::Window, QColor(0, 0, 128));
    shape2_->setPalette(fill);
    // The fill starts where the frame is; the frame's width is the full bar.
    shape2_->setGeometry(shape1_->geometry());
    // Remembered because the fill is resized during a run; this width is what 100 percent means in
    // showProgress.
    fullBarWidth_ = shape1_->width();
    shape1_->hide();
    shape2_->hide();
}

// Each entry keeps its raw bytes beside the shown text. onListChosen writes those bytes into the
// cell, so nothing is lost if the text does not convert back exactly.
void AsciiformWindow::fillFormatList() {
    formatList_->clear();
    for (const std::string& text : formatList(ui::toPath(app::appValues().programDir))) {
        auto* item = new QListWidgetItem(fromStd(text), formatList_);
        item->setData(kRawBytes, QByteArray(text.data(), qsizetype(text.size())));
    }
}

void AsciiformWindow::showLists(bool format, bool lineup) {
    formatList_->setVisible(format);
    lineupList_->setVisible(lineup);
}

// ---- the document ----

std::vector<QString> AsciiformWindow::specColumns() const {
    // A flat copy of the three layout columns, row by row. Editing commands take it before they
    // start and pass it to markChangedIf afterwards.
    std::vector<QString> cells;
    cells.reserve(std::size_t(grid_->dataRows()) * 3);
    for (int r = 1; r <= grid_->dataRows(); ++r)
        for (int c = SpecGridWidget::Lineup; c <= SpecGridWidget::Format; ++c)
            cells.push_back(grid_->cell(r, c));
    return cells;
}

// Only ever raises the flag. An edit that leaves the cells as they were, such as inserting above
// rows that are all empty, does not count, and an earlier change stays marked.
void AsciiformWindow::markChangedIf(const std::vector<QString>& before) {
    if (specColumns() != before) specChanged() = 1;
}

QString AsciiformWindow::specFile() const {
    return dialogcontrol_.fileName;
}

// True means the calling command may go on: nothing was unsaved, the save worked, or the user
// chose to drop the changes. Cancel, or a save that was itself cancelled or failed, gives false.
bool AsciiformWindow::settleUnsaved(Buttons buttons, const QString& title) {
    if (specChanged() != 1) return true;
    switch (services().messageBox(kSaveQuestion, Icon::Question, buttons, title)) {
        case Answer::Yes:
            return saveCurrent();  // a save that did not happen stops the command
        case Answer::No:
            return true;
        default:
            return false;
    }
}

// Without a file name this becomes Save As. The flag falls only after the bytes are written, so a
// failed save still counts as unsaved work.
bool AsciiformWindow::saveCurrent() {
    if (specFile().isEmpty()) return saveAs();
    if (!writeLayout(specFile())) return false;
    specChanged() = 0;
    return true;
}

// Reads the cells as bytes, not as shown text, for both saving and running. Data row r lands at
// index r - 1, and empty rows are included, so positions hold.
std::vector<LayoutRow> AsciiformWindow::gridRows() const {
    std::vector<LayoutRow> rows(std::size_t(grid_->dataRows()));
    for (int r = 1; r <= grid_->dataRows(); ++r) {
        LayoutRow& row = rows[std::size_t(r - 1)];
        row.lineup = grid_->cellBytes(r, SpecGridWidget::Lineup);
        row.text = grid_->cellBytes(r, SpecGridWidget::Text);
        row.format = grid_->cellBytes(r, SpecGridWidget::Format);
    }
    return rows;
}

// Writes the grid but leaves the changed flag alone; the callers clear it when this returns true.
bool AsciiformWindow::writeLayout(const QString& path) {
    const std::vector<LayoutRow> rows = gridRows();
    grid_->setCurrent(grid_->dataRows(), SpecGridWidget::Format);
    // Through a temporary file beside the target: a failed save keeps the old file whole.
    if (const core::Error error = core::safeSave(ui::toPath(path), layoutBytes(rows));
        error.failed()) {
        showError(error);
        return false;
    }
    return true;
}

bool AsciiformWindow::saveAs() {
    const auto chosen =
        services().fileDialog(dialogcontrol_, ui::FileDialogMode::Save, kLayoutFilter);
    if (!chosen) return false;
    // The extension is settled before the check below, so the question is about the file that will
    // really be written.
    const QString name = QString::fromStdString(withLayoutExtension(chosen->toStdString()));
    dialogcontrol_.fileName = name;
    // Any existing file, also one this user may not read, is replaced only after the question.
    std::error_code ignored;
    // symlink_status looks at a link itself, so a link whose target is missing counts as an
    // existing file too.
    if (std::filesystem::exists(std::filesystem::symlink_status(ui::toPath(name), ignored))) {
        if (services().messageBox(
                QStringLiteral("File already exists.  OK to over-write existing file?"),
                Icon::Exclamation, Buttons::OkCancel,
                QStringLiteral("Please Note")) != Answer::Ok) {
            // With the name forgotten, the next Save asks for one again and does not write to the
            // file the user just refused to replace.
            dialogcontrol_.fileName.clear();
            return false;
        }
    }
    if (!writeLayout(name)) return false;
    specChanged() = 0;
    mnuSave_->setEnabled(true);
    return true;
}

void AsciiformWindow::saveSpec() {
    saveCurrent();
}

void AsciiformWindow::saveSpecAs() {
    saveAs();
}

void AsciiformWindow::newSpec() {
    if (!settleUnsaved(Buttons::YesNoCancel, QStringLiteral("New"))) return;
    dialogcontrol_.fileName.clear();
    specChanged() = 0;
    // Clears only the layout columns; the row count and the sampled source values stay, so a new
    // layout can be made for the same source.
    for (int r = 1; r <= grid_->dataRows(); ++r) clearRow(r);
    grid_->setCurrent(grid_->dataRows(), SpecGridWidget::Format);
    mnuSave_->setEnabled(false);
}

void AsciiformWindow::openSpec() {
    if (!settleUnsaved(Buttons::YesNoCancel, {})) return;
    specChanged() = 0;
    const auto chosen =
        services().fileDialog(dialogcontrol_, ui::FileDialogMode::Open, kLayoutFilter);
    if (!chosen) return;
    std::vector<LayoutRow> lines;
    if (readLayoutFile(ui::toPath(*chosen), lines).failed()) return;  // unreadable: nothing changes

    // These rows start empty and serve only for their number. Just the loaded ones are copied to
    // the grid below: with 50 grid rows and 10 lines, rows 11 to 50 keep their cells.
    std::vector<LayoutRow> rows(std::size_t(grid_->dataRows()));
    const std::size_t loaded = std::min(rows.size(), lines.size());
    const std::size_t left = applyLayout(rows, lines);
    for (std::size_t k = 0; k < loaded; ++k) {
        const int r = int(k) + 1;
        grid_->setCellBytes(r, SpecGridWidget::Lineup, rows[k].lineup);
        grid_->setCellBytes(r, SpecGridWidget::Text, rows[k].text);
        grid_->setCellBytes(r, SpecGridWidget::Format, rows[k].format);
    }
    // An empty file loads no row, and there is no data row 0 to move to.
    if (loaded > 0) grid_->setCurrent(int(loaded), SpecGridWidget::Format);
    // A file longer than the grid leaves the Save item as it was.
    if (left == 0) mnuSave_->setEnabled(true);
}

// Answering Yes only saves and returns, whether or not the save worked. With No, or with nothing
// unsaved, the whole program ends.
void AsciiformWindow::closeCommand() {
    if (specChanged() == 1) {
        if (services().messageBox(kSaveQuestion, Icon::Question, Buttons::YesNo) == Answer::Yes) {
            saveCurrent();  // the window stays open
            return;
        }
    }
    services().endProgram();
}

// There are three ways out. No to the question closes this window alone; nothing unsaved, or a
// save that worked, ends the program; a save that did not happen cancels the close. The save comes
// before abandonRun, so a cancelled close leaves the run going.
void AsciiformWindow::closeEvent(QCloseEvent* event) {
    if (specChanged() == 1) {
        if (services().messageBox(kSaveQuestion, Icon::Question, Buttons::YesNo) == Answer::No) {
            abandonRun();     // a run never outlives its window
            event->accept();  // only this window closes
            return;
        }
        if (!saveCurrent()) {
            event->ignore();  // nothing saved: the work (and its run) stays on screen
            return;
        }
    }
    abandonRun();
    event->accept();
    services().endProgram();
}

// ---- editing ----

void AsciiformWindow::onCellClicked(int row, int column) {
    // A click in another column, such as the source one, leaves the lists as they are.
    switch (column) {
        case SpecGridWidget::Text:
            showLists(false, false);
            enterFixedText(row);
            showLists(false, false);
            break;
        case SpecGridWidget::Format:
            showLists(true, false);
            break;
        case SpecGridWidget::Lineup:
            showLists(false, true);
            break;
        default:
            break;
    }
}

// Asks for the cell's constant text, offering the old one. Empty, blank and unchanged entries
// return early, so the flag is raised only for a real change.
void AsciiformWindow::enterFixedText(int row) {
    const QString old = grid_->cell(row, SpecGridWidget::Text);
    const QString entry = services().inputBox(
        QStringLiteral("Enter the fixed (constant) text.  Field references for merge must be "
                       "enclosed in brackets [ ]"),
        QStringLiteral("Text"), old);
    if (entry.isEmpty()) return;  // a Text cell is emptied by Remove Item, Clear Screen or New
    // True when every character is a space. An empty entry would pass this test as 0 == 0, so it
    // has to be sorted out before.
    if (entry.count(' ') == entry.size()) {
        services().messageBox(QStringLiteral("Spaces are not allowed.  To create a blank field, "
                                             "use the 'Blank' format option."),
                              Icon::Exclamation);
        return;
    }
    if (entry == old) return;
    grid_->setCell(row, SpecGridWidget::Text, entry);
    specChanged() = 1;
}

void AsciiformWindow::onListChosen(QListWidget* list, QListWidgetItem* item) {
    const int row = grid_->currentDataRow();
    const int column = grid_->currentColumn();
    // Without a current cell there is nowhere to put the choice.
    if (row < 1 || column < 0 || !item) return;
    specChanged() = 1;
    const QString old = grid_->cell(row, column);
    // Kept as bytes, so that a refused Customize or Truncate entry restores the cell exactly.
    const std::string oldBytes = grid_->cellBytes(row, column);
    const auto putBack = [&] { grid_->setCellBytes(row, column, oldBytes); };
    const int position = list->row(item);
    const QString chosen = item->text();
    if (position == 0) {
        grid_->setCell(row, column, {});
    } else {
        // Format entries carry their bytes; lineup entries have none, so their shown text goes
        // into the cell.
        const QVariant raw = item->data(kRawBytes);
        if (raw.isValid()) {
            const QByteArray bytes = raw.toByteArray();
            grid_->setCellBytes(row, column, std::string_view(bytes.constData(), bytes.size()));
        } else {
            grid_->setCell(row, column, chosen);
        }
    }
    if (list != formatList_) return;
    // By now the cell holds the word "Customize" itself. A valid entry replaces it, and anything
    // else puts the old cell back. Truncate below works the same way.
    if (chosen == QLatin1String("Customize")) {
        const QString entry = services().inputBox(QStringLiteral("Enter the format specification"),
                                                  QStringLiteral("Format"), old);
        if (const auto format = customizedFormat(ui::toBytes(entry)))
            grid_->setCellBytes(row, column, *format);
        else
            putBack();
    } else if (chosen == QLatin1String("Truncate")) {
        const QString entry =
            services().inputBox(QStringLiteral("Enter maximum number of character for the field"),
                                QStringLiteral("Truncate"));
        if (const auto format = truncateFormat(ui::toBytes(entry)))
            grid_->setCellBytes(row, column, *format);
        else
            putBack();
    }
}

// Leaves the number and source cells alone, since they describe the sampled record and not the
// layout.
void AsciiformWindow::clearRow(int row) {
    for (int c = SpecGridWidget::Lineup; c <= SpecGridWidget::Format; ++c)
        grid_->setCell(row, c, {});
}

void AsciiformWindow::insertItem() {
    const int r = grid_->currentDataRow();
    const int c = grid_->currentColumn();
    if (r < 1) return;
    const std::vector<QString> before = specColumns();
    // Goes from the bottom up so that each row is read before it is overwritten. With 5 rows and r
    // = 3, row 4 goes to 5, row 3 to 4, and row 3 is cleared; what stood in row 5 drops out.
    for (int i = grid_->dataRows(); i > r; --i)
        for (int col = SpecGridWidget::Lineup; col <= SpecGridWidget::Format; ++col)
            grid_->setCellBytes(i, col, grid_->cellBytes(i - 1, col));
    clearRow(r);
    grid_->setCurrent(r, c);
    markChangedIf(before);
}

void AsciiformWindow::removeItem() {
    const int r = grid_->currentDataRow();
    const int c = grid_->currentColumn();
    if (r < 1) return;
    const std::vector<QString> before = specColumns();
    // Goes from the top down, the reverse of insertItem. With 5 rows and r = 3, row 4 goes to 3,
    // row 5 to 4, and the last row is cleared. On the last row itself the loop does nothing and
    // only the clearing counts.
    for (int i = r + 1; i <= grid_->dataRows(); ++i)
        for (int col = SpecGridWidget::Lineup; col <= SpecGridWidget::Format; ++col)
            grid_->setCellBytes(i - 1, col, grid_->cellBytes(i, col));
    clearRow(grid_->dataRows());
    grid_->setCurrent(r, c);
    markChangedIf(before);
}

// Unlike New, this asks nothing and keeps the file name; the emptied cells count as an unsaved
// change.
void AsciiformWindow::clearScreen() {
    const std::vector<QString> before = specColumns();
    for (int r = 1; r <= grid_->dataRows(); ++r) clearRow(r);
    showLists(false, false);
    grid_->setCurrent(1, SpecGridWidget::Source);
    markChangedIf(before);
}

// ---- sampling ----

void AsciiformWindow::fillFromSample(const std::vector<std::string>& values, bool fillLineupList) {
    const int n = int(values.size());
    grid_->setDataRows(0);
    // One row per sampled field plus the spare ones: 12 values give 31 rows.
    grid_->setDataRows(n + int(kSpareRows));
    for (int k = 1; k <= n; ++k) {
        const std::string& value = values[std::size_t(k - 1)];
        const std::vector<std::string> cells = sampledRowCells(std::size_t(k), value);
        // sampledRowCells returns exactly five cells, so kColumns must not grow past five without
        // a change there.
        for (int c = 0; c < SpecGridWidget::kColumns; ++c)
            grid_->setCellBytes(k, c, cells[std::size_t(c)]);
        // The list shows the number and the first 12 characters: field 3 with "Constantinople"
        // appears as "3  Constantinop". The number at the front is what counts in a lineup.
        if (fillLineupList)
            lineupList_->addItem(QString::number(k) + "  " + fromStd(value).left(12));
    }
    specState().sourceFieldCount = n;
}

void AsciiformWindow::openAsciiFile() {
    // Happens before any question, so the buttons stay even if the user cancels. Button 2 being
    // shown also tells event() to stop bringing the hint back.
    for (int i = 2; i <= 6; ++i) toolbar_->button(i)->show();
    if (!settleUnsaved(Buttons::YesNoCancel, {})) return;
    toolbar_->setHintVisible(false);  // once the question is settled, before the dialog
    const auto chosen = services().fileDialog(dialogcontrol2_, ui::FileDialogMode::Open,
                                              QStringLiteral("All(*.*)|*.*"));
    if (!chosen) return;  // a cancelled dialog changes nothing

    // From here the old grid and lineup list are given up, before the source is known to be
    // readable; an error below leaves them in this reset state.
    grid_->setDataRows(1);
    specChanged() = 0;
    lineupList_->clear();
    lineupList_->addItem(QStringLiteral("(none)"));
    core::LineReader source;
    SampledRecord sample;
    core::Error error = source.open(ui::toPath(*chosen));
    // Sampling runs only on an opened file, and whichever step fails first supplies the message.
    if (error.ok()) error = sampleFirstRecord(source, sample);
    if (error.failed()) return showError(error);

    fillFromSample(sample.values, true);
    // Execute appears only after a source has been sampled.
    executeButton_->show();
    // Only ASCII letters change case, as in the delete question's path.
    setWindowTitle(kSourceCaption + ui::fromBytes(core::toUpperAscii(ui::toPath(*chosen))));
    showLists(false, false);
    grid_->setCurrent(1, SpecGridWidget::Source);
}

void AsciiformWindow::populate() {
    // No source has been chosen yet, so there is nothing to sample.
    if (dialogcontrol2_.fileName.isEmpty()) return;
    core::LineReader source;
    SampledRecord sample;
    if (source.open(ui::toPath(dialogcontrol2_.fileName)).failed()) return;
    if (sampleFirstRecord(source, sample).failed()) return;  // silent, and the grid stays as it was
    // Taken after sampling has succeeded and before the grid is refilled, so the comparison at the
    // end sees the user's own cells.
    const std::vector<QString> before = specColumns();
    // Refills all rows, so edited layout cells are replaced by the sampled ones. The lineup list
    // already has its entries from opening the source, and filling it again would double them.
    fillFromSample(sample.values, false);
    grid_->setCurrent(1, SpecGridWidget::Source);
    showLists(false, false);
    markChangedIf(before);
}

// ---- the run ----

void AsciiformWindow::execute() {
    if (run_) return;  // one run at a time
    // Every return before the run starts has to switch this off again; after that, finishRun or
    // abandonRun does it.
    services().setBusy(true);
    std::vector<LayoutRow> snapshot = takeSnapshot(gridRows(), std::size_t(grid_->dataRows()) + 1);
    if (!snapshot.empty()) grid_->setCurrent(int(snapshot.size()), SpecGridWidget::Format);

    // Held in a local until the files are open and the question is answered. Setting run_ earlier
    // would make the rest of the window believe a run was in progress.
    auto run = std::make_unique<WindowRun>(std::move(snapshot));
    const std::string dir = ui::toPath(app::appValues().programDir);
    const std::string work = workFilePath(dir);
    if (const core::Error error =
            openRunFiles(ui::toPath(dialogcontrol2_.fileName), work, run->source, run->destination);
        error.failed()) {
        run.reset();
        services().setBusy(false);
        return showError(error);
    }
    // Earlier content in the work file is kept only with the user's consent, as the run appends to
    // it. Any answer but Yes gives up the run before its first slice.
    if (core::fileSize(work) > 0 &&
        services().messageBox(fromStd(workFileNotEmptyQuestion(dir)), Icon::Exclamation,
                              Buttons::YesNoCancel, QStringLiteral("TEMP.TXT")) != Answer::Yes) {
        services().setBusy(false);
        return;  // the files close with the run
    }
    // The run is under way from this line on: Stop, closing and deleting the work file all look at
    // run_.
    run_ = std::move(run);
    stopButton_->show();
    executeButton_->setEnabled(false);
    pump_.start();
}

// Only passes the request on. The run object and its files stay until a slice reports that it has
// finished.
void AsciiformWindow::requestStop() {
    if (run_) run_->run.requestStop();
}

// Does one budgeted piece of the run. True means there is more to do; false means no run is left.
bool AsciiformWindow::runSlice() {
    if (!run_) return false;
    const core::SliceOutcome outcome = core::runSlice(run_->run, ui::SlicePump::kBudget);
    run_->destination.flush();  // a viewed work file shows what was written so far
    if (run_ && run_->progressDue) {
        run_->progressDue = false;
        // Mind the order: here the size comes first, while the run's callback takes the position
        // first.
        showProgress(run_->progressSize, run_->progressPosition);
    }
    if (outcome.finished) {
        // This destroys the run, so nothing after it may touch run_.
        finishRun();
        return false;
    }
    return true;
}

void AsciiformWindow::finishRun() {
    // Outcome and error are copied out now, because the reset below destroys the object that holds
    // them.
    const ReformatRun::Outcome outcome = run_->run.outcome();
    core::Error error = run_->run.error();
    pump_.stop();
    run_->source.close();
    // Closed before its error is asked for, so that a failure while writing the last bytes is seen
    // too. The run's own error, if there is one, goes first.
    run_->destination.close();
    if (error.ok()) error = run_->destination.error();  // a failed write is reported, Stop or not
    run_.reset();
    stopButton_->hide();
    executeButton_->setEnabled(true);
    services().setBusy(false);
    // Messages come last, when the run is gone and the buttons are back, so the window is already
    // in its idle state while a box is open.
    switch (outcome) {
        case ReformatRun::Outcome::Finished:
        case ReformatRun::Outcome::Stopped:
            hideProgress();
            // A write that failed on the way is not a success.
            if (error.failed()) showError(error);
            break;
        case ReformatRun::Outcome::Failed:
            showError(error);  // the bar stays where the run ended
            break;
        default:
            break;  // non-numeric: its message was shown by the run
    }
}

// The silent end for a closing window: no outcome is read and no message shown. Calling it without
// a run does nothing.
void AsciiformWindow::abandonRun() {
    if (!run_) return;
    // The pump stops first, so that no slice is started on a run that is being destroyed.
    pump_.stop();
    run_.reset();  // closes and flushes its files
    stopButton_->hide();
    executeButton_->setEnabled(true);
    hideProgress();
    services().setBusy(false);
}

void AsciiformWindow::showProgress(std::uint64_t size, std::uint64_t position) {
    // isHidden tells whether the bar itself was hidden, regardless of whether the window around it
    // is on screen.
    if (shape1_->isHidden()) {
        shape1_->show();
        shape2_->show();
    }
    // A size of 0 would divide by zero, so it gives an empty bar. With a full width of 160,
    // position 50 of 200 gives 40. Doubles keep the product from overflowing for large files.
    const int width = size == 0 ? 0 : int(double(fullBarWidth_) * double(position) / double(size));
    shape2_->resize(std::max(0, width), shape2_->height());
}

void AsciiformWindow::hideProgress() {
    shape1_->hide();
    shape2_->hide();
}

// ---- the work file ----

QString AsciiformWindow::workFileName() const {
    return fromStd(workFilePath(ui::toPath(app::appValues().programDir)));
}

void AsciiformWindow::viewWorkFile() {
    const char* editor = std::getenv("QUILLEX_EDITOR");
    // An unset and an empty variable both fall back to xdg-open. The value is passed whole as the
    // program, with the work file as its only argument.
    const QString program =
        editor && *editor ? QString::fromLocal8Bit(editor) : QStringLiteral("xdg-open");
    // Only success or failure is known here, so every failed launch is shown with the text for a
    // missing file.
    if (!services().launchProgram(program, {workFileName()}))
        showError(core::Error::fromErrno(ENOENT));
}

void AsciiformWindow::deleteWorkFile() {
    const std::string dir = ui::toPath(app::appValues().programDir);
    if (services().messageBox(fromStd(workFileDeleteQuestion(dir)), Icon::Exclamation,
                              Buttons::YesNoCancel, QStringLiteral("Delete")) != Answer::Yes)
        return;
    // The run writes on into the file it opened: unlinked now, its records would be lost.
    if (run_) return showError(core::Error::fromErrno(EBUSY));
    // The namespace is needed: inside this class the plain name means the member function, which
    // hides the free one.
    if (const core::Error error = reformat::deleteWorkFile(workFilePath(dir)); error.failed())
        showError(error);
}

// Looks for the main window among the parents first, then among the top-level windows, which
// covers a window that has no main window above it. Returns null for an unregistered name or when
// no main window is found.
QWidget* AsciiformWindow::showOtherWindow(const QString& name) {
    if (!ui::hasMethodWindow(name)) return nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* main = qobject_cast<app::MainWindow*>(w)) return main->showMethodWindow(name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<app::MainWindow*>(w)) return main->showMethodWindow(name);
    return nullptr;
}

// ---- toolbar and tooltip ----

void AsciiformWindow::onToolbarClicked(int index) {
    toolbar_->button(index)->repaint();  // raised again before the action runs
    // The numbers are toolbar positions and follow kTooltips; 1 and 7 are the gaps. The result of
    // the save is not needed here, since it shows its own errors.
    switch (index) {
        case 0:
            openAsciiFile();
            break;
        case 2:
            newSpec();
            break;
        case 3:
            openSpec();
            break;
        case 4:
            saveCurrent();
            break;  // also while the Save item is disabled
        case 5:
            insertItem();
            break;
        case 6:
            removeItem();
            break;
        case 8:
            services().showHelp();
            break;
        default:
            return;  // a gap
    }
    hideTooltip();
}

// Text width plus a small margin and the frame on both sides, so the centred text is not cut.
int AsciiformWindow::tooltipWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text) + ui::twips(72) + 2 * yellowbox_->frameWidth();
}

void AsciiformWindow::placeTooltip(int left, const QString& text) {
    // The label belongs to the window and not to the toolbar, so the toolbar's lower edge is first
    // mapped into window coordinates.
    const QPoint below = toolbar_->mapTo(this, QPoint(0, toolbar_->height()));
    yellowbox_->setText(text);
    yellowbox_->setGeometry(left, below.y() + ui::twips(30), tooltipWidth(text),
                            fontMetrics().height() + 4);
    yellowbox_->raise();
}

// Timer1 is switched on, not restarted: while the mouse keeps moving over the buttons the
// tooltip still comes 0.6 s after it arrived. Timer2 restarts with every move.
void AsciiformWindow::onToolbarHovered(int index) {
    if (!timer1_->isActive()) timer1_->start();
    timer2_->stop();
    timer2_->start();
    // Remembered for onTimer1, which may show the tooltip only after this handler has returned.
    tipText_ = QString::fromLatin1(kTooltips[index]);
    tipLeft_ = toolbar_->button(index)->mapTo(this, QPoint(0, 0)).x();
    // A different left edge means that the mouse came to another button. An open tooltip then
    // follows at once without a new wait, and over a gap it is moved out of sight, not hidden.
    if (yellowbox_->x() != tipLeft_) {
        if (tipText_.isEmpty())
            yellowbox_->move(-2000, yellowbox_->y());
        else
            placeTooltip(tipLeft_, tipText_);
    }
}

void AsciiformWindow::onExecuteHovered() {
    if (!timer1_->isActive()) timer1_->start();
    timer2_->stop();
    timer2_->start();
    tipText_ = QStringLiteral("Convert ASCII file");
    tipLeft_ = executeButton_->mapTo(this, QPoint(0, 0)).x();
    // Only an open tooltip is changed here; a hidden one waits for Timer1.
    if (yellowbox_->isVisible() && yellowbox_->text() != tipText_) placeTooltip(tipLeft_, tipText_);
}

// Stopping Timer1 cancels a tooltip that is still waiting, and lets the next hover begin a full
// wait of its own.
void AsciiformWindow::hideTooltip() {
    yellowbox_->hide();
    timer1_->stop();
}

// Timer1 repeats until hideTooltip stops it, so this may run while the tooltip is already open; it
// is then left alone.
void AsciiformWindow::onTimer1() {
    if (tipText_.isEmpty()) {
        yellowbox_->resize(1, yellowbox_->height());
        yellowbox_->hide();
    } else if (yellowbox_->isHidden()) {
        placeTooltip(tipLeft_, tipText_);
        yellowbox_->show();
    }
}

// A move that reaches the window itself means the mouse has left the button whose tooltip is open
// or waiting.
void AsciiformWindow::mouseMoveEvent(QMouseEvent* event) {
    hideTooltip();
    QWidget::mouseMoveEvent(event);
}

bool AsciiformWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == executeButton_ && type == QEvent::MouseMove) {
        // Handled here because moves over the push button do not pass through the toolbar's own
        // hover signal.
        onExecuteHovered();
        // Not a move over the toolbar's background; a held button still tracks the mouse.
        return static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
    }
    // Moves and clicks on the tooltip only hide it; returning true keeps them from going any
    // further.
    if (watched == yellowbox_ && (type == QEvent::MouseMove || type == QEvent::MouseButtonPress)) {
        hideTooltip();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool AsciiformWindow::event(QEvent* event) {
    // Each activation brings the hint back until a source file has been asked for.
    if (event->type() == QEvent::WindowActivate && toolbar_->button(2)->isHidden())
        toolbar_->setHintVisible(true);
    // The base class gets every event, including the activation handled above, or normal window
    // behaviour would be lost.
    return QWidget::event(event);
}

}  // namespace quillex::reformat

// Stands outside the namespace, hence the full class name.
QUILLEX_REGISTER_WINDOW(Asciiform, quillex::reformat::AsciiformWindow)
