// SPDX-License-Identifier: GPL-3.0-or-later
// Asciiform: the reformatter's window. It builds the controls and menus and wires the parts:
// the layout document, the editing, the run and the tooltip. Every conversion rule lives in
// the engine, shared with the command line.
#include "windows/reformat/AsciiformWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/LineReader.h"
#include "core/TextSetup.h"
#include "core/WorkFile.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/SpecState.h"
#include "reformat/TempWorkFile.h"
#include "ui/FileDrop.h"
#include "ui/FrameParts.h"
#include "ui/Program.h"
#include "ui/RunMeter.h"
#include "ui/RunText.h"
#include "ui/Settings.h"
#include "ui/TextBridge.h"
#include "ui/WindowRegistry.h"
#include "windows/reformat/AsciiformWindowBodyLayout.h"
#include "windows/reformat/AsciiformWindowDocument.h"
#include "windows/reformat/AsciiformWindowLineupList.h"
#include "windows/reformat/AsciiformWindowRun.h"
#include "windows/reformat/SpecGridWidget.h"
#include "windows/reformat/ToolbarTooltipWidget.h"
#include "windows/reformat/ToolbarWidget.h"

namespace quillex::reformat {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::services;
using ui::showError;

namespace {

const QString kInitialCaption = QStringLiteral("Ascii Conversion Specification");
const QString kSourceCaption = QStringLiteral("ASCII Conversion Specification   ");
const QKeySequence kExecuteKey(ToolbarTooltipWidget::kExecuteKey);
// The lists widen with the window up to this width (or the width of their longest entry).
const int kListsRoom = ui::twips(5400);
// A list's entries measured for its width: so many from its start and so many from its end.
constexpr int kMeasuredEntries = 500;

QString fromStd(const std::string& bytes) {
    return ui::fromBytes(bytes);
}

}  // namespace

AsciiformWindow::AsciiformWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("Asciiform");
    setWindowTitle(kInitialCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    ui::setPlacement(this, 120);
    new ui::RunMeter(this);
    specState().sourceFieldCount = 50;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Never smaller than its controls need, also inside the main window (where the preview dock
    // may take room): cut off, the grid's bottom and the lists' scroll bars would be lost.
    outer->setSizeConstraint(QLayout::SetMinimumSize);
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

    grid_ = new SpecGridWidget;
    grid_->setMinimumHeight(ui::twips(4800));
    setFocusProxy(grid_);  // the keys go to the grid from the moment the window opens
    grid_->setAccessibleName(QStringLiteral("Layout grid"));
    grid_->installEventFilter(this);  // Enter takes the keys to the list on show

    // The two lists share one place beside the grid, level with its top and as tall.
    listPlace_ = new QWidget;
    listPlace_->setObjectName("Listplace");
    listPlace_->setMinimumWidth(ui::twips(2400));
    listPlace_->setMaximumWidth(kListsRoom);
    auto* listLayout = new QGridLayout(listPlace_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    formatList_ = new QListWidget;
    formatList_->setObjectName("Selectionlist_2");
    formatList_->setAccessibleName(QStringLiteral("Format list"));
    lineupList_ = new QListView;
    lineupList_->setObjectName("Selectionlist_3");
    lineupList_->setAccessibleName(QStringLiteral("Destination Lineup list"));
    lineupModel_ = new LineupListModel(lineupList_);
    lineupList_->setModel(lineupModel_);
    lineupList_->setUniformItemSizes(true);  // a million entries are laid out without measuring
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(formatList_),
                                    static_cast<QAbstractItemView*>(lineupList_)}) {
        listLayout->addWidget(list, 0, 0);
        list->hide();
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->installEventFilter(this);  // Enter chooses the current entry, Escape goes back
        connect(list, &QAbstractItemView::clicked, this,
                [this, list](const QModelIndex& entry) { onListChosen(list, entry); });
        // As wide as the longest entry of either list (within reason).
        connect(list->model(), &QAbstractItemModel::rowsInserted, listPlace_,
                [this, list](const QModelIndex&, int first, int last) {
                    measureLists(list, first, last);
                });
    }
    connect(lineupModel_, &QAbstractItemModel::modelReset, listPlace_,
            [this] { measureLists(lineupList_, 0, lineupModel_->rowCount() - 1); });
    auto* body = new GridAndListsLayout(grid_, listPlace_);
    body->setContentsMargins(6, 6, 6, 6);
    body->setSpacing(6);
    outer->addLayout(body, 1);

    tooltip_ = new ToolbarTooltipWidget(toolbar_, this);
    for (int i = 0; i < ToolbarWidget::kButtons; ++i)
        connect(toolbar_->button(i), &ToolbarButtonWidget::hovered, tooltip_,
                &ToolbarTooltipWidget::buttonHovered);
    connect(toolbar_, &ToolbarWidget::backgroundTouched, tooltip_, &ToolbarTooltipWidget::dismiss);
    tooltip_->watchExecute(executeButton_);
    document_ = std::make_unique<LayoutDocument>(grid_, mnuSave_);
    ui::acceptFileDrops(
        this, [this] { return isRunning(); },
        [this](const QString& path) { takeDroppedFile(path); });

    // Wider columns (a column the user widened, a sample or layout that needs more) widen the
    // window too, so that no column is cut off or covered by the list.
    connect(grid_, &SpecGridWidget::neededWidthGrew, this, [this] { ui::growToFit(this); });
    connect(grid_, &SpecGridWidget::cellClicked, this, &AsciiformWindow::onCellClicked);
    // However the current cell moved (a click, the arrow keys, Tab, Home, End), the list on
    // show is the one of its column.
    connect(grid_, &SpecGridWidget::currentCellChanged, this,
            [this](int, int column) { showListOf(column); });

    fillFormatList();
    grid_->setCurrent(1, SpecGridWidget::Source);
}

void AsciiformWindow::buildMenus(QMenuBar* bar) {
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             const QKeySequence& shortcut, auto slot) {
        QAction* action = ui::addMenuItem(menu, QString::fromLatin1(name), caption);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // The window is a child of the main frame: its keys work while it has the focus.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, slot);
        connect(action, &QAction::triggered, this, &AsciiformWindow::returnFocusToGrid);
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
         [] { ui::program().showMethodWindow(QStringLiteral("Verticalform")); });
    item(file, "mnufixedlength", QStringLiteral("Convert Fixed Length Files"), {},
         [] { ui::program().showMethodWindow(QStringLiteral("Fixedwform")); });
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
    item(help, "mnuSupport", QStringLiteral("Technical &Support"), {},
         [] { ui::program().showSupport(); });
    item(help, "mnuTechinfo", QStringLiteral("&TechInfo"), {},
         [] { ui::program().showTechInfo(); });
}

