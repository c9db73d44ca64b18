// The game's commands back to the client's frame.
#include "frame_link.h"

#include <QFile>
#include <QLocalSocket>

namespace zlvcp {

QString FrameSocketName(unsigned long frameId) { return QStringLiteral("zelvo-frame-%1").arg(frameId); }

// Both waits block the calling thread, for up to two seconds each. True means the bytes were
// handed to the socket, not that the frame has carried out the command.
bool FrameLink::Send(const QByteArray& line, QString* error) const {
    if (!HasFrame()) {
        if (error) *error = QStringLiteral("The game was not started by Zelvo Online.");
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(FrameSocketName(m_frameId));
    if (!socket.waitForConnected(2000)) {
        if (error) *error = QStringLiteral("Zelvo Online does not answer (%1).").arg(socket.errorString());
        return false;
    }
    // The newline ends the command, so the line itself must not contain one.
    socket.write(line + '\n');
    const bool ok = socket.waitForBytesWritten(2000);
    if (!ok && error) *error = QStringLiteral("Zelvo Online did not take the command (%1).").arg(socket.errorString());
    socket.disconnectFromServer();
    return ok;
}

// The path travels in the file system's own encoding, not as UTF-16.
bool FrameLink::OpenClip(const QString& path, QString* error) const {
    return Send("clip " + QFile::encodeName(path), error);
}

} // namespace zlvcp
