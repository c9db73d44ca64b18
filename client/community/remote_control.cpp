// The remote control on the cover page: notices, lamp, sounds and the six area buttons.
#include "community/remote_control.h"

#include <QPainter>

#include "pages/area_keyword.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/picture_button.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "ui/text_util.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::community {

namespace {
// Keeps two notices and a blinking lamp in step, and turns the six keys into requests to the
// service. Notices and keys both come in through OnCommand, since a click is sent to the widget as
// a command first. The two notice flags together decide whether the timer runs: the first notice
// starts it, and it stops when neither is left. The lamp phase is shared by the program, so a new
// control goes on from the phase it finds.
bool g_fLampPhase = false;
constexpr int kPicture = 1487, kLampLit = 1498, kLampDark = 1499;

struct Key {
    int id;
    const char* keyword;
    int normal;
    int pressed;
};
// The order must follow the RemoteKey ids, because AreaButton gets its index as id minus
// RemoteKey::Mail: Chat, 4001, gives 1 and so "chat". The picture codes have 1105 added on use, so
// 383 means bitmap 1488.
const Key kKeys[6] = {{RemoteKey::Mail, "mail", 383, 388},       {RemoteKey::Chat, "chat", 384, 389},
                      {RemoteKey::Party, "party", 385, 390},     {RemoteKey::TalkShow, "tlkshow", 386, 391},
                      {RemoteKey::Forum, "forum", 387, 392},     {RemoteKey::Guide, "zlv_ptv", 443, 444}};
} // namespace

bool LampPhase() { return g_fLampPhase; }
void SetLampPhaseForTesting(bool phase) { g_fLampPhase = phase; }

RemoteControl::RemoteControl(QWidget* parent) : QWidget(parent) {
    m_fMailNotice = false;
    m_fPagesNotice = false;
    resize(LibraryImage(kPicture).size());
    setWindowTitle(QStringLiteral("Remote Control"));
    const SharedResources& r = Shared();
    auto notice = [this, &r](int id, int y) {
        auto* label = new QLabel(this);
        SetControlId(label, id);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(22, y, 108, 20);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(r.hfSans15Bold);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 255, 0));
        pal.setColor(QPalette::Window, Qt::black);
        label->setPalette(pal);
        // The label has to fill its own background, or the black set in the palette would not be
        // drawn over the remote's picture.
        label->setAutoFillBackground(true);
        return label;
    };
    m_mail = notice(RemoteKey::MailNotice, 54);
    m_pages = notice(RemoteKey::PagesNotice, 74);
    for (int i = 0; i < 6; ++i) {
        CopyBounded(m_szKeywords[i], sizeof m_szKeywords[i], kKeys[i].keyword);
        m_anNormal[i] = kKeys[i].normal;
        m_anPressed[i] = kKeys[i].pressed;
    }
    for (int i = 0; i < 6; ++i) {
        const int id = kKeys[i].id;
        auto* button = new PictureButton(id, m_anNormal[i] + 1105, m_anPressed[i] + 1105,
                                         QString::fromLatin1(m_szKeywords[i]), this);
        // The first five keys stand 51 apart, at y 121, 172, 223, 274 and 325. The sixth takes its
        // size from its own bitmap.
        if (i < 5)
            button->setGeometry(13, 121 + 51 * i, 125, 24);
        else
            button->setGeometry(QRect(QPoint(10, 364), LibraryImage(m_anNormal[i] + 1105).size()));
        // The id is captured by value, as the loop's variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, id]() { SendCommand(this, id); });
    }
    // Sets the interval only; NoticeOn starts the timer.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RemoteControl::LampTick);
    m_lampPosition = QPoint(9, 7);
}

void RemoteControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmap(painter, kPicture, 0, 0);
    // The lamp keeps the picture last drawn over a repaint.
    if (m_nLampPicture) DrawLibraryBitmap(painter, m_nLampPicture, m_lampDrawn.x(), m_lampDrawn.y());
}

void RemoteControl::LampTick() {
    // The picture is chosen before the phase flips, so from phase false the ticks draw 1499, 1498,
    // 1499 and so on.
    m_nLampPicture = g_fLampPhase ? kLampLit : kLampDark;
    m_lampDrawn = m_lampPosition;
    g_fLampPhase = !g_fLampPhase;
    update();
}

// Sets the flag, sound and text again even if this notice is already on. If the other one is off,
// that also restarts the timer, and the next tick is a full second away.
void RemoteControl::NoticeOn(bool mail) {
    (mail ? m_fMailNotice : m_fPagesNotice) = true;
    PlaySound(QStringLiteral("beeper.wav"));
    (mail ? m_mail : m_pages)->setText(mail ? QStringLiteral("You have mail") : QStringLiteral("Pages waiting"));
    // With the other notice on, the timer runs already.
    if (!(mail ? m_fPagesNotice : m_fMailNotice)) m_timer.start();
}

void RemoteControl::NoticeOff(bool mail) {
    (mail ? m_fMailNotice : m_fPagesNotice) = false;
    (mail ? m_mail : m_pages)->clear();
    if (mail ? m_fPagesNotice : m_fMailNotice) return; // the lamp goes on blinking
    m_timer.stop();
    // The next blinking then begins with the dark picture, whatever phase this one stopped in.
    g_fLampPhase = false;
    m_nLampPicture = kLampDark;
    m_lampDrawn = QPoint(18, 14);
    update();
}

void RemoteControl::AreaButton(int index) {
    PlaySound(QStringLiteral("button.wav"));
    // The guide goes out as an area keyword and leaves the page and selection codes as they are.
    if (index == 5) {
        pages::SendAreaKeyword(m_szKeywords[5]);
        return;
    }
    // The area's picture becomes the page code and the selection code, so the panes opened for the
    // area draw its header picture.
    routing::Routing().nPageCode = m_anNormal[index] + 1105;
    routing::SetSelectionCode(m_anNormal[index] + 1105);
    SendRequest(ReqGotoService, KeywordServiceCommand, m_szKeywords[index]);
}

std::intptr_t RemoteControl::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case cmd::MailWaiting: NoticeOn(true); break;
    case cmd::PagesWaiting: NoticeOn(false); break;
    case cmd::MailSeen: NoticeOff(true); break;
    case cmd::PagerNoticeOff: NoticeOff(false); break;
    default:
        // The six ids are consecutive, so the range test keeps the index within 0 to 5, the bounds
        // of the key arrays. Other ids are ignored.
        if (id >= RemoteKey::Mail && id <= RemoteKey::Guide) AreaButton(id - RemoteKey::Mail);
        break;
    }
    return 0;
}

bool RegisterRemoteControlClass() {
    const QString name = QStringLiteral("vexaRemoteControl");
    // Makes a repeated call succeed without registering the class twice.
    if (IsWindowClassRegistered(name)) return true;
    return RegisterWindowClass({name, ClassBackground::White,
                                [](QWidget* parent, const CmdArg&) -> QWidget* { return new RemoteControl(parent); }});
}

} // namespace zlvo::community
