// The event-loop side of the serial link: watches the link's notify descriptor with a QSocketNotifier.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zlvo {

// Create one (the frame window, as parent) for the life of the frame. It follows the link's port as
// it opens and closes and calls OnLinkNotification() whenever the port signals.
class LinkNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkNotifier)

public:
    explicit LinkNotifier(QObject* parent = nullptr);
    ~LinkNotifier() override;

private:
    void Watch(int fd);
    void OnActivated();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zlvo
