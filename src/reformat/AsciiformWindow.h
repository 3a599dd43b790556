#pragma once
// Asciiform: the reformatter's window. The layout grid with its two pick lists, the toolbar
// with tooltips, the layout document (New, Open, Save, Save As, Close), sampling of the source,
// and the run into the work file, driven in slices from the event loop.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ui/Services.h"
#include "ui/SlicePump.h"

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QPushButton;
class QTimer;

namespace quillex::reformat {

struct LayoutRow;
class SpecGridWidget;
class ToolbarWidget;
class WindowRun;

class AsciiformWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit AsciiformWindow(QWidget* parent = nullptr);
    ~AsciiformWindow() override;

    bool isRunning() const { return run_ != nullptr; }
    // Ends a running run at once, keeping (flushing) what was written; no message.
    void abandonRun();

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
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class WindowRun;

    void buildMenus(QMenuBar* bar);
    void buildToolbar();
    void fillFormatList();
    void showLists(bool formatList, bool lineupList);

    // The document.
    std::vector<QString> specColumns() const;
    void markChangedIf(const std::vector<QString>& before);
    // Asks the save question when there are unsaved changes; false when the command must stop
    // (Cancel, or a Yes whose save did not happen).
    bool settleUnsaved(ui::Buttons buttons, const QString& title);
    bool saveCurrent();  // Save, or Save As without a name; true when written
    bool saveAs();
    bool writeLayout(const QString& path);
    QString specFile() const;
    std::vector<LayoutRow> gridRows() const;  // the Lineup, Text and Format of every row

    // Editing.
    void onCellClicked(int row, int column);
    void onListChosen(QListWidget* list, QListWidgetItem* item);
    void enterFixedText(int row);
    void clearRow(int row);  // its Lineup, Text and Format

    // Sampling: fills the grid (and the lineup list) from the first record; the field count.
    void fillFromSample(const std::vector<std::string>& values, bool fillLineupList);

    // The run.
    bool runSlice();  // true: another slice is due
    void finishRun();
    void showProgress(std::uint64_t size, std::uint64_t position);
    void hideProgress();

    // Toolbar and tooltip.
    void onToolbarClicked(int index);
    void onToolbarHovered(int index);
    void onExecuteHovered();
    void hideTooltip();
    void onTimer1();
    int tooltipWidth(const QString& text) const;
    void placeTooltip(int left, const QString& text);

    QString workFileName() const;
    QWidget* showOtherWindow(const QString& name);

    SpecGridWidget* grid_ = nullptr;
    QListWidget* formatList_ = nullptr;  // Selectionlist_2
    QListWidget* lineupList_ = nullptr;  // Selectionlist_3
    ToolbarWidget* toolbar_ = nullptr;   // Picture1
    QPushButton* executeButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QFrame* shape1_ = nullptr;
    QFrame* shape2_ = nullptr;
    int fullBarWidth_ = 0;
    QLabel* yellowbox_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QString tipText_;
    int tipLeft_ = 0;
    QAction* mnuSave_ = nullptr;

    ui::FileDialogState dialogcontrol_;   // layout files
    ui::FileDialogState dialogcontrol2_;  // source files

    std::unique_ptr<WindowRun> run_;
    ui::SlicePump pump_{[this] { return runSlice(); }};
};

}  // namespace quillex::reformat
