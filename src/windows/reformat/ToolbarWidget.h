// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Picture1, the reformatter's toolbar: a light grey strip holding the picture buttons
// Thebutton_0 to Thebutton_8 (1 and 7 are gaps), the hint text, Execute, Stop and the progress
// bar. Mouse moves over its own background are reported so the window can drop its tooltip.
#include <QAbstractButton>
#include <QWidget>

namespace quillex::reformat {

// One toolbar picture button: drawn raised, or pressed while the mouse holds it down.
class ToolbarButtonWidget final : public QAbstractButton {
    Q_OBJECT
  public:
    enum class Picture {
        None,
        RedFolder,
        BlankPage,
        YellowFolder,
        Diskette,
        Plus,
        Minus,
        Question
    };

    ToolbarButtonWidget(int index, Picture picture, QWidget* parent = nullptr);
    int index() const { return index_; }
    Picture picture() const { return picture_; }
    QSize sizeHint() const override;

  signals:
    void hovered(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    int index_;
    Picture picture_;
};

class ToolbarWidget final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kButtons = 9;

    explicit ToolbarWidget(QWidget* parent = nullptr);

    ToolbarButtonWidget* button(int i) const { return buttons_[i]; }
    // Button i's tooltip, also its accessible name; empty for the gaps.
    static QString tooltipText(int i);
    void setHintVisible(bool visible);
    bool hintVisible() const { return hint_; }
    QSize sizeHint() const override;

  signals:
    void backgroundTouched();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    ToolbarButtonWidget* buttons_[kButtons] = {};
    bool hint_ = true;
};

}  // namespace quillex::reformat
