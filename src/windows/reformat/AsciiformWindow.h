// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asciiform: the reformatter's window. The layout grid with its two pick lists, the toolbar,
// sampling of the source, and the run into the work file, driven in slices from the event loop.
// The layout document (LayoutDocument) and the toolbar's tooltip (ToolbarTooltipWidget) are
// parts of their own; the editing and the run live in AsciiformWindowEditing.cpp and
// AsciiformWindowRun.cpp. This file's class builds the controls and menus and wires them.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ui/PreviewSupplier.h"
#include "ui/RememberedFolders.h"
#include "ui/Services.h"
#include "ui/SlicedRun.h"

class QAbstractItemView;
class QAction;
class QFrame;
class QListView;
class QListWidget;
class QMenuBar;
class QModelIndex;
class QPushButton;

namespace quillex::reformat {

class LayoutDocument;
class LineupListModel;
class SpecGridWidget;
class ToolbarTooltipWidget;
class ToolbarWidget;
class WindowRun;

class AsciiformWindow final : public QWidget, public ui::PreviewSupplier {
    Q_OBJECT
  public:
    explicit AsciiformWindow(QWidget* parent = nullptr);
    ~AsciiformWindow() override;

    bool isRunning() const { return run_ != nullptr; }
    // How long each slice of a run converts (SlicePump::kOneBatch: a batch, for tests).
    void setSliceBudget(std::chrono::nanoseconds budget) { driver_.setBudget(budget); }
    // Ends a running run at once, keeping (flushing) what was written; no message.
    void abandonRun();

    // The grid applied to the first records of the source, as Execute would
    // (AsciiformWindowPreview.cpp).
    ui::PreviewRecipe previewRecipe() override;

  public slots:
    void execute();      // OKbutton_0
    void requestStop();  // Stopbutton
    void openAsciiFile();
    void populate();
    void newSpec();
    void openSpec();
    void saveSpec();
    void saveSpecAs();
    void closeCommand();
    void viewWorkFile();
    void deleteWorkFile();
    void clearScreen();
    void insertItem();
    void removeItem();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildMenus(QMenuBar* bar);
    void buildToolbar();

    // Editing (AsciiformWindowEditing.cpp).
    void fillFormatList();
    void showLists(bool formatList, bool lineupList);
    void showListOf(int column);
    QModelIndex entryOfCurrentCell(QAbstractItemView* list) const;
    void onCellClicked(int row, int column);
    void onListChosen(QAbstractItemView* list, const QModelIndex& entry);
    void chooseFromList(QAbstractItemView* list, const QModelIndex& entry);
    void enterFixedText(int row);

    // Sampling: fills the grid (and the lineup list) from the first record's values, which it
    // takes over; true when the layout columns changed.
    bool fillFromSample(std::vector<std::string>&& values, bool fillLineupList);
    void measureLists(QAbstractItemView* list, int first, int last);

    // The run (AsciiformWindowRun.cpp).
    std::uint64_t afterSlice();  // the progress bar; the records written so far
    void finishRun();
    void showProgress(std::uint64_t size, std::uint64_t position);
    void hideProgress();

    void onToolbarClicked(int index);
    // After a dialog or a pick-list choice the keys go to the grid again, and with them the
    // window's shortcuts.
    void returnFocusToGrid();
    void openSource(const QString& dropped);
    void takeDroppedFile(const QString& path);

    QString workFileName() const;

    SpecGridWidget* grid_ = nullptr;
    QListWidget* formatList_ = nullptr;  // Selectionlist_2
    QListView* lineupList_ = nullptr;    // Selectionlist_3
    LineupListModel* lineupModel_ = nullptr;
    QWidget* listPlace_ = nullptr;
    ToolbarWidget* toolbar_ = nullptr;  // Picture1
    QPushButton* executeButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QFrame* progressFrame_ = nullptr;  // Shape1: the progress bar's outline
    QFrame* progressFill_ = nullptr;   // Shape2: its filled part
    int fullBarWidth_ = 0;
    ToolbarTooltipWidget* tooltip_ = nullptr;  // Yellowbox
    QAction* mnuSave_ = nullptr;
    std::unique_ptr<LayoutDocument> document_;

    ui::FileDialogState sourceDialog_{{}, ui::kSourceFiles};  // Dialogcontrol2
    // The set a wide source was agreed to be read in when it was opened; its run reads it so.
    std::string agreedSourceSet_;

    std::unique_ptr<WindowRun> run_;
    ui::SlicedRun driver_{[this](const ui::SlicedRun::Slice&) { return afterSlice(); },
                          [this](bool) { finishRun(); }};
};

}  // namespace quillex::reformat
