// The message reader (one message, its sender's face and name, the reply fields) and the message
// list of the mailbox and the forums.
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "community/mail_message.h"
#include "community/mail_panes.h"
#include "routing/window_routing.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "vidparse.h"

namespace zlvo::community {

// --- Message reader ------------------------------------------------------------------------------

MessagePane::MessagePane(QWidget* parent) : MailPane(parent) {
    // Placement comes first because the widths of the title, header, text and input fields below
    // are taken from width().
    PlaceAsChatPane();
    const int w = width();
    QLabel* title = MakeLabel(ctl::Title, QRect(0, 0, w - 4, 40), QString(), Qt::AlignHCenter, true);
    title->setFont(Shared().hfSans16Bold);
    MakeLabel(ctl::Header, QRect(76, 62, w - 80, 34), QString(), Qt::AlignLeft, true);
    // The text column starts at x 76, which leaves the strip to its left for the face painted at x
    // 0 and for the 72-pixel name label.
    MailText(new ReadOnlyArea(ctl::Text1, QRect(76, 100, w - 80, 106), true, this));
    MakeLabel(ctl::Label1, QRect(76, 212, 58, 18), QStringLiteral("Subject:"), Qt::AlignLeft, false);
    auto* subject = new MailLine(ctl::Input2, QRect(136, 212, w - 140, 18), 48, false, this);
    auto* reply = MailText(new BoundedInput(ctl::Input, QRect(76, 232, w - 80, 86), 1994, this));
    // The subject and reply fields start hidden, like Label1, so a message opens for reading only.
    // ShowReading hides the same three controls again.
    subject->hide();
    reply->hide();
    QLabel* name = MakeLabel(ctl::FaceName, QRect(4, 76, 72, 20), QString(), Qt::AlignHCenter, false);
    name->setFrameStyle(QFrame::Box | QFrame::Plain);
    DarkColours(this);
    // The reader of mail waiting for the user (kind SecondMessage, known once the factory has named it)
    // clears the remote control's "You have mail" notice.
    QTimer::singleShot(0, this, [self = QPointer<MessagePane>(this)]() {
        // The kind is not known while the constructor runs, so the check waits for the next turn
        // of the event loop. Passing this as the context also drops the call if the pane is
        // destroyed first.
        if (self && ControlId(self) == pane::SecondMessage) routing::RouteCommand(cmd::MailSeen, {});
    });
}

std::intptr_t MessagePane::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    case cmd::ShowReading: ShowControls({ctl::Label1, ctl::Input2, ctl::Input}, false); break;
    case cmd::MessageFooter:
    case cmd::SecondMessageFooter:
        // The face is painted by the pane itself and is not a child widget, so a new vector shows
        // only after update() asks for a repaint.
        m_face.Set(arg.text);
        update();
        break;
    case cmd::MessageName:
    case cmd::WriteName:
        if (auto* name = FindControlAs<QLabel>(this, ctl::FaceName)) {
            // A null text becomes an empty string here, so the label is then shown without a name.
            name->setText(QString::fromLatin1(arg.text ? arg.text : ""));
            name->show();
        }
        break;
    case cmd::MessageListPage:
        // Clear() is needed here because Set() ignores an empty vector and would leave the last
        // sender's face in place.
        m_face.Clear();
        ShowControls({ctl::FaceName}, false);
        update();
        break;
    default: break;
    }
    return 0;
}

void MessagePane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The face goes in the free strip left of the message text, level with its top at y 100 and
    // just below the name label, which ends at y 96.
    m_face.Paint(painter, 0, 100);
}

// --- Message list --------------------------------------------------------------------------------

MessageListPane::MessageListPane(QWidget* parent) : MailPane(parent) {
    PlaceAsChatPane();
    const int w = width();
    QLabel* title = MakeLabel(ctl::Title, QRect(0, 0, w - 4, 40), QString(), Qt::AlignHCenter, true);
    title->setFont(Shared().hfSans16Bold);
    QLabel* header = MakeLabel(ctl::Heading, QRect(0, 60, w - 4, 20), QString::fromLatin1(kMessageListHeader), Qt::AlignLeft,
                               false);
    // MakeLabel turns word wrap on. The column header has to stay on one line to stand above the
    // list's columns.
    header->setWordWrap(false);
    QListWidget* list = MakeList(ctl::MainList, QRect(0, 80, w - 4, 220), true);
    // Three stops give four columns, matching the user, date, time and subject of the header. The
    // stops are in dialog units, so their pixel positions follow the list's font.
    SetListTabStops(list, {42, 72, 104});
    connect(list, &QListWidget::itemDoubleClicked, this, [list](QListWidgetItem* item) {
        // The byte array is a named local so that the pointer from constData() stays valid for the
        // whole SendRequest call. The request carries both the row and the full line text.
        const QByteArray text = item->text().toLatin1();
        SendRequest(ReqSelectItem, static_cast<std::int16_t>(list->row(item)), text.constData());
    });
    DarkColours(this);
}

// The list takes no commands of its own, so each one is ignored and answered with 0.
std::intptr_t MessageListPane::OnCommand(int, const CmdArg&) { return 0; }

} // namespace zlvo::community
