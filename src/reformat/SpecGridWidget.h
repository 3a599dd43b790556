#pragma once
// Thegrid: the layout grid. Five text columns (number, source sample, Destination Lineup, Text,
// Format) under one heading row; the first two columns are display only and drawn as headings.
// Rows are addressed as the user counts them: data row 1 is the first under the headings.
#include <QTableWidget>
#include <array>
#include <string>
#include <string_view>

namespace quillex::reformat {

class SpecGridWidget final : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int kColumns = 5;
    enum Column { Number = 0, Source = 1, Lineup = 2, Text = 3, Format = 4 };

    explicit SpecGridWidget(QWidget* parent = nullptr);

    int dataRows() const { return rowCount(); }
    // Grows or cuts the grid to n data rows; new rows are empty.
    void setDataRows(int n);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The cell as bytes: the bytes it was loaded with while its text is unchanged, else the text
    // as UTF-8, so a layout that is opened and saved again keeps its bytes.
    std::string cellBytes(int row, int column) const;
    void setCellBytes(int row, int column, std::string_view bytes);
    // Empties the row's Lineup, Text and Format.
    void clearLayoutRow(int row);

    // The current cell, data rows from 1; 0 when there is none.
    int currentDataRow() const { return currentRow() + 1; }
    void setCurrent(int row, int column);

    // Each column the user has not sized starts at the larger of its specified width and what
    // its heading and cells need, up to widthCap(). For once the grid has been filled.
    void fitColumnsToContent();
    // The most a column widens by itself for its content: 40 characters of the grid's font.
    int widthCap() const;

    // The width the five columns need at their own widths, with frame and scroll bar; the grid
    // is never narrower. Wider, the columns the user has not sized share the room.
    int preferredWidth() const;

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
    QTableWidgetItem* itemAt(int row, int column) const;
};

}  // namespace quillex::reformat
