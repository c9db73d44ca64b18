// What a member does on the service's panes, for the programs that drive whole calls of the real
// client (the soak test, the golden call recorder): the panes the routing holds, their lists and
// buttons, and the steps of a chat line and a mail.
#pragma once

#include <QString>
#include <string>

#include "routing/window_routing.h"
#include "ui/command_ids.h"

class QWidget;

namespace zlvo::test {

// The service windows the routing holds now.
routing::WindowSlots& Slots();

// Presses the sign-on panel's CONNECT; false without the panel.
bool PressConnect(QWidget* signOn);

// The number of lines of a pane's list (0 without the pane or the list).
int Lines(QWidget* pane, int listId = ctl::MainList);
// Double-clicks line `row` of a pane's main list; false without that line.
bool Activate(QWidget* pane, int row = 0);
// Chooses line `row` of a pane's main list (the last for -1) and opens it as its Enter would;
// false when the list is empty.
bool OpenLine(QWidget* pane, int row);
// Clicks the button `id` of a pane; false without it.
bool Click(QWidget* pane, int id);
// Clicks the hit list's More (its first picture button); false without the hit list.
bool MoreLines();
// The service's keyword typed, as the Keyword box sends it.
bool Keyword(const char* keyword);

// The host viewer's record is complete, and its text.
bool ViewerFinished();
std::string ViewerText();

// The group chat: `line` typed into its input field and sent with the page's Send; whether one of
// its text panels shows `line`.
bool SayInGroupChat(const QString& line);
bool GroupChatShows(const QString& line);

// Mail: whether the mail page shows its screen-name entry; the name typed there and OK pressed
// (the writer follows); the subject and text typed into the writer and Send pressed.
bool MailNameEntryShown();
bool OpenMailWriter(const std::string& to);
bool SendMail(const QString& subject, const QString& text);
// The text of the open message, empty without one.
QString MessageText();

// The forum list shows a forum's topics.
bool ForumTopicsShown();

} // namespace zlvo::test
