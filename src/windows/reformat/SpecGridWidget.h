// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thegrid: the layout grid. Five text columns (number, source sample, Destination Lineup, Text,
// Format) under one heading row; the first two columns are display only and drawn as headings.
// Rows are addressed as the user counts them: data row 1 is the first under the headings.
// The rows live in a SpecGridModel (AsciiformWindowGridModel.h).
#include <QTableView>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reformat/AscLayoutFile.h"
#include "reformat/LayoutGrid.h"

namespace quillex::reformat {

class SampledTexts;
class SpecGridModel;

class SpecGridWidget final : public QTableView {
    Q_OBJECT
  public:
    static constexpr int kColumns = 5;
    enum Column { Number = 0, Source = 1, Lineup = 2, Text = 3, Format = 4 };

    explicit SpecGridWidget(QWidget* parent = nullptr);

    int dataRows() const;
    // Grows or cuts the grid to n data rows; new rows are empty.
    void setDataRows(int n);
    // Fills the grid from a sampled first record (the values are taken over): a row per value
    // and the spare rows. True when the Lineup, Text and Format columns changed.
    bool setSample(std::vector<std::string>&& values);
    std::shared_ptr<const SampledTexts> sample() const;

    QString cell(int row, int column) const;  // as read, line breaks and all
    // Lineup, Text and Format only: the number and source cells come from the sample. The text
    // goes back to bytes the way the cell's bytes were read (ui::toBytesLike).
    void setCell(int row, int column, const QString& text);
    // The cell as bytes: the bytes it was loaded with while its text is unchanged, so a layout
    // that is opened and saved again keeps its bytes.
    std::string cellBytes(int row, int column) const;
    void setCellBytes(int row, int column, std::string_view bytes);
    LayoutRow layoutRow(int row) const;  // the row's Lineup, Text and Format as bytes
    // count rows from first (from 1).
    std::vector<LayoutRow> layoutRows(std::size_t first, std::size_t count) const;
    // Insert Item, Remove Item and Clear Screen on the layout columns: true when a cell changed.
    bool insertLayoutRow(int row);
    bool removeLayoutRow(int row);
    bool clearLayout();
    // The snapshot a run takes of the grid (takeSnapshot of LayoutGrid.h): rows 1 to L, read
    // from the grid as the run is built, so nothing of it is copied first.
    GridSnapshot snapshot() const;

    // The current cell, data rows from 1; 0 when there is none.
    int currentDataRow() const { return currentIndex().row() + 1; }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrent(int row, int column);

    // Each column the user has not sized starts at the larger of its specified width and what
    // its heading and cells need, up to widthCap(). For once the grid has been filled.
    void fitColumnsToContent();
    // The most a column widens by itself for its content: 40 characters of the grid's font.
    int widthCap() const;

    // The width the five columns need at their own widths, with frame and scroll bar; the grid
    // is never narrower. Wider, the columns the user has not sized share the room.
    int preferredWidth() const;

  signals:
    // A click on a cell, data rows from 1.
    void cellClicked(int row, int column);
    // The current cell moved, however it moved; data rows from 1.
    void currentCellChanged(int row, int column);
    // The columns need more width than before (content, a layout, the user): the window that
    // holds the grid should grow, or its neighbours would cover the grid's right edge.
    void neededWidthGrew();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitNumberColumn();
    // A column the user resized: kept at the specified width or wider, and left as the user set it.
    void onSectionResized(int column, int newWidth);
    int leastWidth(int column) const;
    void setWidth(int column, int width);
    void layOutColumns();

    std::array<int, kColumns> ownWidth_{};  // each column's width before the room is shared out
    bool userWidth_[kColumns] = {};
    bool settingWidth_ = false;
    SpecGridModel* model_;
};

}  // namespace quillex::reformat
