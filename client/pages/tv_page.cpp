// The TV page: the background of the community panes, its button rows, their clicks and the mode
// commands that show and hide them.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cstring>
#include <string>

#include "pages/pages.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "vidparse.h"

namespace zlvo::pages {

namespace {
// Set by both TalkShowMaySpeak and TalkShowMayNotSpeak in ModeCommand. While it is true,
// TalkShow1, TalkShow2 and TalkShow3 leave the TalkSend button as it is.
bool g_bSpeakerButtons = false;
// One buffer serves the page's text requests: a send starts over with Append(0, ...), so the
// pointer from SendBuffer() shows the latest text. The factor of two covers line breaks, which
// take two bytes: 2046 of them make 4092 bytes, within the 4095 left beside the terminator.
char g_szSendBuffer[2 * 2048] = {};

struct RowButton {
    int id;
    const char* caption; // null: an empty static text rather than a button
    // Buttons of one row may share a position, such as ChatProfile and ChatSend at 180 or MailOk
    // and MailMore at 80. The mode commands must then show one and hide the other, or they lie on
    // top of each other.
    int x;
    bool visible;
    int width = 80;
};
struct ButtonRow {
    int command;
    std::vector<RowButton> buttons;
    std::vector<int> hiddenAfter; // hidden once the row is made
};

const std::vector<ButtonRow>& Rows() {
    using namespace TvButton;
    static const std::vector<ButtonRow> rows = {
        {cmd::RowGroupChat,
         {{GroupSend, "Send", 180, true},
          {GroupLeave, "Leave", 80, true},
          {kRoomNotice, nullptr, 280, true, 240}},
         {}},
        {cmd::RowChatEdit,
         {{Leave, "Leave", 80, true},
          {ChatClose, "Close", 280, false},
          {ChatProfile, "Profile", 180, false},
          {ChatSend, "Send", 180, false},
          {ChatIgnore, "Ignore", 280, false},
          {ChatRead, "Read", 280, false}},
         {}},
        {cmd::RowTalkShow,
         {{TalkLeave, "Leave", 80, true},
          {TalkSend, "Send", 180, true},
          {TalkBroadcast, "Broadcast", 280, true},
          {TalkNext, ">>", 380, true, 40},
          {TalkClearWaiting, "--", 422, true, 40},
          {TalkMicOff, "McOFF", 522, true, 40},
          {TalkMicOn, "McON", 480, true, 40}},
         {TalkSend, TalkNext, TalkMicOn, TalkMicOff, TalkBroadcast, TalkClearWaiting}},
        {cmd::RowMessage,
         {{ReaderLeave, "Leave", 80, true},
          {ReaderSend, "Send", 80, true},
          {ReaderNext, ">>", 180, true},
          {ReaderPrevious, "<<", 280, true},
          {ReaderReply, "Reply", 380, true},
          {ReaderDelete, "Delete", 480, false}},
         {ReaderSend}},
        {cmd::RowMailHitList, {{HitsLeave, "Leave", 80, true}, {HitsMore, "More", 180, true}}, {}},
        {cmd::RowMail,
         {{MailOk, "OK", 80, false}, {MailList, "List", 180, false}, {MailMore, "More", 80, false}},
         {}},
        {cmd::RowMailWrite, {{WriteLeave, "Leave", 80, true}, {WriteSend, "Send", 180, true}}, {}},
        {cmd::RowMailProfile, {{ProfileLeave, "Leave", 80, true}, {ProfileSend, "Send", 180, true}}, {}},
        {cmd::RowChatRooms, {{Leave, "Leave", 80, true}}, {}},
        {cmd::RowForums, {{Leave, "Leave", 80, true}}, {}},
        {cmd::RowForumMessages, {{Leave, "Leave", 80, true}, {ForumClose, "Close", 180, true}}, {}},
    };
    return rows;
}

const ButtonRow* FindRow(int command) {
    for (const ButtonRow& row : Rows())
        if (row.command == command) return &row;
    return nullptr;
}

// The text of a pane's input field.
QString FieldText(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(field)) return t->toPlainText();
    return {};
}
void ClearField(QWidget* field) {
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->clear();
    if (auto* p = qobject_cast<QPlainTextEdit*>(field)) p->clear();
    if (auto* t = qobject_cast<QTextEdit*>(field)) t->clear();
}

// Appends at most `limit` typed characters of `text` to the send buffer. A line break counts as one
// character and goes out as CR LF, which the request encoder turns into the host's "~~"; the buffer
// has room for a full field of them.
std::size_t Append(std::size_t used, const QString& text, std::size_t limit) {
    // The limit counts characters before line breaks grow, so "a\nb" with a limit of 2 is cut to
    // "a\n" and then becomes the three bytes "a\r\n".
    QString cut = text.left(static_cast<qsizetype>(std::min<std::size_t>(limit, 1u << 20)));
    const QByteArray bytes = cut.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1();
    // One byte is kept for the terminator. The subtraction is unsigned, so used must not exceed
    // 4095; passing on the result of the previous Append keeps to that, as n is capped here.
    const std::size_t n = std::min(static_cast<std::size_t>(bytes.size()), sizeof g_szSendBuffer - 1 - used);
    std::memcpy(g_szSendBuffer + used, bytes.constData(), n);
    g_szSendBuffer[used + n] = '\0';
    return used + n;
}
} // namespace

