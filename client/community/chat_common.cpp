// What the chat panes share: face seats, the read-only message area, the bounded input field, the
// pane placement, and the registration of the chat window classes.
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "community/chat_common.h"
#include "community/chat_group.h"
#include "community/chat_guide.h"
#include "community/chat_oneonone.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/pane_placement.h"
#include "ui/resources.h"
#include "ui/text_util.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::community {

namespace {
// Supplies the chat panes with their face seats, placement, edit colours and labels, and registers
// their window classes. A face vector goes through SeatTable::ShowFace to FacePicture, which draws
// it into an image that the table keeps until the seat is emptied; Paint then draws the kept
// images. Nothing is painted until ShowFace has succeeded once after a Reset or EmptyAll. A null
// image marks an empty seat throughout, and the empty-seat picture takes its place on screen.
constexpr int kFaceWidth = 67, kFaceHeight = 75;

QImage EmptySeatImage() {
    QImage image = ProgramImage(kEmptySeatBitmap);
    // A missing bitmap is replaced by the fallback image, so the seat sizes worked out from it
    // still have a picture behind them.
    return image.isNull() ? FallbackImage() : image;
}

} // namespace

// --- Seats ---------------------------------------------------------------------------------------

int EmptySeatWidth() { return EmptySeatImage().width(); }

QImage FacePicture(const char* vector) {
    if (!vector || !*vector) return {};
    QImage image(kFaceWidth, kFaceHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read and the image is returned.
        QPainter painter(&image);
        DrawFace(painter, 0, 0, vector);
    }
    // The face library paints opaque pixels only; a canvas left fully transparent means no face.
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) return image;
    }
    return {};
}

void SeatTable::Reset(int seats, const QPoint* positions) {
    // The count is limited to 0 to 5, and `positions` must hold at least that many points. With 7
    // asked for, the first 5 are used.
    nSeats = std::clamp(seats, 0, kMaxSeats);
    for (int i = 0; i < kMaxSeats; ++i) aPosition[i] = i < nSeats ? positions[i] : QPoint();
    EmptyAll();
    nChosen = 0;
}

bool SeatTable::ShowFace(int seat, const char* vector) {
    if (seat < 0 || seat >= nSeats || !vector || !*vector) return false;
    QImage face;
    // A vector starting with "-1," is an empty seat: it is stored with a null picture, yet it
    // counts as success and turns drawing on.
    if (std::strncmp(vector, "-1,", 3) != 0) {
        // The picture is made before anything is stored, so a failure leaves the seat's vector,
        // its picture and fFacesShown as they were.
        face = FacePicture(vector);
        if (face.isNull()) return false;
    }
    fFacesShown = true;
    CopyBounded(aszVector[seat], sizeof aszVector[seat], vector);
    aFace[seat] = face;
    return true;
}

bool SeatTable::EmptySeat(int seat) {
    if (seat < 0 || seat >= nSeats) return false;
    CopyBounded(aszVector[seat], sizeof aszVector[seat], kEmptyFace);
    // fFacesShown is left alone, so in a table already being drawn this seat now shows the
    // empty-seat picture; EmptyAll stops the drawing instead.
    aFace[seat] = QImage();
    return true;
}

void SeatTable::EmptyAll() {
    // The loop runs over kMaxSeats and not nSeats, so a Reset to fewer seats leaves no old face
    // behind in the unused ones.
    for (int i = 0; i < kMaxSeats; ++i) {
        CopyBounded(aszVector[i], sizeof aszVector[i], kEmptyFace);
        aFace[i] = QImage();
    }
    fFacesShown = false;
}

// A seat out of range counts as empty. The picture decides, not the stored vector.
bool SeatTable::IsEmpty(int seat) const { return seat < 0 || seat >= nSeats || aFace[seat].isNull(); }

