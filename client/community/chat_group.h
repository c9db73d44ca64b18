// The chat rooms list, the group chat and the talk show.
#pragma once

#include "community/chat_common.h"

class QListWidget;

namespace zlvo::community {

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

} // namespace zlvo::community
