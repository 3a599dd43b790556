// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/reformat/ToolbarWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include "ui/FrameParts.h"

namespace quillex::reformat {
namespace {

// Paints the toolbar strip and its picture buttons with QPainter shapes and reports the mouse over
// them. One index ties a button to its picture, its entry in kTooltips and the number it sends
// with hovered, so the tables must keep the same order. Gaps are buttons as well, with picture
// None and an empty tooltip. A button paints its grey ground, then the bevel, then the picture.
// Moves and presses that reach the strip itself come out as backgroundTouched.
constexpr QSize kPictureSize(24, 22);
const char* const kTooltips[ToolbarWidget::kButtons] = {
    "Open Ascii file", "", "New file", "Open file", "Save file", "Insert Item",
    "Remove Item",     "", "Help"};
const QColor kToolbarGrey(0xc0, 0xc0, 0xc0);

// Points lie on half pixels so that the 1 pixel pen fills whole ones: a line at x = 3.5 covers 3
// to 4. The back must come first, since the flap overlaps it.
void drawFolder(QPainter& p, const QColor& body, const QColor& flap) {
    p.setPen(QPen(Qt::black, 1));
    // back of the folder with its tab
    p.setBrush(body.darker(125));
    p.drawPolygon(QPolygonF{
        {3.5, 18.5}, {3.5, 6.5}, {5.5, 4.5}, {9.5, 4.5}, {11.5, 6.5}, {17.5, 6.5}, {17.5, 18.5}});
    // the open front flap
    p.setBrush(flap);
    p.drawPolygon(QPolygonF{{3.5, 18.5}, {7.5, 10.5}, {21.5, 10.5}, {17.5, 18.5}});
}

// Coordinates run from the picture's top left corner within kPictureSize; the caller moves the
// painter there. Pen, brush and font are left changed, so each case sets what it needs.
void drawPicture(QPainter& p, ToolbarButtonWidget::Picture picture) {
    using P = ToolbarButtonWidget::Picture;
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (picture) {
        case P::None:
            break;
        case P::RedFolder:
            drawFolder(p, QColor(200, 0, 0), QColor(240, 60, 50));
            break;
        case P::YellowFolder:
            drawFolder(p, QColor(220, 180, 0), QColor(255, 230, 90));
            break;
        case P::BlankPage: {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPolygon(
                QPolygonF{{6.5, 2.5}, {14.5, 2.5}, {18.5, 6.5}, {18.5, 19.5}, {6.5, 19.5}});
            p.setBrush(QColor(0xe0, 0xe0, 0xe0));  // the folded corner
            p.drawPolygon(QPolygonF{{14.5, 2.5}, {14.5, 6.5}, {18.5, 6.5}});
            break;
        }
        case P::Diskette: {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(30, 40, 130));
            p.drawPolygon(
                QPolygonF{{4.5, 2.5}, {17.5, 2.5}, {19.5, 4.5}, {19.5, 19.5}, {4.5, 19.5}});
            p.setBrush(QColor(0xd0, 0xd0, 0xd0));  // metal shutter
            p.drawRect(QRectF(7.5, 2.5, 9, 6));
            // The slot in the shutter is a patch of the body colour without an outline, so it
            // looks like a hole. The black pen has to be set again for the label.
            p.setBrush(QColor(30, 40, 130));
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(13, 3.5, 2, 4));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);  // label
            p.drawRect(QRectF(6.5, 11.5, 11, 8));
            p.setPen(QPen(QColor(120, 120, 120), 1));
            p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
            p.drawLine(QPointF(8, 16.5), QPointF(16, 16.5));
            break;
        }
        case P::Plus:
        case P::Minus: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 110, 0));
            p.drawRect(QRectF(5, 9.5, 14, 3.5));
            // Both bars centre on (12, 11.25): the flat one spans x 5 to 19 and y 9.5 to 13, the
            // upright one x 10.25 to 13.75 and y 4.25 to 18.25.
            if (picture == P::Plus) p.drawRect(QRectF(10.25, 4.25, 3.5, 14));
            break;
        }
        case P::Question: {
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(18);
            font.setFamily(QStringLiteral("Serif"));
            p.setFont(font);
            p.setPen(QColor(0, 0, 160));
            p.drawText(QRect(0, 0, kPictureSize.width(), kPictureSize.height()), Qt::AlignCenter,
                       QStringLiteral("?"));
            break;
        }
    }
}

