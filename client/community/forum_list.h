// The forum list of the TV page: the forums, then the topics of the forum chosen.
#pragma once

#include <QString>

#include "community/mail_panes.h"

class QListWidget;
class QListWidgetItem;

namespace zlvo::community {

// "vexaForumListClass" (FORUMLISTPROC): the forums, then the topics of the forum chosen.
class ForumListPane final : public MailPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForumListPane)
public:
    explicit ForumListPane(QWidget* parent);
    // PaneSecondMode: the first stage (forums); PaneTopicsMode: the second (topics); PaneClose.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int CurrentList() const { return m_nCurrentList; }
    QString ChosenTitle() const { return m_chosenTitle; }

private:
    void Chosen(QListWidget* list, QListWidgetItem* item);
    int m_nCurrentList = ctl::MainList;
    QString m_chosenTitle;
};

} // namespace zlvo::community