void AsciiformWindow::buildToolbar() {
    for (int i = 0; i < ToolbarWidget::kButtons; ++i) {
        ToolbarButtonWidget* button = toolbar_->button(i);
        connect(button, &QAbstractButton::clicked, this, [this, i] { onToolbarClicked(i); });
        if (i >= 2 && i <= 6) button->hide();  // until the first "Open ASCII file"
    }

    const int top = (toolbar_->height() - 22) / 2;
    int left = toolbar_->button(8)->geometry().right() + 1 + ui::twips(300);
    executeButton_ = ui::makeButton("OKbutton_0", QStringLiteral("&Execute"));
    // "&Edit" has Alt+E too: shared, Qt would give it to neither. The menu bar goes first, as on
    // the desktop; Execute is a Tab and a Space away.
    executeButton_->setShortcut(QKeySequence());
    stopButton_ = ui::makeButton("Stopbutton", QStringLiteral("&STOP"));
    for (QPushButton* button : {executeButton_, stopButton_}) {
        button->setParent(toolbar_);
        button->setGeometry(left, top, ui::twips(1200), 22);
        left += ui::twips(1200) + ui::twips(120);
        button->hide();
    }
    connect(executeButton_, &QPushButton::clicked, this, &AsciiformWindow::execute);
    connect(executeButton_, &QPushButton::clicked, this, &AsciiformWindow::returnFocusToGrid);
    // Execute's own key, from anywhere in the window (no menu has it): as a click, so only while
    // the button is there to click.
    auto* executeKey = new QAction(this);
    executeKey->setObjectName("ExecuteKey");
    executeKey->setShortcut(kExecuteKey);
    executeKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(executeKey);
    connect(executeKey, &QAction::triggered, executeButton_, [this] {
        if (executeButton_->isVisible() && executeButton_->isEnabled()) executeButton_->click();
    });
    executeButton_->setAccessibleDescription(ToolbarTooltipWidget::executeTip());
    connect(stopButton_, &QPushButton::clicked, this, &AsciiformWindow::requestStop);

    progressFrame_ = new QFrame(toolbar_);
    progressFrame_->setObjectName("Shape1");
    progressFrame_->setFrameStyle(QFrame::Box | QFrame::Plain);
    progressFrame_->setGeometry(left + ui::twips(120), top + 4, ui::twips(2400), 14);
    progressFill_ = new QFrame(toolbar_);
    progressFill_->setObjectName("Shape2");
    progressFill_->setAutoFillBackground(true);
    QPalette fill = progressFill_->palette();
    fill.setColor(QPalette::Window, QColor(0, 0, 128));
    progressFill_->setPalette(fill);
    // The fill starts where the frame is; the frame's width is the full bar.
    progressFill_->setGeometry(progressFrame_->geometry());
    fullBarWidth_ = progressFrame_->width();
    progressFrame_->hide();
    progressFill_->hide();
}

