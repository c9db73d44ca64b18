// The message reader and the message list of the TV page.
#pragma once

#include "community/mail_panes.h"

namespace zlvo::community {

// "vexaMessageClass" (MESSAGEPROC): one message with its sender's face and name, and the reply.
class MessagePane final : public MailPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagePane)
public:
    explicit MessagePane(QWidget* parent);
    // ShowReading hides the reply controls; MessageFooter / SecondMessageFooter: the sender's face;
    // MessageName / WriteName: the sender's name; MessageListPage empties the face and hides the
    // name; PaneClose.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    const PaneFace& Face() const { return m_face; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaneFace m_face;
};

// "vexaTVHitlistClass" (TVHITLISTPROC): the list of messages under its column header.
class MessageListPane final : public MailPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageListPane)
public:
    explicit MessageListPane(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
};

// The column header of the message list.
inline constexpr char kMessageListHeader[] = "User:              Date:       Time:          Subject:";

} // namespace zlvo::community
