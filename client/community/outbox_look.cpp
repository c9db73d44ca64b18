// The offline mail dialogs' shared look.
#include "community/outbox_look.h"

#include "ui/command.h"
#include "ui/resources.h"

namespace zlvo::community {

namespace {
// Gives the offline mail dialogs their labels, button rows, colours and background, so that each
// dialog need not set them up itself. Labels are created as children of the given parent, which
// deletes them.
constexpr int kBitmapBase = 1105;
const QColor kDarkRed(153, 0, 0);
} // namespace

QLabel* DialogText(const QString& text, int id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without this Qt may take text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kDarkRed);
    label->setPalette(pal);
    if (id != 0) SetControlId(label, id);
    return label;
}

std::vector<PictureButton*> MakeButtonRow(QWidget* parent, std::span<const ButtonSpec> buttons, int width, int y) {
    constexpr int kGap = 8;
    std::vector<PictureButton*> row;
    // The first pass builds the buttons, because the row cannot be centred before their widths are
    // known.
    int total = 0;
    for (const ButtonSpec& b : buttons) {
        auto* button = new PictureButton(b.id, b.normalCode + kBitmapBase, b.pressedCode + kBitmapBase,
                                         QString::fromLatin1(b.caption), parent);
        total += button->width();
        row.push_back(button);
    }
    // Gaps stand between buttons only. Three buttons 60 wide take 180 + 16 = 196, so in a width of
    // 300 the row starts at 52.
    total += kGap * (static_cast<int>(row.size()) - 1);
    int x = (width - total) / 2;
    for (PictureButton* button : row) {
        button->move(x, y);
        x += button->width() + kGap;
    }
    return row;
}

void ApplyDialogLook(QWidget* dialog) {
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::WindowText, kDarkRed);
    dialog->setPalette(pal);
}

void PaintDialogBackground(QPainter& painter, const QRect& area) { painter.fillRect(area, Shared().hbrPattern); }

} // namespace zlvo::community