bool SpeakerButtons() { return g_bSpeakerButtons; }
void SetSpeakerButtonsForTesting(bool on) { g_bSpeakerButtons = on; }
const char* SendBuffer() { return g_szSendBuffer; }

TvPage::TvPage(QWidget* parent) : ServicePage(TvButton::Remote, 1, parent) {
    SetEntry(0, 420, 421, "");
    DarkColours(this);
}

void TvPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmapRaw(painter, 1437, 0, 0);
}

// Looks at direct children only, so a pane's button with the same id is not taken for one of the
// row, and a label such as the room notice is not found either. Null when the current row has no
// such button.
QWidget* TvPage::OwnButton(int id) const {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (ControlId(w) == id && qobject_cast<QAbstractButton*>(w)) return w;
    return nullptr;
}

// An id that the current row lacks is passed over, which lets ModeCommand name buttons without
// knowing which row is up.
void TvPage::ShowButton(int id, bool show) {
    if (QWidget* b = OwnButton(id)) b->setVisible(show);
}

void TvPage::ReplaceRow(int row) {
    // Every button among the descendants goes, the panes' owner-drawn buttons included.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        b->hide();
        // Detached at once so that OwnButton cannot find the old button when the new row uses the
        // same id, as several rows do with Leave. The deletion itself waits for the event loop, so
        // a button whose click is still being handled is not destroyed under it.
        b->setParent(nullptr);
        b->deleteLater();
    }
    for (QLabel* l : findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->property("rowStatic").toBool()) l->deleteLater();
    m_nRow = row;
    // The sweep above took the Remote button too, so each row change makes it anew, even for a row
    // that FindRow does not know.
    MakeButton(TvButton::Remote, QRect(0, 402, 29, 34), true);
    const ButtonRow* rowDef = FindRow(row);
    if (!rowDef) return;
    const SharedResources& r = Shared();
    for (const RowButton& b : rowDef->buttons) {
        if (!b.caption) {
            auto* label = new QLabel(this);
            label->setProperty("rowStatic", true);
            SetControlId(label, b.id);
            label->setGeometry(b.x, 380, b.width, 16);
            label->setFont(r.hfSmall12Bold);
            label->setTextFormat(Qt::PlainText);
            label->setAccessibleName(QStringLiteral("Room notice"));
            label->setVisible(b.visible);
            continue;
        }
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        SetControlId(button, b.id);
        button->setGeometry(b.x, 380, b.width, 16);
        button->setFont(r.hfSmall12Bold);
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(pal);
        button->setFocusPolicy(Qt::StrongFocus);
        const int id = b.id;
        // The click goes round through the command path: OnCommand receives the id and passes it
        // to ButtonClick, so a click and a command sent by other code act alike.
        connect(button, &QPushButton::clicked, this, [this, id]() { SendCommand(this, id); });
        button->setVisible(b.visible);
    }
    // In the talk show row this takes six of the seven buttons away and leaves TalkLeave; in the
    // message row it removes ReaderSend, which shares x = 80 with ReaderLeave.
    for (int id : rowDef->hiddenAfter) ShowButton(id, false);
}

