// The remote control on the cover page ("vexaRemoteControl", REMOTECONTROLPROC): the mail and
// pages notices with their sound and blinking lamp, and six picture buttons to the service's areas.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "ui/command.h"

namespace zlvo::community {

// The remote control's own controls: its two notices and six area buttons.
namespace RemoteKey {
enum : int {
    MailNotice = 2130,  // "You have mail"
    PagesNotice = 2131, // "Pages waiting"
    Mail = 4000,
    Chat = 4001,
    Party = 4002,
    TalkShow = 4003,
    Forum = 4004,
    Guide = 4005,       // the listing area's guide (an area keyword)
};
}

class RemoteControl final : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemoteControl)
public:
    explicit RemoteControl(QWidget* parent);
    // MailWaiting, MailSeen, PagesWaiting, PagerNoticeOff (pages answered), the RemoteKey buttons.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

    // State, for tests: the notices, the lamp timer, and the lamp picture last drawn (0 none) and where.
    bool MailNotice() const { return m_fMailNotice; }
    bool PagesNotice() const { return m_fPagesNotice; }
    bool LampBlinking() const { return m_timer.isActive(); }
    int LampPicture() const { return m_nLampPicture; }
    QPoint LampDrawnAt() const { return m_lampDrawn; }
    // One tick of timer 1 (the timer calls it; tests may too).
    void LampTick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NoticeOn(bool mail);
    void NoticeOff(bool mail);
    void AreaButton(int index);

    bool m_fMailNotice = false;
    bool m_fPagesNotice = false;
    QPoint m_lampPosition;
    int m_nLampPicture = 0;
    QPoint m_lampDrawn;
    QLabel* m_mail = nullptr;
    QLabel* m_pages = nullptr;
    QTimer m_timer;
    char m_szKeywords[6][16] = {};
    int m_anNormal[6] = {};
    int m_anPressed[6] = {};
};

// fLampPhase: which lamp picture the next tick draws (false 1499, true 1498); one for the program.
bool LampPhase();
void SetLampPhaseForTesting(bool phase);

// Registers "vexaRemoteControl". False when it cannot be registered.
bool RegisterRemoteControlClass();

} // namespace zlvo::community
