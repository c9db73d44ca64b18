// The member profile pane: the user's own profile text, which the page's Send button uploads.
#include "community/profile_pane.h"

#include <QLabel>

#include "community/mail_panes.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/pane_placement.h"
#include "vidparse.h"

namespace zlvo::community {

MailProfilePane::MailProfilePane(QWidget* parent) : MailPane(parent) {
    PlaceAt(PanePlacementOf(parent).sidePanelWidth + 122, 50, 300);
    MakeLabel(0, QRect(0, 0, 300, 20), QStringLiteral("Mail Profile"), Qt::AlignHCenter, true);
    MakeLabel(0, QRect(0, 200, 300, 20), QStringLiteral("Enter your profile and click Send..."), Qt::AlignLeft, true);
    auto* profile = MailText(new BoundedInput(ctl::Input, QRect(0, 220, 300, 106), 2046, this));
    DarkColours(this);
    profile->setFocus();
}

std::intptr_t MailProfilePane::OnCommand(int, const CmdArg&) { return 0; }

} // namespace zlvo::community