// Sorts ids by three tests in turn: a row command rebuilds the row, a button id acts as a click,
// and what remains is treated as a mode command, which ignores ids it does not know.
std::intptr_t TvPage::OnCommand(int id, const CmdArg&) {
    if (FindRow(id)) {
        ReplaceRow(id);
        return 0;
    }
    // The range test relies on the numbering of the TvButton ids: a new button id must lie between
    // ChatRead and TalkClearWaiting or be named here, otherwise it ends up in ModeCommand and does
    // nothing.
    if (id == TvButton::Remote || id == TvButton::Leave ||
        (id >= TvButton::ChatRead && id <= TvButton::TalkClearWaiting)) {
        ButtonClick(id);
        return 0;
    }
    ModeCommand(id);
    return 0;
}

// Panes and fields are looked up by id at each click, since a pane may not exist at that moment.
// The helpers pass null along, and a missing field counts as empty text.
void TvPage::ButtonClick(int id) {
    auto pane = [this](int paneId) { return FindControl(this, paneId); };
    auto field = [](QWidget* p, int fieldId) { return p ? FindControl(p, fieldId) : nullptr; };
    // The input field of a pane into the send buffer, sent, emptied and focused.
    // A field keeps its text when the parser dropped the request (it waits for a reply).
    auto sendField = [&](int paneId, std::uint16_t request, std::size_t limit) {
        QWidget* f = field(pane(paneId), ctl::Input);
        // n counts bytes after line breaks have grown. Append returns at most 4095, which fits the
        // signed 16-bit length of the request.
        const std::size_t n = Append(0, FieldText(f), limit);
        if (SendRequestWritten(request, static_cast<std::int16_t>(n), g_szSendBuffer)) ClearField(f);
        if (f) f->setFocus();
    };
    // A subject and a body as one text: "subject~~body", or the body alone when the subject is
    // empty. Both fields are emptied once the request went out.
    auto sendLetter = [&](QWidget* p, std::uint16_t request, bool clearSubject) {
        QWidget* subject = field(p, ctl::Input2);
        QWidget* body = field(p, ctl::Input);
        std::size_t n = Append(0, FieldText(subject), 50);
        // With the subject "Hi" and the body "Bye", n runs through 2, 4 and 7 and the buffer holds
        // "Hi~~Bye". The typed limits add up to 50 + 2 + 1996 = 2048 characters.
        if (n > 0) n = Append(n, QStringLiteral("~~"), 2);
        n = Append(n, FieldText(body), 1996);
        const bool sent = SendRequestWritten(request, static_cast<std::int16_t>(n), g_szSendBuffer);
        if (sent) {
            // The reader panes clear their subject, whereas the MailWrite pane passes false and
            // keeps it after sending, so that only the body is emptied there.
            if (clearSubject) ClearField(subject);
            ClearField(body);
        }
        if (body) body->setFocus();
        return sent;
    };
    using namespace TvButton;
    switch (id) {
    case Remote:
        PlaySound(QStringLiteral("button.wav"));
        SendRequest(ReqStarIndex, 0, nullptr);
        break;
    case Leave: SendRequest(ReqStarIndex, 0, nullptr); break;
    case ChatRead: SendRequest(ReqSendEmpty, 0, nullptr); break;
    case ChatIgnore: SendRequest(ReqSendEmpty1021, 0, nullptr); break;
    case ChatClose: SendRequest(ReqIndex1040, 0, nullptr); break;
    case ChatSend: sendField(pane::ChatEdit, ReqSendLongText230, 2046); break;
    case ChatProfile: {
        auto* list = qobject_cast<QListWidget*>(field(pane(pane::ChatEdit), ctl::MainList));
        // A list can have a current row that is not selected, so both are tested; otherwise a
        // profile could be requested for an item that is not highlighted.
        if (list && list->currentRow() >= 0 && list->currentItem() && list->currentItem()->isSelected())
            SendRequest(ReqSendItemStar, static_cast<std::int16_t>(list->currentRow()), nullptr);
        break;
    }
    case GroupSend: sendField(pane::GroupChat, ReqSendLongText110, 2046); break;
    case GroupLeave:
    case TalkLeave:
    case ForumClose: SendRequest(ReqIndex1015, 0, nullptr); break;
    case TalkSend: sendField(pane::TalkShow, ReqSendLongText110, 2046); break;
    case TalkNext: SendRequest(ReqNextKey, 0, nullptr); break;
    case TalkMicOn: SendRequest(ReqRepeatKey, 0, nullptr); break;
    case TalkMicOff: SendRequest(ReqBack1072, 0, nullptr); break;
    case ReaderSend: {
        QWidget* reader = pane(pane::Message) ? pane(pane::Message) : pane(pane::SecondMessage);
        sendLetter(reader, ReqSendLongText230_1023, true);
        break;
    }
    case ReaderNext: SendRequest(ReqNext1024, 0, nullptr); break;
    case ReaderPrevious: SendRequest(ReqBack, 0, nullptr); break;
    case ReaderLeave: SendRequest(ReqIndex1028, 0, nullptr); break;
    case ReaderDelete: SendRequest(ReqCancel, 0, nullptr); break;
    case ReaderReply: {
        QWidget* reader = pane(pane::Message) ? pane(pane::Message) : pane(pane::SecondMessage);
        // Turns the reader into a reply form; ShowReading later restores the reading buttons. Send
        // takes the place of Leave at x = 80, which is why Leave is among those hidden below.
        ShowButton(ReaderSend, true);
        for (int f : {ctl::Input, ctl::Input2, ctl::Label1})
            if (QWidget* w = field(reader, f)) w->show();
        if (QWidget* w = field(reader, ctl::Input2)) w->setFocus();
        SendRequest(ReqSendMarked, 0, nullptr);
        for (int b : {ReaderReply, ReaderNext, ReaderPrevious, ReaderLeave, ReaderDelete})
            ShowButton(b, false);
        break;
    }
    case HitsMore: SendRequest(ReqNext, 0, nullptr); break;
    case HitsLeave: SendRequest(ReqIndex, 0, nullptr); break;
    case MailMore: SendRequest(ReqNext1033, 0, nullptr); break;
    case MailOk:
    case MailList: {
        const std::size_t n = Append(0, FieldText(field(pane(pane::Mail), ctl::Input)), 2047);
        SendRequest(id == MailOk ? ReqSendTextOrNext : ReqSendTextNext, static_cast<std::int16_t>(n),
                    g_szSendBuffer);
        break;
    }
    case WriteSend: {
        if (sendLetter(pane(pane::MailWrite), ReqSendLongText230_1035, false))
            SendCommandText(MainFrame(), cmd::SystemMessage, "Message has been sent.");
        break;
    }
    case WriteLeave:
    case ProfileLeave: SendRequest(ReqIndex1036, 0, nullptr); break;
    case ProfileSend: {
        // The whole profile (the field holds at most 2046 characters) and one space.
        QWidget* f = field(pane(pane::MailProfile), ctl::Input);
        std::size_t n = Append(0, FieldText(f), 2046);
        // The space is appended after the text has been cut, so it goes out even with a full
        // field: 2046 + 1 = 2047 characters. An empty field sends the space alone.
        n = Append(n, QStringLiteral(" "), 1);
        if (SendRequestWritten(ReqSendLongText230_1062, static_cast<std::int16_t>(n), g_szSendBuffer))
            ClearField(f);
        if (f) f->setFocus();
        break;
    }
    case TalkBroadcast: SendRequest(ReqBangBack, 0, nullptr); break;
    case TalkClearWaiting:
        if (ShowMessage(this, QStringLiteral("You are about to remove any waiting messages. Do you want to proceed?"),
                        Shared().appName, MsgIcon::Question, MsgButtons::YesNo) == kIdYes)
            SendRequest(ReqStarBack, 0, nullptr);
        break;
    default: break;
    }
}

