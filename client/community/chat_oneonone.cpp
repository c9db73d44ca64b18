// The one-on-one chat: the pager's user list, the partner's face and name, and the five modes of a
// conversation.
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "community/chat_panes.h"
#include "ui/colours.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"

namespace zlvo::community {

namespace {
const char kComposePrompt[] = "Enter your message, then click Send.";
} // namespace

ChatEditPane::ChatEditPane(QWidget* parent) : ChatPane(parent), m_composePrompt(QString::fromLatin1(kComposePrompt)) {
    PlaceAsChatPane();
    SetPageCaption(QStringLiteral("One on One Chat"));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    QLabel* name = MakeLabel(3127, QRect(0, 106, 80, 20), QString(), Qt::AlignCenter, false);
    name->setFrameShape(QFrame::Box);
    name->setWordWrap(false);
    MakeLabel(2132, QRect(80, 2, 320, 20), QString(), left, false);
    MakeLabel(2130, QRect(80, 106, 320, 20), QString(), left, false);
    MakeLabel(2131, QRect(80, 210, 320, 20), QString(), left, false);
    (new ReadOnlyArea(2179, QRect(80, 128, 320, 80), true, this))->hide();
    (new ReadOnlyArea(2180, QRect(80, 232, 320, 80), true, this))->hide();
    m_list = new QListWidget(this);
    SetControlId(m_list, 2129);
    m_list->setGeometry(80, 24, 320, 180);
    (new BoundedInput(2162, QRect(80, 210, 320, 80), 1022, this))->hide();
    DarkColours(this);
    UseSystemColoursForEdits();
    const SharedResources& r = Shared();
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>()) e->setFont(r.hfSerif14);
    m_list->setFont(r.hfSans14);
    const QPoint seat(4, 128);
    m_seats.Reset(1, &seat);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_composePrompt = QString::fromLatin1(kComposePrompt);
        SendRequest(1048, static_cast<std::int16_t>(m_list->row(item)), nullptr);
    });
}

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
    auto input = [this] { return qobject_cast<QPlainTextEdit*>(FindControl(this, 2162)); };
    auto hide = [this](std::initializer_list<int> ids) {
        for (int i : ids)
            if (QWidget* w = FindControl(this, i)) w->hide();
    };
    auto focusInput = [&](bool empty) {
        if (auto* e = input()) {
            if (empty) e->clear();
            e->setFocus();
        }
    };
    switch (id) {
    case 2291:
        if (m_seats.ShowFace(0, arg.text)) update();
        break;
    case 2292:
        m_seats.EmptySeat(0);
        label(3127, QString());
        hide({3127});
        update();
        break;
    case 2334:
        label(3127, QString::fromLatin1(arg.text ? arg.text : ""));
        if (QWidget* w = FindControl(this, 3127)) w->show();
        break;
    case 3024: // pager
        m_nMode = id;
        m_list->setEnabled(true);
        m_list->show();
        if (m_list->count() > 0) m_list->setCurrentRow(0);
        m_list->setFocus();
        label(2132, QStringLiteral("PAGER: To page, double click on a name."));
        Place(2132, 2, true, 20);
        label(2131, QStringLiteral("* To view a user profile select the name, then click profile."));
        Place(2131, 210, true, 60);
        hide({2162, 2179, 2180, 2130});
        break;
    case 3025: // compose
        m_nMode = id;
        hide({2179, 2180, 2130, 2131});
        Place(2162, 232, true);
        focusInput(true);
        label(2132, m_composePrompt);
        Place(2132, 210, true, 20);
        m_list->setEnabled(false);
        break;
    case 3026: // page received
        m_nMode = id;
        m_list->hide();
        hide({2131, 2180});
        Place(2179, 24, true);
        Place(2130, 2, true);
        Place(2162, 128, true);
        focusInput(true);
        label(2132, QStringLiteral("Enter your reply, then click Send."));
        Place(2132, 106, true, 20);
        break;
    case 3027: // conversation
        m_nMode = id;
        m_list->hide();
        Place(2179, 128, true);
        Place(2130, 106, true);
        Place(2180, 24, true);
        label(2131, QStringLiteral("Here's What You Said."));
        Place(2131, 2, true, 20);
        Place(2162, 232, true);
        label(2132, QStringLiteral("Your Reply ?"));
        Place(2132, 210, true, 20);
        focusInput(false);
        break;
    case 3029: // message only
        m_nMode = id;
        if (auto* received = qobject_cast<QPlainTextEdit*>(FindControl(this, 2179))) received->clear();
        Place(2179, 232, true);
        Place(2130, 210, true);
        hide({2162, 2132, 2180, 2131});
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
