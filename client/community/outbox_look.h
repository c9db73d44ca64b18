// The look the offline mail dialogs share: dark red texts over the shared background brush and
// rows of picture buttons from the bitmap library.
#pragma once

#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <span>
#include <vector>

#include "ui/picture_button.h"

namespace zlvo::community {

// A picture button: its normal and pressed codes (the bitmap is code + 1105) and its caption.
struct ButtonSpec {
    int id;
    int normalCode;
    int pressedCode;
    const char* caption;
};

// A plain-text label in the dialogs' dark red on a transparent background; `id` 0 gives none.
QLabel* DialogText(const QString& text, int id, QWidget* parent);
// The buttons side by side, centred in `width` at height `y`, in the order given.
std::vector<PictureButton*> MakeButtonRow(QWidget* parent, std::span<const ButtonSpec> buttons, int width, int y);
// Dark red window texts for the dialog and its labels.
void ApplyDialogLook(QWidget* dialog);
// Fills `area` with the shared background brush.
void PaintDialogBackground(QPainter& painter, const QRect& area);

} // namespace zlvo::community
