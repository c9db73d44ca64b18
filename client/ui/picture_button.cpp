// The owner-drawn picture button.
#include "ui/picture_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include "ui/bitmaps.h"
#include "ui/command.h"

namespace zlvo {

PictureButton::PictureButton(int controlId, int upBitmap, int pressedBitmap, const QString& caption,
                             QWidget* parent)
    : QAbstractButton(parent), m_nUp(upBitmap), m_nPressed(pressedBitmap), m_caption(caption) {
    SetControlId(this, controlId);
    setAccessibleName(caption);
    // The mnemonic marker would show in a tooltip: "&Send" becomes "Send".
    setToolTip(QString(caption).remove(QLatin1Char('&')));
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

// Only the pictures change. The button keeps the size it has, and paintEvent scales a picture of
// another size to fit it.
void PictureButton::SetBitmaps(int upBitmap, int pressedBitmap) {
    m_nUp = upBitmap;
    m_nPressed = pressedBitmap;
    update();
}

void PictureButton::SetCaptionDrawn(bool drawn) {
    m_bCaption = drawn;
    update();
}

int PictureButton::UpBitmap() const { return m_nUp; }
int PictureButton::PressedBitmapId() const { return m_nPressed; }

QSize PictureButton::sizeHint() const { return LibraryImage(m_nUp).size(); }

void PictureButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The frame is drawn in paintEvent from hasFocus(), so each focus change needs a repaint to
    // show or clear it.
    update();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // A held Enter clicks once: its auto-repeats go to the base class instead. animateClick()
    // holds the button down briefly, so the pressed picture is seen before the click is emitted.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage image = LibraryImage(isDown() ? m_nPressed : m_nUp);
    painter.drawImage(rect(), image);
    if (m_bCaption) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        // The caption moves one pixel right and down with the press.
        const QRect textRect = isDown() ? rect().translated(1, 1) : rect();
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, m_caption);
    }
    if (hasFocus()) {
        // The focus ring: a black and white dashed frame, seen on dark and light pictures alike.
        const QRect ring = rect().adjusted(1, 1, -2, -2);
        // Solid black goes first and dashed white over it, so black shows in the gaps; the other
        // order would hide the white. The inset leaves room for the 2-pixel pen inside the button.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(ring);
        painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
        painter.drawRect(ring);
    }
}

PictureButton* MakePaneButton(QWidget* pane, int index, const int* upCodes, const int* pressedCodes,
                              const QString& caption) {
    // The range keeps control ids within 1500 to 1509. Both arrays need an entry at `index`, which
    // is not checked. For index 3 and an up code of 20 the button gets id 1503 and up picture
    // 1125. Callers have to expect null; otherwise the pane owns the button as its parent.
    if (index < 0 || index > 9 || !upCodes || !pressedCodes) return nullptr;
    return new PictureButton(1500 + index, upCodes[index] + 1105, pressedCodes[index] + 1105, caption, pane);
}

} // namespace zlvo
