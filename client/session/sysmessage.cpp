// The system-message bar of an established session, with its blink.
#include "session/sysmessage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "session/dialogs.h"
#include "ui/command_ids.h"
#include "ui/resources.h"

namespace zlvo {

namespace {
// 140 x 10 dialog units at the dialog font's base units (6 x 13 pixels).
constexpr int kBarWidth_px = 140 * 6 / 4;
// Integer division: 130 / 8 gives 16, plus 2 makes 18 pixels.
constexpr int kBarHeight_px = 10 * 13 / 8 + 2;
} // namespace

SysMessageBar::SysMessageBar(QWidget* parent) : CommandDialog(parent) {
    setObjectName(QStringLiteral("SYSMESSAGEDLG"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kBarWidth_px, kBarHeight_px);
    m_background = new QLabel(this);
    SetControlId(m_background, kSysMessageBackground);
    m_background->setGeometry(0, 0, kBarWidth_px, kBarHeight_px);
    // A QLabel paints no background of its own by default; without this the palette colour set by
    // SetBackground would not show.
    m_background->setAutoFillBackground(true);
    // Created after m_background, so as the later sibling it is stacked above it and the text
    // stays visible.
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    SetControlId(m_text, ctl::StatusText);
    m_text->setGeometry(4, 0, kBarWidth_px - 8, kBarHeight_px);
    m_text->setFont(Shared().hfSans10Bold);
    SetBackground(Qt::white);
    // Right-aligned under the frame's menu bar: x = screen width - right edge - left edge.
    const int initialLeft = 0;
    const int initialRight = initialLeft + kBarWidth_px;
    QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 640;
    // With initialLeft at 0 and a bar 210 pixels wide, an 800-pixel screen gives x = 590.
    move(screenWidth - initialRight - initialLeft, 22);
    m_timer = new QTimer(this);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &SysMessageBar::Tick);
    m_timer->start();
}

QColor SysMessageBar::Background() const { return m_background->palette().color(QPalette::Window); }

void SysMessageBar::SetBackground(const QColor& colour) {
    QPalette pal = m_background->palette();
    pal.setColor(QPalette::Window, colour);
    m_background->setPalette(pal);
}

// Takes a new message or the close command and leaves other ids to the base class. The message is
// only stored here; Tick puts it on the bar at the second blink step, so one arriving in mid-blink
// replaces a text not yet shown.
std::intptr_t SysMessageBar::OnCommand(int id, const CmdArg& arg) {
    if (id == cmd::ShowReading) {
        m_pending = QString::fromLatin1(arg.text ? arg.text : "");
        m_nBlink = 1; // a new message restarts the blink
        return 0;
    }
    if (id == cmd::PaneClose) {
        m_timer->stop();
        close();
        return 0;
    }
    return CommandDialog::OnCommand(id, arg);
}

// Runs every 250 ms. A message sets m_nBlink to 1, and six ticks (1.5 seconds) later the blink is
// over and the idle count starts again from 0.
void SysMessageBar::Tick() {
    ++m_nIdle;
    // The text greys out on the 16th tick after a blink ends, about 4 seconds later.
    if (m_nIdle > 15) m_text->setEnabled(false);
    if (m_nBlink == 0) return;
    // Steps 1, 3, 5: black; steps 2, 4, 6: white and the text.
    if (m_nBlink % 2 == 1) {
        SetBackground(Qt::black);
    } else {
        SetBackground(Qt::white);
        m_text->setText(m_pending);
    }
    // After step 6 the counter reaches 7 and returns to 0, the idle state. Enabling the text here
    // also undoes the greying left from the previous message.
    if (++m_nBlink > 6) {
        m_nBlink = 0;
        m_nIdle = 0;
        m_text->setEnabled(true);
    }
}

} // namespace zlvo
