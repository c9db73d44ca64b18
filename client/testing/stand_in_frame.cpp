// The stand-in frame window and screenshots.
#include "testing/stand_in_frame.h"

#include <QDir>

#include "ui/frame_access.h"

namespace zlvo::test {

// SetMainFrame gets the window and its area together, so the area is created first.
StandInFrame::StandInFrame() {
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    resize(800, 600);
    SetMainFrame(this, m_area);
}

StandInFrame::~StandInFrame() {
    // A later frame may have registered itself since; clearing only when this one is still
    // registered leaves that one in place.
    if (MainFrame() == this) SetMainFrame(nullptr, nullptr);
}

std::intptr_t StandInFrame::OnCommand(int id, const CmdArg& arg) {
    // The id is logged before it runs, so unrouted commands appear too.
    commands.push_back(id);
    std::intptr_t result = 0;
    RunFrameCommand(id, arg, &result);
    return result;
}

void Screenshot(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace zlvo::test
