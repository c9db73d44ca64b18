// The one-on-one chat: the pager's user list, the partner's face and name, and the five modes of a
// conversation.
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "community/chat_common.h"
#include "community/chat_oneonone.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "vidparse.h"

namespace zlvo::community {

namespace {
// Runs a one-on-one chat with one fixed set of controls that five mode commands move, show and
// hide. Place and the hide helper do the rearranging, and m_nMode records the last mode without
// being consulted when the next one arrives. A mode therefore has to set whatever it depends on,
// and what it leaves alone carries over. The partner's face and name are updated by separate
// commands in any mode, in the left column that the modes do not touch.
const char kComposePrompt[] = "Enter your message, then click Send.";
} // namespace

ChatEditPane::ChatEditPane(QWidget* parent) : ChatPane(parent), m_composePrompt(QString::fromLatin1(kComposePrompt)) {
    PlaceAsChatPane();
    SetPageCaption(QStringLiteral("One on One Chat"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    QLabel* name = MakeLabel(ctl::FaceName, QRect(0, 106, 80, 20), QString(), Qt::AlignCenter, false);
    name->setFrameShape(QFrame::Box);
    name->setWordWrap(false);
    MakeLabel(ctl::Label2, QRect(80, 2, 320, 20), QString(), left, false);
    MakeLabel(ctl::Header, QRect(80, 106, 320, 20), QString(), left, false);
    MakeLabel(ctl::Label1, QRect(80, 210, 320, 20), QString(), left, false);
    (new ReadOnlyArea(ctl::Text2, QRect(80, 128, 320, 80), true, this))->hide();
    (new ReadOnlyArea(ctl::Text3, QRect(80, 232, 320, 80), true, this))->hide();
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::MainList);
    m_list->setGeometry(80, 24, 320, 180);
    (new BoundedInput(ctl::Input, QRect(80, 210, 320, 80), 1022, this))->hide();
    DarkColours(this);
    UseSystemColoursForEdits();
    const SharedResources& r = Shared();
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>()) e->setFont(r.hfSerif14);
    m_list->setFont(r.hfSans14);
    // The pane has a single seat, so the address of one point serves as the position array.
    const QPoint seat(4, 128);
    m_seats.Reset(1, &seat);
    // The default prompt is restored before the request goes out, because compose mode shows
    // whatever m_composePrompt holds.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_composePrompt = QString::fromLatin1(kComposePrompt);
        SendRequest(ReqSendItemText1048, static_cast<std::int16_t>(m_list->row(item)), nullptr);
    });
}

// Changes only the vertical position, the visibility and, when height is above 0, the height; x
// and width stay as built. A control that is not found is skipped.
void ChatEditPane::Place(int id, int y, bool show, int height) {
    QWidget* w = FindControl(this, id);
    if (!w) return;
    w->setGeometry(w->x(), y, w->width(), height > 0 ? height : w->height());
    w->setVisible(show);
}

std::intptr_t ChatEditPane::OnCommand(int id, const CmdArg& arg) {
    auto label = [this](int labelId, const QString& text) {
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, labelId))) l->setText(text);
    };
    auto input = [this] { return qobject_cast<QPlainTextEdit*>(FindControl(this, ctl::Input)); };
    auto hide = [this](std::initializer_list<int> ids) {
        for (int i : ids)
            if (QWidget* w = FindControl(this, i)) w->hide();
    };
    // Passing false keeps what the member has typed and only moves the keyboard focus.
    auto focusInput = [&](bool empty) {
        if (auto* e = input()) {
            if (empty) e->clear();
            e->setFocus();
        }
    };
    switch (id) {
    case cmd::ProfileText:
        // Repaints only when ShowFace accepts the vector; otherwise the picture already on screen
        // stays.
        if (m_seats.ShowFace(0, arg.text)) update();
        break;
    case cmd::PartnerGone:
        m_seats.EmptySeat(0);
        label(ctl::FaceName, QString());
        hide({ctl::FaceName});
        update();
        break;
    case cmd::ProfileName:
        // A null text becomes an empty name.
        label(ctl::FaceName, QString::fromLatin1(arg.text ? arg.text : ""));
        if (QWidget* w = FindControl(this, ctl::FaceName)) w->show();
        break;
    case cmd::ChatPager: // pager
        m_nMode = id;
        // Compose and message-only modes disable the list and other modes hide it, so both have to
        // be undone here.
        m_list->setEnabled(true);
        m_list->show();
        // An empty list has no row 0 to select.
        if (m_list->count() > 0) m_list->setCurrentRow(0);
        m_list->setFocus();
        label(ctl::Label2, QStringLiteral("PAGER: To page, double click on a name."));
        Place(ctl::Label2, 2, true, 20);
        label(ctl::Label1, QStringLiteral("* To view a user profile select the name, then click profile."));
        // Label1 is 60 high here and 20 in a conversation, so both modes pass the height; without
        // it the label would keep the size of the mode before.
        Place(ctl::Label1, 210, true, 60);
        hide({ctl::Input, ctl::Text2, ctl::Text3, ctl::Header});
        break;
    case cmd::ChatCompose: // compose
        m_nMode = id;
        hide({ctl::Text2, ctl::Text3, ctl::Header, ctl::Label1});
        // The list ends at 204, the prompt takes 210 to 230 and the input 232 to 312. The list is
        // not shown or hidden here, only disabled further down, so it stays in view after the
        // pager.
        Place(ctl::Input, 232, true);
        focusInput(true);
        label(ctl::Label2, m_composePrompt);
        Place(ctl::Label2, 210, true, 20);
        m_list->setEnabled(false);
        break;
    case cmd::ChatPageReceived: // page received
        m_nMode = id;
        m_list->hide();
        hide({ctl::Label1, ctl::Text3});
        // Two blocks from the top: the received text at 24 to 104 under its heading, then the
        // reply prompt at 106 and the input at 128 to 208.
        Place(ctl::Text2, 24, true);
        Place(ctl::Header, 2, true);
        Place(ctl::Input, 128, true);
        focusInput(true);
        label(ctl::Label2, QStringLiteral("Enter your reply, then click Send."));
        Place(ctl::Label2, 106, true, 20);
        break;
    case cmd::ChatConversation: // conversation
        m_nMode = id;
        m_list->hide();
        // Three blocks 104 pixels apart, with headings at 2, 106 and 210 and their text boxes 22
        // pixels below: the member's own words, the partner's, then the reply.
        Place(ctl::Text2, 128, true);
        Place(ctl::Header, 106, true);
        Place(ctl::Text3, 24, true);
        label(ctl::Label1, QStringLiteral("Here's What You Said."));
        Place(ctl::Label1, 2, true, 20);
        Place(ctl::Input, 232, true);
        label(ctl::Label2, QStringLiteral("Your Reply ?"));
        Place(ctl::Label2, 210, true, 20);
        // Not cleared, so a reply being typed survives when this command arrives again.
        focusInput(false);
        break;
    case cmd::ChatMessageOnly: // message only
        m_nMode = id;
        // Emptied first, so that text from an earlier conversation does not appear in the new
        // place.
        if (auto* received = qobject_cast<QPlainTextEdit*>(FindControl(this, ctl::Text2))) received->clear();
        Place(ctl::Text2, 232, true);
        Place(ctl::Header, 210, true);
        hide({ctl::Input, ctl::Label2, ctl::Text3, ctl::Label1});
        m_list->setEnabled(false);
        break;
    default: break;
    }
    return 0;
}

void ChatEditPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_seats.Paint(painter);
}

} // namespace zlvo::community