// ---- the document ----

void AsciiformWindow::newSpec() {
    document_->newDocument();
}

void AsciiformWindow::openSpec() {
    document_->open();
}

// A layout file (.asc) opens as the layout, any other file as the source.
void AsciiformWindow::takeDroppedFile(const QString& path) {
    if (path.endsWith(QStringLiteral(".asc"), Qt::CaseInsensitive))
        document_->open(path);
    else
        openSource(path);
}

void AsciiformWindow::saveSpec() {
    document_->save();
}

void AsciiformWindow::saveSpecAs() {
    document_->saveAs();
}

void AsciiformWindow::closeCommand() {
    if (document_->changed() && document_->closeQuestion() == Answer::Yes) {
        document_->save();  // the window stays open
        return;
    }
    services().endProgram();
}

void AsciiformWindow::closeEvent(QCloseEvent* event) {
    if (document_->changed()) {
        if (document_->closeQuestion() == Answer::No) {
            abandonRun();     // a run never outlives its window
            event->accept();  // only this window closes
            return;
        }
        if (!document_->save()) {
            event->ignore();  // nothing saved: the work (and its run) stays on screen
            return;
        }
    }
    abandonRun();
    event->accept();
    services().endProgram();
}

// ---- sampling ----

bool AsciiformWindow::fillFromSample(std::vector<std::string>&& values, bool fillLineupList) {
    const int n = int(values.size());
    const bool changed = grid_->setSample(std::move(values));
    if (fillLineupList) lineupModel_->setSample(grid_->sample());
    grid_->fitColumnsToContent();
    specState().sourceFieldCount = n;
    return changed;
}

void AsciiformWindow::measureLists(QAbstractItemView* list, int first, int last) {
    int widest = 0;
    const auto measure = [&](int from, int to) {
        for (int row = from; row <= to; ++row)
            widest = std::max(widest, list->sizeHintForIndex(list->model()->index(row, 0)).width());
    };
    measure(first, std::min(last, first + kMeasuredEntries - 1));
    measure(std::max(first + kMeasuredEntries, last - kMeasuredEntries + 1), last);
    const int needed =
        widest + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    listPlace_->setMinimumWidth(std::clamp(needed, listPlace_->minimumWidth(), ui::twips(7200)));
    listPlace_->setMaximumWidth(std::max(kListsRoom, listPlace_->minimumWidth()));
}

void AsciiformWindow::openAsciiFile() {
    openSource({});
}

