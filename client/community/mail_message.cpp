// The message reader (one message, its sender's face and name, the reply fields) and the message
// list of the mailbox and the forums.
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "community/mail_panes.h"
#include "routing/window_routing.h"
#include "ui/colours.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"

namespace zlvo::community {

// --- Message reader ------------------------------------------------------------------------------

MessagePane::MessagePane(QWidget* parent) : MailPane(parent) {
    PlaceAsChatPane();
    const int w = width();
    QLabel* title = MakeLabel(1705, QRect(0, 0, w - 4, 40), QString(), Qt::AlignHCenter, true);
    title->setFont(Shared().hfSans16Bold);
    MakeLabel(2130, QRect(76, 62, w - 80, 34), QString(), Qt::AlignLeft, true);
    MailText(new ReadOnlyArea(2178, QRect(76, 100, w - 80, 106), true, this));
    MakeLabel(2131, QRect(76, 212, 58, 18), QStringLiteral("Subject:"), Qt::AlignLeft, false);
    auto* subject = new MailLine(2163, QRect(136, 212, w - 140, 18), 48, false, this);
    auto* reply = MailText(new BoundedInput(2162, QRect(76, 232, w - 80, 86), 1994, this));
    subject->hide();
    reply->hide();
    QLabel* name = MakeLabel(3127, QRect(4, 76, 72, 20), QString(), Qt::AlignHCenter, false);
    name->setFrameStyle(QFrame::Box | QFrame::Plain);
    DarkColours(this);
    // The reader of mail waiting for the user (kind 3084, known once the factory has named it)
    // clears the remote control's "You have mail" notice.
    QTimer::singleShot(0, this, [self = QPointer<MessagePane>(this)]() {
        if (self && ControlId(self) == 3084) routing::RouteCommand(3169, {});
    });
}

std::intptr_t MessagePane::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    case 2215: ShowControls({2131, 2163, 2162}, false); break;
    case 2293:
    case 2296:
        m_face.Set(arg.text);
        update();
        break;
    case 2294:
    case 2299:
        if (auto* name = FindControlAs<QLabel>(this, 3127)) {
            name->setText(QString::fromLatin1(arg.text ? arg.text : ""));
            name->show();
        }
        break;
    case 2295:
        m_face.Clear();
        ShowControls({3127}, false);
        update();
        break;
    default: break;
    }
    return 0;
}

void MessagePane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    m_face.Paint(painter, 0, 100);
}

// --- Message list --------------------------------------------------------------------------------

MessageListPane::MessageListPane(QWidget* parent) : MailPane(parent) {
    PlaceAsChatPane();
    const int w = width();
    QLabel* title = MakeLabel(1705, QRect(0, 0, w - 4, 40), QString(), Qt::AlignHCenter, true);
    title->setFont(Shared().hfSans16Bold);
    QLabel* header = MakeLabel(1700, QRect(0, 60, w - 4, 20), QString::fromLatin1(kMessageListHeader), Qt::AlignLeft,
                               false);
    header->setWordWrap(false);
    QListWidget* list = MakeList(2129, QRect(0, 80, w - 4, 220), true);
    SetListTabStops(list, {42, 72, 104});
    connect(list, &QListWidget::itemDoubleClicked, this, [list](QListWidgetItem* item) {
        const QByteArray text = item->text().toLatin1();
        SendRequest(1001, static_cast<std::int16_t>(list->row(item)), text.constData());
    });
    DarkColours(this);
}

std::intptr_t MessageListPane::OnCommand(int, const CmdArg&) { return 0; }

} // namespace zlvo::community
