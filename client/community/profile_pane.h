// The member profile pane of the TV page.
#pragma once

#include "community/mail_panes.h"

namespace zlvo::community {

// "vexaMailProfileClass" (MAILPROFILEPROC): the user's own profile text.
class MailProfilePane final : public MailPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailProfilePane)
public:
    explicit MailProfilePane(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
};

} // namespace zlvo::community