// Swapping the two colours turns the raised look into the sunken one. Antialiasing is off to keep
// the lines sharp; drawPicture switches it on again afterwards.
void drawBevel(QPainter& p, const QRect& r, bool pressed) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor light = pressed ? QColor(0x80, 0x80, 0x80) : Qt::white;
    const QColor dark = pressed ? Qt::white : QColor(0x80, 0x80, 0x80);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

ToolbarButtonWidget::ToolbarButtonWidget(int index, Picture picture, QWidget* parent)
    : QAbstractButton(parent), index_(index), picture_(picture) {
    setObjectName(QStringLiteral("Thebutton_%1").arg(index));
    setMouseTracking(true);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

QSize ToolbarButtonWidget::sizeHint() const {
    return kPictureSize;
}

void ToolbarButtonWidget::paintEvent(QPaintEvent*) {
    if (picture_ == Picture::None) return;  // a gap between groups of buttons
    QPainter p(this);
    // The picture keeps its size and sits in the middle when the button is wider than it.
    const QRect frame((width() - kPictureSize.width()) / 2, (height() - kPictureSize.height()) / 2,
                      kPictureSize.width(), kPictureSize.height());
    p.fillRect(frame, kToolbarGrey);
    drawBevel(p, frame.adjusted(0, 0, -1, -1), isDown());
    // The picture shifts one pixel right and down while pressed; ground and bevel stay put.
    p.translate(frame.topLeft() + (isDown() ? QPoint(1, 1) : QPoint()));
    drawPicture(p, picture_);
}

// Gaps report their index too. The base class sees the move only while the button is down, so that
// dragging off releases it. It may ignore the event, so accept comes last.
void ToolbarButtonWidget::mouseMoveEvent(QMouseEvent* event) {
    emit hovered(index_);
    if (isDown()) QAbstractButton::mouseMoveEvent(event);
    event->accept();  // a move over a button is not a move over the toolbar's background
}

ToolbarWidget::ToolbarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("Picture1");
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kToolbarGrey);
    setPalette(palette);
    // The height must be set before the loop below, which centres the buttons by height().
    setFixedHeight(ui::twips(405));

    using P = ToolbarButtonWidget::Picture;
    const P pictures[kButtons] = {P::RedFolder,    P::None,     P::BlankPage,
                                  P::YellowFolder, P::Diskette, P::Plus,
                                  P::Minus,        P::None,     P::Question};
    int left = ui::twips(60);
    for (int i = 0; i < kButtons; ++i) {
        auto* b = new ToolbarButtonWidget(i, pictures[i], this);
        // A gap is no command: it is named for what it is.
        b->setAccessibleName(pictures[i] == P::None ? QStringLiteral("Separator") : tooltipText(i));
        // Gaps are narrower. Before conversion, button 0 starts at 60, button 1 at 60 + 360 = 420
        // and button 2 at 420 + 255 = 675. Adding up converted widths keeps rounding from opening
        // a space between neighbours.
        const int width = ui::twips((i == 1 || i == 7) ? 255 : 360);
        b->setGeometry(left, (height() - kPictureSize.height()) / 2, width, kPictureSize.height());
        left += width;  // the buttons touch
        buttons_[i] = b;
    }
}

// i must be 0 to 8, as it is not checked. The table is read as Latin-1.
QString ToolbarWidget::tooltipText(int i) {
    return QString::fromLatin1(kTooltips[i]);
}

QSize ToolbarWidget::sizeHint() const {
    return {ui::twips(9000), ui::twips(405)};
}

void ToolbarWidget::setHintVisible(bool visible) {
    hint_ = visible;
    update();
}

void ToolbarWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(0, height() - 1, width(), height() - 1);  // Line1, under the toolbar
    if (!hint_) return;
    QFont font = this->font();
    font.setPixelSize(std::max(9, (height() - 4) / 2 - 1));
    p.setFont(font);
    p.setPen(Qt::black);
    // This start lies within gap 1. Children paint over their parent, so a picture button shown
    // further right covers the text beneath it.
    const int left = ui::twips(540);
    const int lineHeight = (height() - 2) / 2;
    p.drawText(QRect(left, 1, width() - left, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Press red folder icon "));
    p.drawText(QRect(left, 1 + lineHeight, width() - left, lineHeight),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("and open an ASCII file"));
}

void ToolbarWidget::mouseMoveEvent(QMouseEvent* event) {
    emit backgroundTouched();
    event->accept();
}

// A press other than the left one on a picture button arrives here as well, because
// QAbstractButton ignores it and Qt passes it to the parent.
void ToolbarWidget::mousePressEvent(QMouseEvent* event) {
    emit backgroundTouched();
    event->accept();
}

}  // namespace quillex::reformat
