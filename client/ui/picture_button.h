// An owner-drawn button that paints a library bitmap when up and another while pressed.
#pragma once

#include <QAbstractButton>

namespace zlvo {

class PictureButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureButton)
public:
    // `caption` is not drawn (the picture carries it) but names the button for accessibility and
    // keyboard mnemonics. The button takes the size of its up picture.
    PictureButton(int controlId, int upBitmap, int pressedBitmap, const QString& caption, QWidget* parent);
    void SetBitmaps(int upBitmap, int pressedBitmap);
    int UpBitmap() const;
    int PressedBitmapId() const;
    // Draws the caption centred over the picture (buttons that share one blank picture).
    void SetCaptionDrawn(bool drawn);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter presses a focused picture button, as it does a push button.
    void keyPressEvent(QKeyEvent* event) override;
    // The focus ring shows while the button has the keyboard focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_nUp;
    int m_nPressed;
    bool m_bCaption = false;
    QString m_caption;
};

// A pane's picture button 1500 + index: its pictures are the pane's up and pressed picture codes
// for that position plus 1105 (the library's numbering of page-button pictures).
PictureButton* MakePaneButton(QWidget* pane, int index, const int* upCodes, const int* pressedCodes,
                              const QString& caption);

} // namespace zlvo
