// What a member does on the service's panes: lists, buttons, a chat line and a mail.
#include "testing/pane_steps.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "community/forum_list.h"
#include "pages/area_keyword.h"
#include "pages/pages.h"
#include "session/signon.h"
#include "ui/command.h"
#include "viewer/viewer_window.h"

namespace zlvo::test {

namespace {
// The value of a list's command that says a line was chosen (a double click, or Enter).
constexpr int kLineChosen = 2;
// The group chat's text panels: Text1 to Text5.
constexpr int kChatPanels = 5;

// A null pane gives a null list, so callers can pass an empty window slot and test only the
// result.
QListWidget* MainList(QWidget* pane) { return pane ? FindControlAs<QListWidget>(pane, ctl::MainList) : nullptr; }

// Null when the slot is empty or holds another kind of window.
viewer::ViewerWindow* HostViewer() { return qobject_cast<viewer::ViewerWindow*>(Slots().hwndHostViewer.data()); }
} // namespace

// This is a reference to the live routing state, so each call sees the windows as they are then.
routing::WindowSlots& Slots() { return routing::Routing().windows; }

bool PressConnect(QWidget* signOn) {
    if (!signOn) return false;
    SendCommand(signOn, SignOnButton::Connect);
    return true;
}

int Lines(QWidget* pane, int listId) {
    auto* list = pane ? FindControlAs<QListWidget>(pane, listId) : nullptr;
    return list ? list->count() : 0;
}

bool Activate(QWidget* pane, int row) {
    QListWidget* list = MainList(pane);
    // Negative rows are refused here; -1 means the last line only in OpenLine.
    if (!list || row < 0 || row >= list->count()) return false;
    list->setCurrentRow(row);
    // The signal is emitted directly, without mouse events; the current row is set first for
    // handlers that read it.
    emit list->itemDoubleClicked(list->item(row));
    return true;
}

bool OpenLine(QWidget* pane, int row) {
    QListWidget* list = MainList(pane);
    if (!list || list->count() == 0) return false;
    // Negative rows count from the end: with 5 lines, -1 gives row 4 and -2 gives row 3. The
    // caller keeps other rows below the line count.
    list->setCurrentRow(row < 0 ? list->count() + row : row);
    SendCommand(pane, ctl::MainList, kLineChosen);
    return true;
}

bool Click(QWidget* pane, int id) {
    auto* button = pane ? FindControlAs<QAbstractButton>(pane, id) : nullptr;
    if (!button) return false;
    // click() does nothing on a disabled button, so true means that the button was found, not that
    // it acted.
    button->click();
    return true;
}

bool MoreLines() { return Click(Slots().hwndHitList, ctl::Button1); }

bool Keyword(const char* keyword) {
    pages::SendServiceCommand(keyword);
    // True says only that the command was handed over, not that the service has answered.
    return true;
}

bool ViewerFinished() {
    viewer::ViewerWindow* viewer = HostViewer();
    // False both without a viewer and while the record is unfinished, so it can serve as a
    // condition to wait for.
    return viewer && viewer->Record().bFormatted;
}

std::string ViewerText() {
    viewer::ViewerWindow* viewer = HostViewer();
    return viewer ? viewer->Text() : std::string();
}

bool SayInGroupChat(const QString& line) {
    QWidget* chat = Slots().hwndGroupChat;
    auto* input = chat ? FindControlAs<QPlainTextEdit>(chat, ctl::Input) : nullptr;
    if (!input) return false;
    input->setPlainText(line);
    // The Send command belongs to the page around the chat, so it goes there and not to the chat
    // pane.
    SendCommand(Slots().hwndPage, pages::TvButton::GroupSend);
    return true;
}

bool GroupChatShows(const QString& line) {
    QWidget* chat = Slots().hwndGroupChat;
    // The panels are Text1 + 0 to Text1 + 4; without a chat the loop ends at once.
    for (int i = 0; chat && i < kChatPanels; ++i) {
        auto* panel = FindControlAs<QPlainTextEdit>(chat, ctl::Text1 + i);
        // Part of a panel's text is enough: "hello" is also found in "hello all", so a test needs
        // a distinctive line.
        if (panel && panel->toPlainText().contains(line)) return true;
    }
    return false;
}

bool MailNameEntryShown() {
    QWidget* mail = Slots().hwndMail;
    QWidget* field = mail ? FindControl(mail, ctl::Input) : nullptr;
    // Visibility is asked relative to the mail pane, so a hidden parent window does not change the
    // result.
    return field && field->isVisibleTo(mail);
}

bool OpenMailWriter(const std::string& to) {
    QWidget* mail = Slots().hwndMail;
    auto* name = mail ? FindControlAs<QLineEdit>(mail, ctl::Input) : nullptr;
    if (!name) return false;
    name->setText(QString::fromStdString(to));
    return Click(Slots().hwndPage, pages::TvButton::MailOk);
}

bool SendMail(const QString& subject, const QString& text) {
    QWidget* writer = Slots().hwndMailWrite;
    auto* subjectField = writer ? FindControlAs<QLineEdit>(writer, ctl::Input2) : nullptr;
    auto* textField = writer ? FindControlAs<QPlainTextEdit>(writer, ctl::Input) : nullptr;
    // Both fields are checked before either is written, so a failed call leaves no half-filled
    // mail.
    if (!subjectField || !textField) return false;
    subjectField->setText(subject);
    textField->setPlainText(text);
    return Click(Slots().hwndPage, pages::TvButton::WriteSend);
}

QString MessageText() {
    QWidget* message = Slots().hwndMessage;
    auto* text = message ? FindControlAs<QPlainTextEdit>(message, ctl::Text1) : nullptr;
    return text ? text->toPlainText() : QString();
}

bool ForumTopicsShown() {
    auto* forums = dynamic_cast<community::ForumListPane*>(Slots().hwndForumList.data());
    // The topics stand in the second list, so its being current tells them from the list of
    // forums.
    return forums && forums->CurrentList() == ctl::SecondList;
}

} // namespace zlvo::test
