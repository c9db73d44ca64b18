// The event-loop side of the serial link: a QSocketNotifier on the link's notify descriptor.
#include "link_notifier.h"

#include <QSocketNotifier>

#include "link.h"

namespace zlvo {

LinkNotifier::LinkNotifier(QObject* parent) : QObject(parent) {
    SetLinkFdListener([this](int fd) { Watch(fd); });
    Watch(LinkNotifyFd());
}

LinkNotifier::~LinkNotifier() { SetLinkFdListener({}); }

void LinkNotifier::Watch(int fd) {
    if (m_notifier) {
        // May run inside the notifier's own signal (a receiver closed the port): delete it later.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (fd < 0)
        return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LinkNotifier::OnActivated);
}

void LinkNotifier::OnActivated() { OnLinkNotification(); }

} // namespace zlvo
