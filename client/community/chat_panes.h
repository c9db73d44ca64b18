// The chat panes of the TV page: chat rooms list, group chat, talk show, one-on-one chat with its
// pager, and the three guide-text panes, with the read-only message areas, the bounded input fields
// and the face seats they share.
#pragma once

#include <QImage>
#include <QEvent>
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

// "vexaGroupChatRoomsClass" (GROUPCHATROOMSHDLG): the directory of chat rooms.
class ChatRoomsPane final : public ChatPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatRoomsPane)
public:
    explicit ChatRoomsPane(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // The list's tab stop in pixels (140 dialog units of the list font).
    int TabStop() const { return m_nTabStop; }

private:
    QListWidget* m_list = nullptr;
    int m_nTabStop = 0;
};

// "vexaGroupChatClass" (GROUPCHATHDLG): five message areas beside five seats.
class GroupChatPane final : public ChatPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupChatPane)
public:
    explicit GroupChatPane(QWidget* parent);
    // ChatHeaderPanel chooses a seat, ChatHeaderText shows its face, ClearPanel empties a seat,
    // PaneLeaving and PaneClose empty all, GroupChatEntry hides the input.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const SeatTable& Seats() const { return m_seats; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SeatTable m_seats;
};

// "vexaTshow" (TALKSHOWHDLG): host, guest and viewer's question, three seats, may-speak modes.
class TalkShowPane final : public ChatPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TalkShowPane)
public:
    explicit TalkShowPane(QWidget* parent);
    // Seat commands as the group chat (seat 3 is seat 2); TalkShowMaySpeak and TalkShowMayNotSpeak:
    // may speak; TalkShow1: the viewers' question phase; TalkShow2 and TalkShow3 its end; PaneClose.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const SeatTable& Seats() const { return m_seats; }
    bool MaySpeak() const { return m_fMaySpeak; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowInput(bool show);
    SeatTable m_seats;
    bool m_fMaySpeak = false;
};

// "vexaChatEditClass" (CHATEDITPROC): the pager's user list and the one-on-one conversation.
class ChatEditPane final : public ChatPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatEditPane)
public:
    explicit ChatEditPane(QWidget* parent);
    // ProfileText: the partner's face; PartnerGone: empty face and name; ProfileName: the partner's
    // name; the modes ChatPager, ChatCompose, ChatPageReceived, ChatConversation, ChatMessageOnly;
    // PaneClose.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const SeatTable& Seats() const { return m_seats; }
    int Mode() const { return m_nMode; }
    QString ComposePrompt() const { return m_composePrompt; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place(int id, int y, bool show, int height = 0);
    SeatTable m_seats;
    QListWidget* m_list = nullptr;
    QString m_composePrompt;
    int m_nMode = 0;
};

// "vexaGuideClass", "vexaGuide1ChatClass", "vexaGuideMailClass" (GUIDEPROC, GUIDE1CHATPROC,
// GUIDEMAILPROC): a help text with a Close button that sends the member's request.
class GuidePane final : public ChatPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuidePane)
public:
    // `closeRequest`: ReqRepeatReset general guide, ReqEnterChat chat guide, ReqEnterMail mail guide.
    GuidePane(int closeRequest, QWidget* parent);
    // ChatControl::CloseGuide (or the Close button) sends the close request; PaneClose closes.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int CloseRequest() const { return m_nCloseRequest; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nCloseRequest;
    int m_nBanner; // the bitmap of the page's department
};

// Registers the seven chat window classes. False when one cannot be registered.
bool RegisterChatClasses();

} // namespace zlvo::community
