// The forum list pane: the forums with their description, then the topics of the forum chosen.
#include "community/mail_panes.h"

#include <QLabel>
#include <QListWidget>

#include "ui/colours.h"
#include "ui/requests.h"
#include "ui/settings.h"

namespace zlvo::community {

ForumListPane::ForumListPane(QWidget* parent) : MailPane(parent) {
    PlaceAsChatPane();
    const int w = width();
    const int listHeight = ParentHeight() - 294;
    MakeLabel(1705, QRect(2, 0, w - 6, 20), QString(), Qt::AlignHCenter, true);
    MailText(new ReadOnlyArea(2178, QRect(0, 30, w - 6, 64), false, this));
    MakeLabel(2130, QRect(0, 100, w - 6, 20), QString(), Qt::AlignLeft, false);
    QListWidget* forums = MakeList(2129, QRect(0, 120, w - 6, listHeight), true);
    QListWidget* topics = MakeList(2204, QRect(10, 140, w - 11, listHeight), false);
    for (QListWidget* list : {forums, topics}) {
        SetListTabStops(list, {});
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) { Chosen(list, item); });
    }
    DarkColours(this);
}

void ForumListPane::Chosen(QListWidget* list, QListWidgetItem* item) {
    if (ControlId(list) != m_nCurrentList || !list->isEnabled() || !item) return;
    m_chosenTitle = item->text();
    const QByteArray text = m_chosenTitle.toLatin1();
    SendRequest(1022, static_cast<std::int16_t>(list->row(item)), text.constData());
}

std::intptr_t ForumListPane::OnCommand(int id, const CmdArg&) {
    auto* forums = FindControlAs<QListWidget>(this, 2129);
    auto* topics = FindControlAs<QListWidget>(this, 2204);
    switch (id) {
    case 2208:
        m_nCurrentList = 2129;
        forums->setEnabled(true);
        forums->show();
        topics->hide();
        ShowControls({2130}, false);
        break;
    case 2209:
        forums->setEnabled(false);
        if (auto* label = FindControlAs<QLabel>(this, 2130)) {
            label->setText(m_chosenTitle);
            label->show();
        }
        topics->setEnabled(true);
        topics->show();
        topics->setFocus();
        m_nCurrentList = 2204;
        break;
    default: break;
    }
    return 0;
}

} // namespace zlvo::community