QRect SeatTable::SeatRect(int seat) const {
    if (seat < 0 || seat >= nSeats) return {};
    const QImage empty = EmptySeatImage();
    // Each side is the larger of the face's and the empty picture's, so the rectangle covers
    // whichever is drawn: an empty picture of 70 x 70 would give 70 x 75.
    return QRect(aPosition[seat], QSize(std::max(kFaceWidth, empty.width()), std::max(kFaceHeight, empty.height())));
}

void SeatTable::Paint(QPainter& painter) const {
    if (!fFacesShown) return;
    const QImage empty = EmptySeatImage();
    for (int i = 0; i < nSeats; ++i) painter.drawImage(aPosition[i], aFace[i].isNull() ? empty : aFace[i]);
}

// --- Pane base -----------------------------------------------------------------------------------

ChatPane::ChatPane(QWidget* parent) : QWidget(parent) {}

void ChatPane::PlaceAsChatPane() {
    const QWidget* page = parentWidget();
    const int side = PanePlacementOf(page).sidePanelWidth;
    const int w = page ? page->width() : 638;
    const int h = page ? page->height() : 480;
    // The rule leaves a page of this size short of the panes' lowest fields (the talk-show input
    // ends at 333): let the pane reach down to just above the button row (y 380) when there is room.
    const int height = std::max(h - 154, std::min(328, h - 50));
    setGeometry(side, 50, std::max(0, w - side - 104), std::max(0, height));
}

void ChatPane::UseSystemColoursForEdits() {
    // The dark scheme leaves edit fields in the system colours: black text on white, grey scroll bars.
    QPalette system = palette();
    system.setColor(QPalette::Base, Qt::white);
    system.setColor(QPalette::Text, Qt::black);
    system.setColor(QPalette::Window, QColor(192, 192, 192));
    system.setColor(QPalette::WindowText, Qt::black);
    system.setColor(QPalette::Button, QColor(192, 192, 192));
    system.setColor(QPalette::ButtonText, Qt::black);
    // Only edits that exist now are reached, so a pane has to create its fields before calling
    // this. The copy of the pane's palette keeps the roles not set above.
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>()) {
        e->setPalette(system);
        e->setAutoFillBackground(false);
    }
}

QLabel* ChatPane::MakeLabel(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment,
                            bool visible) {
    auto* label = new QLabel(this);
    SetControlId(label, id);
    // Markup in the text is shown as typed instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    label->setText(text);
    label->setVisible(visible);
    return label;
}

void ChatPane::SetPageCaption(const QString& caption) {
    // The caption goes to the parent page, not to the pane; without a parent nothing happens.
    if (QWidget* page = parentWidget()) page->setWindowTitle(caption);
}

// --- Classes -------------------------------------------------------------------------------------

bool RegisterChatClasses() {
    struct Entry {
        const char* name;
        WindowFactory factory;
    };
    // The three guide classes share GuidePane and differ only in the request given to it.
    const Entry entries[] = {
        {"vexaGroupChatRoomsClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new ChatRoomsPane(p); }},
        {"vexaGroupChatClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new GroupChatPane(p); }},
        {"vexaTshow", [](QWidget* p, const CmdArg&) -> QWidget* { return new TalkShowPane(p); }},
        {"vexaChatEditClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new ChatEditPane(p); }},
        {"vexaGuideClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new GuidePane(ReqRepeatReset, p); }},
        {"vexaGuide1ChatClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new GuidePane(ReqEnterChat, p); }},
        {"vexaGuideMailClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new GuidePane(ReqEnterMail, p); }},
    };
    bool ok = true;
    for (const Entry& e : entries) {
        const QString name = QString::fromLatin1(e.name);
        // A class already registered is skipped without counting as a failure, so calling this
        // again is harmless to the result.
        if (IsWindowClassRegistered(name)) continue;
        // The call stands before `&& ok` so that one failure does not keep the remaining classes
        // from being registered; the other way round, short-circuiting would skip them.
        ok = RegisterWindowClass({name, ClassBackground::None, e.factory}) && ok;
    }
    return ok;
}

} // namespace zlvo::community
