// The welcome splash: four pictures, one a second, then the cover page.
#include "session/splash.h"

#include <QPainter>
#include <QTimer>

#include "session/dialogs.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"

namespace zlvo {

// Steps through library bitmaps on a black frameless window, then tells the frame to go on. The
// timer started here drives Tick, which picks the bitmap and asks for a repaint; paintEvent draws
// the current one.
SplashDialog::SplashDialog(QObject* frame, QWidget* parent) : CommandDialog(parent), m_frame(frame) {
    setObjectName(QStringLiteral("SPLASHTWODLG"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(640, 440);
    move(0, 40);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SplashDialog::Tick);
    m_timer->start();
}

void SplashDialog::Tick() {
    ++m_nTicks;
    // Ticks 1 to 3 select bitmaps 1511 to 1513; the fourth tick ends the splash.
    if (m_nTicks < 4) {
        m_nBitmap = 1510 + m_nTicks;
        update();
        return;
    }
    m_timer->stop();
    // Sent before close(), because WA_DeleteOnClose has the dialog deleted once it closes.
    SendCommand(m_frame, cmd::ShowCover);
    close();
}

void SplashDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    DrawLibraryBitmapCentred(painter, rect(), m_nBitmap);
}

} // namespace zlvo