// A dropped file takes the dialog's place; the steps before and after it are the same.
void AsciiformWindow::openSource(const QString& dropped) {
    for (int i = 2; i <= 6; ++i) toolbar_->button(i)->show();
    if (!document_->settleUnsaved(Buttons::YesNoCancel, {})) return;
    toolbar_->setHintVisible(false);  // once the question is settled, before the dialog
    if (!dropped.isEmpty()) sourceDialog_.fileName = dropped;
    const auto chosen = !dropped.isEmpty()
                            ? std::optional<QString>(dropped)
                            : services().fileDialog(sourceDialog_, ui::FileDialogMode::Open,
                                                    QStringLiteral("All(*.*)|*.*"));
    if (!chosen) return;  // a cancelled dialog changes nothing

    grid_->setDataRows(1);
    document_->setChanged(false);
    lineupModel_->setSample(nullptr);
    core::LineReader source;
    SampledRecord sample;
    core::RunSettings settings = ui::runSettings(*chosen);
    agreedSourceSet_.clear();
    if (!ui::settleWideSource(settings)) return;
    if (ui::runSettings(*chosen).encoding.input != settings.encoding.input)
        agreedSourceSet_ = settings.encoding.input;
    core::Error error = source.open(settings.source);
    if (error.failed()) return showError(error);
    if (!ui::prepareRunText(source, nullptr, settings.encoding)) return;
    error = sampleFirstRecord(source, sample, settings.dialect);
    if (error.failed()) return showError(error);
    fillFromSample(std::move(sample.values), true);  // the values are kept in the grid alone
    executeButton_->show();
    // Only a file that was read is named (the path as it is on disk); Execute reads the chosen
    // one all the same.
    setWindowTitle(kSourceCaption + *chosen);
    showLists(false, false);
    grid_->setCurrent(1, SpecGridWidget::Source);
}

void AsciiformWindow::populate() {
    if (sourceDialog_.fileName.isEmpty()) return;
    core::LineReader source;
    SampledRecord sample;
    core::RunSettings settings = ui::runSettings(sourceDialog_.fileName);
    if (settings.encoding.input.empty()) settings.encoding.input = agreedSourceSet_;
    if (source.open(settings.source).failed()) return;
    if (core::prepareSourceText(source, settings.encoding).failed()) return;
    // Silent, and the grid stays as it was.
    if (sampleFirstRecord(source, sample, settings.dialect).failed()) return;
    const bool changed = fillFromSample(std::move(sample.values), false);
    grid_->setCurrent(1, SpecGridWidget::Source);
    showLists(false, false);
    if (changed) document_->setChanged(true);
}

// ---- the work file ----

QString AsciiformWindow::workFileName() const {
    return ui::fromPath(core::workFilePath(ui::program().workFolderPath(), kWorkFileName));
}

void AsciiformWindow::viewWorkFile() {
    // QUILLEX_EDITOR may carry arguments ("gedit -s"): split at spaces (double quotes keep one
    // together), and started without a shell.
    const char* editor = std::getenv("QUILLEX_EDITOR");
    QStringList command =
        QProcess::splitCommand(editor ? QString::fromLocal8Bit(editor) : QString());
    if (command.isEmpty()) command = {QStringLiteral("xdg-open")};
    const QString program = command.takeFirst();
    command.append(workFileName());
    if (!services().launchProgram(program, command)) showError(core::Error::fromErrno(ENOENT));
}

void AsciiformWindow::deleteWorkFile() {
    const std::string dir = ui::program().workFolderPath();
    if (services().messageBox(fromStd(workFileDeleteQuestion(dir)), Icon::Exclamation,
                              Buttons::YesNoCancel, QStringLiteral("Delete")) != Answer::Yes)
        return;
    // The run writes on into the file it opened: unlinked now, its records would be lost.
    if (run_) return showError(core::Error::fromErrno(EBUSY));
    if (const core::Error error = core::deleteWorkFile(core::workFilePath(dir, kWorkFileName));
        error.failed())
        showError(error);
}

// ---- toolbar and tooltip ----

void AsciiformWindow::onToolbarClicked(int index) {
    toolbar_->button(index)->repaint();  // raised again before the action runs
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
            document_->save();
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
    tooltip_->dismiss();
    returnFocusToGrid();
}

void AsciiformWindow::returnFocusToGrid() {
    // Not from another window the command opened, or that the user went to meanwhile.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == this || isAncestorOf(focus)) grid_->setFocus(Qt::OtherFocusReason);
}

void AsciiformWindow::mouseMoveEvent(QMouseEvent* event) {
    tooltip_->dismiss();
    QWidget::mouseMoveEvent(event);
}

bool AsciiformWindow::event(QEvent* event) {
    // Each activation brings the hint back until a source file has been asked for.
    if (event->type() == QEvent::WindowActivate && toolbar_->button(2)->isHidden())
        toolbar_->setHintVisible(true);
    return QWidget::event(event);
}

}  // namespace quillex::reformat

QUILLEX_REGISTER_WINDOW(Asciiform, quillex::reformat::AsciiformWindow)
