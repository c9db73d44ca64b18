// The viewer's button bar: the scroll bar and the Print, Save, Add to My Guide and Cancel buttons.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QWheelEvent>

#include "ui/bitmaps.h"
#include "ui/frame_access.h"
#include "ui/picture_button.h"
#include "ui/resources.h"
#include "viewer/viewer_window.h"

namespace zlvo::viewer {

namespace {
struct BarButton {
    int nId;
    int nUp, nPressed; // codes; the bitmaps are code + 1105
    int nX;            // x in the bar; y is h - 48 or h - 22
    bool bLower;
    const char* label;
};
const BarButton kButtons[] = {
    {ViewerBarButton::Print, 344, 345, 16, false, "Print"},
    {ViewerBarButton::Save, 344, 345, 16, true, "Save"},
    {ViewerBarButton::AddToGuide, 118, 119, 316, false, "Add to My Guide (Listings only)"},
    {ViewerBarButton::Cancel, 437, 438, 316, true, "Cancel"},
};
} // namespace

ButtonBar::ButtonBar(ViewerWindow* viewer) : QWidget(viewer), m_viewer(viewer) {
    SetControlId(this, 2);
    setObjectName(QStringLiteral("vexaControl"));
    m_scroll = new QScrollBar(Qt::Vertical, this);
    SetControlId(m_scroll, 1);
    m_scroll->setRange(0, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(4);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (TextPane* pane = m_viewer->Pane()) pane->ScrollTo(value);
    });
    QFont labelFont = MakeFont(QStringLiteral("Arial"), 15, 700);
    for (const BarButton& b : kButtons) {
        auto* button = new PictureButton(b.nId, b.nUp + 1105, b.nPressed + 1105, QString::fromLatin1(b.label), this);
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(QString::fromLatin1(b.label));
        label->setFont(labelFont);
        label->setObjectName(QStringLiteral("label%1").arg(b.nId));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(153, 0, 0));
        label->setPalette(pal);
        const int id = b.nId;
        connect(button, &QAbstractButton::clicked, this, [this, id]() {
            switch (id) {
            case ViewerBarButton::Print: SendCommand(m_viewer, cmd::ViewerPrint); break;
            case ViewerBarButton::Save: SendCommand(m_viewer, cmd::ViewerSaveAs); break;
            case ViewerBarButton::AddToGuide: SendCommand(MainFrame(), cmd::AddActiveToGuide); break;
            case ViewerBarButton::Cancel: SendCommand(m_viewer, cmd::ViewerClose); break;
            default: break;
            }
        });
    }
    Place();
}

namespace {
// A label keeps the bar's 15-pixel bold face where its text fits beside its button; where the viewer
// is narrower than the text (the longest label is wider than the room the bar gives it at its least
// width), the face steps down until the whole text shows.
void FitLabel(QLabel* label, int room) {
    QFont font = label->font();
    font.setPixelSize(15);
    while (font.pixelSize() > 10 && QFontMetrics(font).horizontalAdvance(label->text()) + 2 > room)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->resize(std::max(QFontMetrics(font).horizontalAdvance(label->text()) + 2, 1), 20);
}
} // namespace

void ButtonBar::Place() {
    const int w = width(), h = height();
    m_scroll->setGeometry(w - 20, 0, 20, std::max(0, h - 48));
    for (const BarButton& b : kButtons) {
        const int y = h - (b.bLower ? 22 : 48);
        if (QWidget* button = FindControl(this, b.nId)) button->move(b.nX, y);
        if (auto* label = findChild<QLabel*>(QStringLiteral("label%1").arg(b.nId))) {
            label->move(b.nX + 30, y);
            FitLabel(label, std::max(0, w - (b.nX + 30)));
        }
    }
}

void ButtonBar::resizeEvent(QResizeEvent*) { Place(); }

void ButtonBar::wheelEvent(QWheelEvent* event) {
    if (TextPane* pane = m_viewer->Pane()) QCoreApplication::sendEvent(pane, event);
}

} // namespace zlvo::viewer
