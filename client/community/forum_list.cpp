// The forum list pane: the forums with their description, then the topics of the forum chosen.
#include "community/forum_list.h"

#include <QLabel>
#include <QListWidget>

#include "community/mail_panes.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "vidparse.h"

namespace zlvo::community {

// Lets the member pick a forum and then one of its topics, using two overlapping lists of which
// one is current at a time. A double click goes through Chosen, which remembers the row's title
// and sends its number and title as a request. The mode commands then switch lists, and topics
// mode uses the remembered title as its heading.
ForumListPane::ForumListPane(QWidget* parent) : MailPane(parent) {
    PlaceAsChatPane();
    const int w = width();
    const int listHeight = ParentHeight() - 294;
    MakeLabel(ctl::Title, QRect(2, 0, w - 6, 20), QString(), Qt::AlignHCenter, true);
    MailText(new ReadOnlyArea(ctl::Text1, QRect(0, 30, w - 6, 64), false, this));
    MakeLabel(ctl::Header, QRect(0, 100, w - 6, 20), QString(), Qt::AlignLeft, false);
    QListWidget* forums = MakeList(ctl::MainList, QRect(0, 120, w - 6, listHeight), true);
    // Set 10 pixels in and 20 down from the forum list and created after it, so it lies on top and
    // leaves a strip of the forums visible.
    QListWidget* topics = MakeList(ctl::SecondList, QRect(10, 140, w - 11, listHeight), false);
    for (QListWidget* list : {forums, topics}) {
        SetListTabStops(list, {});
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) { Chosen(list, item); });
    }
    DarkColours(this);
}

void ForumListPane::Chosen(QListWidget* list, QListWidgetItem* item) {
    // Only the list of the current mode may send a request; the other can still be on screen.
    if (ControlId(list) != m_nCurrentList || !list->isEnabled() || !item) return;
    m_chosenTitle = item->text();
    // Held in a local so that the pointer passed to SendRequest stays valid during the call.
    const QByteArray text = m_chosenTitle.toLatin1();
    SendRequest(ReqSelectNumberTitled, static_cast<std::int16_t>(list->row(item)), text.constData());
}

std::intptr_t ForumListPane::OnCommand(int id, const CmdArg&) {
    auto* forums = FindControlAs<QListWidget>(this, ctl::MainList);
    auto* topics = FindControlAs<QListWidget>(this, ctl::SecondList);
    switch (id) {
    case cmd::PaneSecondMode:
        m_nCurrentList = ctl::MainList;
        forums->setEnabled(true);
        forums->show();
        topics->hide();
        ShowControls({ctl::Header}, false);
        break;
    case cmd::PaneTopicsMode:
        // Disabled but not hidden, so the forums remain as a backdrop to the topics.
        forums->setEnabled(false);
        if (auto* label = FindControlAs<QLabel>(this, ctl::Header)) {
            label->setText(m_chosenTitle);
            label->show();
        }
        topics->setEnabled(true);
        topics->show();
        topics->setFocus();
        m_nCurrentList = ctl::SecondList;
        break;
    default: break;
    }
    return 0;
}

} // namespace zlvo::community
