// What the chat panes of the TV page share: their own control names, the face seats, the pane base
// and the registration of the seven chat classes.
#pragma once

#include <QEvent>
#include <QImage>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "ui/command.h"
#include "ui/text_fields.h"

class QLabel;
class QListWidget;

namespace zlvo::community {

// The chat panes' own controls (the ones they share with other panes are in ui/command_ids.h).
namespace ChatControl {
enum : int {
    CloseGuide = 2015, // the guide panes' Close: a command to the pane, as the button sends it
    SendPrompt = 2335, // the group chat's "Enter your message and click Send"
};
}

// The face vector of an empty seat.
inline constexpr char kEmptyFace[] = "-1,0,0,0,0,0,0,0,0,0,0,0,0,";
inline constexpr int kEmptySeatBitmap = 1504;

// The seats of one pane: their face vectors, the pictures made from them and where they are drawn.
struct SeatTable {
    static constexpr int kMaxSeats = 5;
    int nSeats = 0;
    QPoint aPosition[kMaxSeats];
    char aszVector[kMaxSeats][40] = {};
    QImage aFace[kMaxSeats];  // null for an empty seat
    bool fFacesShown = false; // no seat is drawn until the first face arrives
    int nChosen = 0;          // the seat the next face goes to

    // Every seat empty, faces not shown.
    void Reset(int seats, const QPoint* positions);
    // Stores `vector` for `seat` and makes its picture. An empty text, a seat out of range or a face
    // the face library cannot make changes nothing (the seat keeps its picture) and returns false.
    bool ShowFace(int seat, const char* vector);
    // Stores the empty vector for `seat` (nothing for a seat out of range).
    bool EmptySeat(int seat);
    // All seats empty, faces not shown.
    void EmptyAll();
    bool IsEmpty(int seat) const;
    // The rectangle seat `seat` occupies (the size of a face picture).
    QRect SeatRect(int seat) const;
    // Draws every seat when faces are shown: its face, or the empty-seat bitmap.
    void Paint(QPainter& painter) const;
};

// Width of the empty-seat picture (the odd seats of the group chat sit 2 pixels right of it).
int EmptySeatWidth();

// A face picture made by the face library from a vector; null when the library cannot make one.
QImage FacePicture(const char* vector);

// The common base: a child of the TV page that takes commands and places itself by the pane rule.
class ChatPane : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatPane)
public:
    explicit ChatPane(QWidget* parent);

protected:
    // left = side-panel width, top = 50, width = parent width - side panel - 104, height = parent - 154
    // (or down to the button row when that is more).
    void PlaceAsChatPane();
    QLabel* MakeLabel(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment, bool visible);
    void SetPageCaption(const QString& caption);
    void UseSystemColoursForEdits();
};

// Registers the seven chat window classes. False when one cannot be registered.
bool RegisterChatClasses();

} // namespace zlvo::community
