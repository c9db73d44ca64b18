// The game's commands back to the client's frame, over the local socket the frame opens for it.
#pragma once

#include <QString>

namespace zlvcp {

// The socket's name for the frame identifier given after "/magic"; the client listens on the same
// name (its companion link). One command per line: "3181 1" asks the frame to start the game again,
// "clip PATH" to open an item of the clips folder.
QString FrameSocketName(unsigned long frameId);

class FrameLink {
public:
    // No frame (0): the game runs on its own and Send returns false.
    explicit FrameLink(unsigned long frameId = 0) : m_frameId(frameId) {}
    bool HasFrame() const { return m_frameId != 0; }
    unsigned long FrameId() const { return m_frameId; }
    // Sends one command line; false with `error` when the frame cannot be reached.
    bool Send(const QByteArray& line, QString* error) const;
    bool Restart(QString* error) const { return Send("3181 1", error); }
    bool OpenClip(const QString& path, QString* error) const;

private:
    unsigned long m_frameId;
};

} // namespace zlvcp
