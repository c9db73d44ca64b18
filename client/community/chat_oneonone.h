// The one-on-one chat with its pager.
#pragma once

#include <QString>

#include "community/chat_common.h"

class QListWidget;

namespace zlvo::community {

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

} // namespace zlvo::community