// Expects the matching row command to have come first: ReplaceRow makes new buttons in the state
// given by the table, so a mode set before it is lost.
void TvPage::ModeCommand(int id) {
    auto show = [this](std::initializer_list<int> ids) {
        for (int b : ids) ShowButton(b, true);
    };
    auto hide = [this](std::initializer_list<int> ids) {
        for (int b : ids) ShowButton(b, false);
    };
    using namespace TvButton;
    switch (id) {
    case cmd::ShowReading:
        show({ReaderNext, ReaderReply, ReaderPrevious, ReaderLeave});
        hide({ReaderSend});
        break;
    case cmd::HideMailButtons: hide({MailOk, MailList, MailMore}); break;
    // UserListEnd and UserList are opposites: MailOk and MailMore share x = 80, so each command
    // shows one and hides the other.
    case cmd::UserListEnd:
        show({MailOk, MailList});
        hide({MailMore});
        break;
    case cmd::UserList:
        hide({MailOk, MailList});
        show({MailMore});
        break;
    case cmd::MailListSelect:
        hide({MailOk});
        show({MailList});
        break;
    case cmd::MailListPick: hide({MailMore}); break;
    case cmd::SecondMessageFooter:
    case cmd::WriteText:
    case cmd::MailProfileExtra: hide({MailOk, MailList, MailMore}); break;
    // This case and the next three groups share out two places: x = 180 holds ChatSend or
    // ChatProfile, and x = 280 holds ChatClose, ChatIgnore or ChatRead, so at most one button per
    // place is shown.
    case cmd::ChatPager:
        hide({ChatSend, ChatIgnore, ChatClose});
        show({ChatRead, ChatProfile});
        break;
    case cmd::ChatCompose:
        show({ChatSend});
        hide({ChatRead, ChatIgnore, ChatProfile, ChatClose});
        break;
    case cmd::ChatPageReceived:
    case cmd::ChatConversation:
        hide({ChatRead, ChatProfile, ChatClose});
        show({ChatSend, ChatIgnore});
        break;
    case cmd::ChatMessageOnly:
        show({ChatSend});
        // The focus moves to Send before the others are hidden, because hiding a focused button
        // would make Qt pick the next widget itself.
        if (QWidget* b = OwnButton(ChatSend)) b->setFocus();
        hide({ChatRead, ChatIgnore});
        show({ChatClose});
        hide({ChatProfile});
        break;
    case cmd::GroupChatEntry:
        hide({TalkSend, TalkNext, TalkMicOn, TalkMicOff, TalkBroadcast, TalkClearWaiting});
        break;
    case cmd::TalkShowMaySpeak:
        g_bSpeakerButtons = true;
        show({TalkSend, TalkNext, TalkMicOn, TalkMicOff, TalkBroadcast, TalkClearWaiting});
        break;
    case cmd::TalkShowMayNotSpeak:
        g_bSpeakerButtons = true;
        show({TalkSend});
        break;
    case cmd::TalkShow1:
        if (!g_bSpeakerButtons) show({TalkSend});
        break;
    case cmd::TalkShow2:
    case cmd::TalkShow3:
        if (!g_bSpeakerButtons) hide({TalkSend});
        break;
    default: break;
    }
}

} // namespace zlvo::pages
