// The companion programs' paths and the frame's local socket for the crossword program's commands.
#include "session/companion_link.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <set>

#include "ui/command_ids.h"
#include "ui/frame_access.h"

namespace zlvo {

namespace {
constexpr qint64 kMaxLine = 4096;
} // namespace

QString CompanionProgramPath(const QString& name) {
    if (name.contains(QLatin1Char('/'))) return name;
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    // A folder, or a file without execute permission, does not count as found here, so the bare
    // name goes back unchanged.
    return beside.isFile() && beside.isExecutable() ? beside.absoluteFilePath() : name;
}

QString CompanionSocketName(unsigned long frameId) { return QStringLiteral("zelvo-frame-%1").arg(frameId); }

bool RunCompanionCommand(const QByteArray& raw) {
    // Trimming drops the line end that readLine leaves on, so the exact comparison below can
    // match.
    QByteArray line = raw.trimmed();
    if (line == "3181 1") {
        if (!MainFrame()) return false;
        PostCommand(MainFrame(), cmd::LocalFeature, 1); // value 1: the crossword program again
        return true;
    }
    if (!line.startsWith("clip ")) return false;
    const QString path = QFile::decodeName(line.mid(5));
    const QFileInfo item(path);
    // Canonical paths resolve links and "..", so "clips/../a.wav" is compared as its real place
    // and refused. They are empty for something that does not exist, which is why both are tested.
    // "clips" is relative to the current directory, and the slash added in the comparison keeps
    // out a sibling such as "clips2".
    const QString clips = QFileInfo(QStringLiteral("clips")).canonicalFilePath();
    const QString canonical = item.canonicalFilePath();
    if (clips.isEmpty() || canonical.isEmpty() || !canonical.startsWith(clips + QLatin1Char('/'))) return false;
    static const QStringList kinds = {QStringLiteral("VUR"), QStringLiteral("PTV"), QStringLiteral("WAV"),
                                      QStringLiteral("BMP"), QStringLiteral("XWD")};
    if (!kinds.contains(item.suffix().toUpper())) return false;
    // Opened from the event loop, not from inside the socket's read.
    QTimer::singleShot(0, qApp, [path]() { OpenClipItem(path); });
    // True means the line was accepted; the item itself is opened later, from the event loop.
    return true;
}

bool ListenForCompanions(unsigned long frameId, QString* error) {
    static std::set<unsigned long> listening;
    // Identifiers are added only after listen succeeds, so a failed attempt can be repeated, while
    // a second call for a working one creates no second server.
    if (listening.count(frameId)) return true;
    const QString name = CompanionSocketName(frameId);
    auto* server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name); // a socket file left by a client that ended without closing it
    if (!server->listen(name)) {
        if (error) *error = server->errorString();
        delete server;
        return false;
    }
    listening.insert(frameId);
    QObject::connect(server, &QLocalServer::newConnection, server, [server]() {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket]() {
                while (socket->canReadLine()) RunCompanionCommand(socket->readLine(kMaxLine));
                // Complete lines have been taken out by now, so what remains is one unfinished
                // line; the limit keeps a peer that sends no line end from filling memory.
                if (socket->bytesAvailable() > kMaxLine) socket->abort(); // no line end in sight: not ours
            });
        }
    });
    return true;
}

} // namespace zlvo
