// The offline mail editor and the address book offscreen (messages answered by a hook), the Mail
// Manager frame command, and the outbox after an upload through the real parser: only the mail
// reported sent leaves it.
// With ZELVO_SCREENSHOT_DIR set, pictures of both dialogs are saved there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "community/address_book_dialog.h"
#include "community/outbox_dialog.h"
#include "routing/callbacks.h"
#include "testing/environment.h"
#include "ui/bitmaps.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "vidparse.h"
#include "zlv/profile.h"


using namespace zlvo;
using namespace zlvo::community;

namespace {

// Nothing reads this constant. It exists so that UseTestEnvironment runs during static
// initialisation, before the tests start. The shared resources are created only when the bitmap
// library loads, while the Mail Manager command is registered either way, and
// MailManagerCommandRunsTheEditor relies on that registration.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"community_tests", false, {}, [] {
    if (LoadBitmapLibrary()) CreateSharedResources(PaletteFromBitmap(kBmpLogo, nullptr));
    RegisterMailManager();
}, {}});

// Each test gets its own temporary directory, which is also the working directory, and a message
// hook that answers in place of a user. The working directory and the hooks outlive a single test,
// so whatever SetUp changes, TearDown must put back.
class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zlvo-mail-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a string literal.
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_dir = name;
        m_oldCwd = std::filesystem::current_path();
        // Several tests use bare names such as "zlvo.ini" and "outbox.msg", which resolve to this
        // test's files only while the working directory is m_dir.
        std::filesystem::current_path(m_dir);
        // Each message is logged as "text | caption" and takes the next queued answer. With the
        // queue empty the answer is kIdNo, so an unexpected question cannot stall the run and
        // still shows up in m_shown.
        SetMessageHook([this](const ShownMessage& m) -> int {
            m_shown.push_back(m.text.toStdString() + " | " + m.caption.toStdString());
            if (m_answers.empty()) return kIdNo;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    // The hooks capture the fixture or locals of the test, so they are cleared before those go
    // away. The old working directory comes back before the temporary one is deleted; otherwise
    // the process would be left standing in a removed directory.
    void TearDown() override {
        SetMessageHook({});
        SetModalHook({});
        std::filesystem::current_path(m_oldCwd);
        std::filesystem::remove_all(m_dir);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk when
    // Write returns. Binary mode keeps CR LF exactly as given.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
    }
    // A missing file reads as "", the same as an empty one, so tests expecting that no file was
    // written ask std::filesystem::exists instead.
    std::string Read(const std::string& name) {
        std::ifstream in(m_dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static QStringList Lines(const QListWidget* list) {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    // The ASSERT leaves only this helper, not the calling test, which carries on after a missing
    // button. The id in the failure message tells which control was not found.
    static void Click(QWidget* dialog, int id) {
        auto* button = FindControlAs<QAbstractButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Sets both the current row and the selected state, so the result does not depend on the
    // list's selection mode. The row must exist, because item() returns null outside the list.
    static void Select(QListWidget* list, int row) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    }

    std::string m_dir;
    std::filesystem::path m_oldCwd;
    // Answers are taken from the front. Assigning a new list also drops any answer an earlier step
    // left unused.
    std::deque<int> m_answers;
    // Grows over the whole test, so later steps look at back() or clear it before comparing the
    // full list.
    std::vector<std::string> m_shown;
};

// Opens the editor without a parent on the outbox in the given directory and looks up the controls
// the tests use. The pointers refer to controls of the dialog member and are valid only as long as
// this object lives.
struct Editor {
    explicit Editor(const std::string& dir) : dialog(nullptr, QString::fromStdString(dir)) {
        to = FindControlAs<QLineEdit>(&dialog, OutboxControl::To);
        body = FindControlAs<QPlainTextEdit>(&dialog, OutboxControl::Body);
        list = FindControlAs<QListWidget>(&dialog, OutboxControl::List);
    }
    OfflineMailDialog dialog;
    QLineEdit* to;
    QPlainTextEdit* body;
    QListWidget* list;
};

// The limit counts the whole line: "viewer2" is 7 characters and the TAB 1, which leaves 32 of the
// 60 b's. The first record has 20 characters and is shown whole, with "~~" left in its stored
// form.
TEST_F(MailTest, EditorShowsTheOutboxCutTo40Characters) {
    Write("outbox.msg", "viewer1\tHello~~there\r\nviewer2\t" + std::string(60, 'b') + "\r\n");
    Editor e(m_dir);
    EXPECT_EQ(e.dialog.windowTitle(), QStringLiteral("Offline Mail"));
    EXPECT_EQ(Lines(e.list), (QStringList{QStringLiteral("viewer1\tHello~~there"),
                                           QStringLiteral("viewer2\t") + QString(32, QLatin1Char('b'))}));
    // The field takes 8 characters, fewer than the 11 a stored record can hold.
    EXPECT_EQ(e.to->maxLength(), 8);
    // -1 means that no stored mail is open, so the text in the editor is a new mail.
    EXPECT_EQ(e.dialog.EditingIndex(), -1);
    EXPECT_EQ(FindControlAs<QLabel>(&e.dialog, 106)->text(), QStringLiteral("OUTBOX: Mail will be sent when you logon"));
    Editor empty(m_dir + "/nowhere");
    EXPECT_EQ(empty.list->count(), 0);
}

// The inner block destroys the first editor before the second is created, so the second can only
// get the mail from the file. Opening it turns "~~" back into a line break and must not count as a
// change.
TEST_F(MailTest, NewTwoLineMailIsSavedOnDoneAndOpensAgainAsTwoLines) {
    {
        Editor e(m_dir);
        e.to->setText(QStringLiteral("viewer1"));
        e.body->setPlainText(QStringLiteral("Line one\nLine two"));
        m_answers = {kIdYes};
        Click(&e.dialog, OutboxControl::Done);
        EXPECT_EQ(m_shown, std::vector<std::string>{"Save changes to mail? | Save Changes"});
        EXPECT_EQ(e.dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Read("outbox.msg"), "viewer1\tLine one~~Line two\r\n");
    Editor again(m_dir);
    again.dialog.OpenMail(0);
    EXPECT_EQ(again.body->toPlainText(), QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(again.to->text(), QStringLiteral("viewer1"));
    EXPECT_EQ(again.dialog.EditingIndex(), 0);
    EXPECT_FALSE(again.dialog.Changed());
}

TEST_F(MailTest, DoneWithoutRecipientOrChangesAsksNothing) {
    Editor e(m_dir);
    Click(&e.dialog, OutboxControl::Done);
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/outbox.msg"));
}

// Yes to the save question leads to a second message about the short name. That one finds the
// answer queue empty and gets kIdNo, so two messages are logged for one queued answer.
TEST_F(MailTest, ShortRecipientIsNotSavedAndTheTextStays) {
    Editor e(m_dir);
    e.to->setText(QStringLiteral("ab"));
    e.body->setPlainText(QStringLiteral("keep me"));
    m_answers = {kIdYes};
    // Without show() the dialog would be invisible from the start and isVisible() could not tell
    // whether Done had closed it.
    e.dialog.show();
    Click(&e.dialog, OutboxControl::Done);
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_NE(m_shown[1].find("at least three"), std::string::npos);
    EXPECT_TRUE(e.dialog.isVisible()); // still open with the text
    EXPECT_EQ(e.body->toPlainText(), QStringLiteral("keep me"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/outbox.msg"));
}

// Saving an opened mail rewrites the record at its own index instead of appending a new one, and
// the scratch file "tempt.msg" must be gone afterwards.
TEST_F(MailTest, EditingTheSecondOfThreeKeepsOrder) {
    Write("outbox.msg", "first\tone\r\nsecond\ttwo\r\nthird\tthree\r\n");
    Editor e(m_dir);
    e.dialog.OpenMail(1);
    EXPECT_TRUE(m_shown.empty()); // empty body: nothing to discard
    e.body->setPlainText(QStringLiteral("two, changed"));
    EXPECT_TRUE(e.dialog.Changed());
    m_answers = {kIdYes};
    Click(&e.dialog, OutboxControl::Done);
    EXPECT_EQ(Read("outbox.msg"), "first\tone\r\nsecond\ttwo, changed\r\nthird\tthree\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/tempt.msg"));
}

// The question depends on where the text came from. A draft that belongs to no record can only be
// discarded or kept, while an opened and edited mail is offered for saving before another one
// replaces it.
TEST_F(MailTest, SwitchingMailAsksToDiscardAndToSave) {
    Write("outbox.msg", "first\tone\r\nsecond\ttwo\r\n");
    Editor e(m_dir);
    e.body->setPlainText(QStringLiteral("unsent draft"));
    m_answers = {kIdNo};
    e.dialog.OpenMail(0); // No: the draft stays
    EXPECT_EQ(m_shown.back(), "Discard current text? | New Mail");
    EXPECT_EQ(e.body->toPlainText(), QStringLiteral("unsent draft"));
    m_answers = {kIdYes};
    e.dialog.OpenMail(0);
    EXPECT_EQ(e.body->toPlainText(), QStringLiteral("one"));
    e.body->setPlainText(QStringLiteral("one, edited"));
    // Drops the two discard questions, so the comparison below proves that only the save question
    // was asked.
    m_shown.clear();
    m_answers = {kIdYes};
    e.dialog.OpenMail(1); // the edited first mail is saved before the second opens
    EXPECT_EQ(m_shown, std::vector<std::string>{"Save changes to mail? | Save Changes"});
    EXPECT_EQ(e.list->item(0)->text(), QStringLiteral("first\tone, edited"));
    EXPECT_EQ(e.body->toPlainText(), QStringLiteral("two"));
    EXPECT_EQ(e.dialog.EditingIndex(), 1);
    EXPECT_EQ(Read("outbox.msg"), "first\tone, edited\r\nsecond\ttwo\r\n");
}

// Both ways out drop the input without a question, even with a recipient filled in, and never
// create the outbox file.
TEST_F(MailTest, CancelAndEscapeCloseWithoutSaving) {
    Editor e(m_dir);
    e.to->setText(QStringLiteral("viewer1"));
    e.body->setPlainText(QStringLiteral("never mind"));
    Click(&e.dialog, OutboxControl::Cancel);
    EXPECT_EQ(e.dialog.result(), QDialog::Rejected);
    Editor escaped(m_dir);
    escaped.to->setText(QStringLiteral("viewer1"));
    escaped.dialog.show();
    // The key goes to the recipient field, as it would while a user types there, and still has to
    // close the dialog.
    QTest::keyClick(escaped.to, Qt::Key_Escape);
    EXPECT_FALSE(escaped.dialog.isVisible());
    EXPECT_EQ(escaped.dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/outbox.msg"));
}

TEST_F(MailTest, DeleteRemovesTheSelectedMail) {
    Write("outbox.msg", "first\tone\r\nsecond\ttwo\r\nthird\tthree\r\n");
    Editor e(m_dir);
    // The last mail is opened first so that deleting an earlier record moves it, from index 2 to
    // 1.
    e.dialog.OpenMail(2);
    Click(&e.dialog, OutboxControl::Delete); // nothing selected: nothing asked
    EXPECT_TRUE(m_shown.empty());
    Select(e.list, 0);
    m_answers = {kIdNo};
    Click(&e.dialog, OutboxControl::Delete);
    EXPECT_EQ(m_shown.back(), "Delete selected mail? | Delete Confirmation");
    EXPECT_EQ(e.list->count(), 3);
    m_answers = {kIdYes};
    Select(e.list, 0);
    Click(&e.dialog, OutboxControl::Delete);
    EXPECT_EQ(Read("outbox.msg"), "second\ttwo\r\nthird\tthree\r\n");
    EXPECT_EQ(e.list->count(), 2);
    EXPECT_EQ(e.dialog.EditingIndex(), 1); // the open mail moved up with its record
    // Saving now must hit index 1. With the old index 2 the edit would point past the two
    // remaining records.
    e.body->setPlainText(QStringLiteral("three, edited"));
    m_answers = {kIdYes};
    Click(&e.dialog, OutboxControl::Done);
    EXPECT_EQ(Read("outbox.msg"), "second\ttwo\r\nthird\tthree, edited\r\n");
}

// Here the deleted record is also the open one, so the editor has to let go of it: the text is
// cleared and the index returns to -1. Otherwise a later save would refer to a record that no
// longer exists.
TEST_F(MailTest, DeletingTheOnlyMailLeavesZeroBytes) {
    Write("outbox.msg", "only\tmail\r\n");
    Editor e(m_dir);
    e.dialog.OpenMail(0);
    Select(e.list, 0);
    m_answers = {kIdYes};
    Click(&e.dialog, OutboxControl::Delete);
    EXPECT_EQ(Read("outbox.msg"), "");
    EXPECT_TRUE(e.body->toPlainText().isEmpty()); // the deleted mail is no longer in the editor
    EXPECT_EQ(e.dialog.EditingIndex(), -1);
}

TEST_F(MailTest, HelpLineFollowsTheMouse) {
    Editor e(m_dir);
    QLabel* help = FindControlAs<QLabel>(&e.dialog, OutboxControl::Help);
    // The order matters: the rows with an empty text follow rows that set one, so they prove that
    // the old help is cleared and not just left unset.
    const struct {
        int id;
        const char* text;
    } rows[] = {{OutboxControl::List, "Double click to view and edit outgoing mail"},
                {OutboxControl::Done, "Click here to return to Zelvo Online"},
                {OutboxControl::Cancel, ""},
                {OutboxControl::Delete, "Click here to delete mail from your out box"},
                {OutboxControl::AddressBook, "Click here to address your mail"},
                {OutboxControl::Body, ""}};
    for (const auto& r : rows) {
        QEvent enter(QEvent::Enter);
        // The Enter event is delivered directly, so the test needs neither a visible dialog nor a
        // real mouse pointer.
        QApplication::sendEvent(FindControl(&e.dialog, r.id), &enter);
        EXPECT_EQ(help->text().toStdString(), r.text) << r.id;
    }
}

// In the profile 1 marks a listed address and 0 a deleted one, so "gone" is missing from the list
// at first.
TEST_F(MailTest, AddressBookAddsDeletesAndAddresses) {
    Write("zlvo.ini", "[Address Book]\r\nzed=1\r\ngone=0\r\namy=1\r\n");
    Editor e(m_dir);
    int step = 0;
    // One hook serves two nested dialogs. Clicking Add inside the address book branch calls the
    // hook again with an AddEntryDialog, which the first branch fills in and accepts. The step
    // variable picks the name: "gone" the first time, an empty one the second.
    SetModalHook([&](QDialog* dialog) -> int {
        if (auto* entry = qobject_cast<AddEntryDialog*>(dialog)) {
            FindControlAs<QLineEdit>(entry, AddressBookControl::NewName)->setText(step == 0 ? QStringLiteral("gone") : QString());
            return QDialog::Accepted;
        }
        auto* book = qobject_cast<AddressBookDialog*>(dialog);
        if (!book) return 0;
        auto* names = FindControlAs<QListWidget>(book, AddressBookControl::List);
        EXPECT_EQ(Lines(names), (QStringList{QStringLiteral("amy"), QStringLiteral("zed")})); // sorted
        Click(book, AddressBookControl::Add); // add "gone" back
        step = 1;
        Click(book, AddressBookControl::Add); // an empty entry adds nothing
        EXPECT_EQ(Lines(names), (QStringList{QStringLiteral("amy"), QStringLiteral("gone"), QStringLiteral("zed")}));
        // After the addition the sorted rows are amy, gone, zed, so row 2 is "zed".
        Select(names, 2);
        m_answers = {kIdYes};
        Click(book, AddressBookControl::Delete); // delete "zed"
        EXPECT_EQ(m_shown.back(), "Delete selected address from your address book? | Delete Confirmation");
        // The row selected when Done is clicked becomes the recipient, here "amy".
        Select(names, 0);
        Click(book, AddressBookControl::Done);
        return book->result();
    });
    Click(&e.dialog, OutboxControl::AddressBook);
    EXPECT_EQ(e.to->text(), QStringLiteral("amy"));
    // Adding the name again turned its 0 into 1, while deleting keeps the key and sets it to 0.
    EXPECT_EQ(zlv::profile::GetString("zlvo.ini", "Address Book", "gone"), "1");
    EXPECT_EQ(zlv::profile::GetString("zlvo.ini", "Address Book", "zed"), "0");
}

// A row is selected before Cancel, so the test shows that the button decides and not the
// selection.
TEST_F(MailTest, AddressBookCancelLeavesTheRecipient) {
    Write("zlvo.ini", "[Address Book]\r\namy=1\r\n");
    Editor e(m_dir);
    e.to->setText(QStringLiteral("viewer1"));
    SetModalHook([&](QDialog* dialog) -> int {
        auto* book = qobject_cast<AddressBookDialog*>(dialog);
        Select(FindControlAs<QListWidget>(book, AddressBookControl::List), 0);
        Click(book, AddressBookControl::Cancel);
        return book->result();
    });
    Click(&e.dialog, OutboxControl::AddressBook);
    EXPECT_EQ(e.to->text(), QStringLiteral("viewer1"));
}

// The command is given no directory, so the record seen in the list shows that the editor works on
// the outbox in the current directory.
TEST_F(MailTest, MailManagerCommandRunsTheEditor) {
    Write("outbox.msg", "first\tone\r\n");
    QString seen;
    SetModalHook([&](QDialog* dialog) -> int {
        // If the dialog has no such list, the text stays empty and the comparison at the end
        // fails. The object name is included to show which dialog was opened.
        if (auto* list = FindControlAs<QListWidget>(dialog, OutboxControl::List)) seen = dialog->objectName() + QLatin1Char(' ') + Lines(list).join(QLatin1Char('|'));
        return 0;
    });
    ASSERT_TRUE(HasFrameCommand(cmd::MailManager));
    ASSERT_TRUE(RunFrameCommand(cmd::MailManager, {}));
    EXPECT_EQ(seen, QStringLiteral("maindlg first\tone"));
}

// DataOutboxSent names each record that went out; StatusOutboxDone then removes just those.
TEST_F(MailTest, UploadRemovesOnlyTheMailReportedSent) {
    Write("outbox.msg", "first\tone\r\nrefused\ttwo\r\nthird\tthree\r\n");
    routing::SETSTATUS(StatusOutboxStart);
    routing::SETDATA(DataOutboxSent, 0, "first");
    // The numbers are positions in the outbox as it was when the upload began. Removing record 0
    // moves "third" to position 1, yet the mark for 2 must still take out "third" and leave
    // "refused".
    routing::SETDATA(DataOutboxSent, 2, "third");
    routing::SETSTATUS(StatusOutboxDone);
    EXPECT_EQ(Read("outbox.msg"), "refused\ttwo\r\n");

    // A call that ended in the middle of an upload leaves its count behind; the next upload
    // starts afresh.
    Write("outbox.msg", "first\tone\r\nsecond\ttwo\r\n");
    // Had the mark for record 0 survived the second start, both mails would be removed at the end
    // instead of just "second".
    routing::SETSTATUS(StatusOutboxStart);
    routing::SETDATA(DataOutboxSent, 0, "first");
    routing::SETSTATUS(StatusOutboxStart);
    routing::SETDATA(DataOutboxSent, 1, "second");
    routing::SETSTATUS(StatusOutboxDone);
    EXPECT_EQ(Read("outbox.msg"), "first\tone\r\n");
}

// Mail written in the editor goes out through the parser's upload: the host takes the first and
// third and refuses the second, which stays in the outbox.
TEST_F(MailTest, UploadRoundTripThroughTheParser) {
    const char* const mails[][2] = {{"viewer1", "Line one\nLine two"}, {"nobody", "refused"}, {"friend42", "third"}};
    for (const auto& mail : mails) {
        // A fresh editor for each mail has no record open, so every Done appends, and the outbox
        // ends up in the order of the table.
        Editor e(m_dir);
        e.to->setText(QString::fromLatin1(mail[0]));
        e.body->setPlainText(QString::fromLatin1(mail[1]));
        m_answers = {kIdYes};
        Click(&e.dialog, OutboxControl::Done);
    }
    // The steps below depend on this order, so the test stops here if the file differs.
    ASSERT_EQ(Read("outbox.msg"), "viewer1\tLine one~~Line two\r\nnobody\trefused\r\nfriend42\tthird\r\n");

    std::string sent;
    routing::CallbackHooks hooks;
    // The bytes come with a count and are appended by it, without relying on a terminating zero.
    // The string is captured by reference and must outlive the hook.
    hooks.sendToHost = [&sent](const char* bytes, std::uint16_t count) {
        sent.append(bytes, count);
        return 0;
    };
    routing::SetCallbackHooks(hooks);
    INITVIDPARSE();
    // The parser takes its callbacks as VidProc, hence the casts. They are set before the session
    // starts and the outbox is queued, so that data and status reports reach the routing functions
    // from the beginning.
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(&routing::GUISENDSTRING));
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(&routing::SETDATA));
    SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(&routing::SETSTATUS));
    INITSESSION();
    SENDDATA(ReqQueueOutbox, 0, "outbox.msg");
    // Feeds the parser five bytes: 0x0e, the first argument, 0x0e, the second argument and a
    // literal letter x. The two arguments tell the pages apart.
    auto page = [](char x, char y) {
        const std::string bytes = std::string("\x0e") + x + "\x0e" + y + "x";
        MINITELTOGUI(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    };
    page('_', '_');                 // home: "write viewer1"
    page('#', '!');                 // the mail-write page: the text goes out
    page('_', '_');                 // "write nobody"
    page('#', '#');                 // refused
    page('_', '_');                 // "write friend42"
    page('#', '!');
    // Two mails have been accepted by now, but the file stays untouched until the upload is
    // reported done.
    EXPECT_EQ(Read("outbox.msg"), "viewer1\tLine one~~Line two\r\nnobody\trefused\r\nfriend42\tthird\r\n");
    page('_', '_');                 // StatusOutboxDone: the upload is over
    CLOSEVIDPARSE();
    // The hooks still refer to the local string, so they are cleared before it goes out of scope.
    routing::SetCallbackHooks({});

    EXPECT_NE(sent.find("write viewer1"), std::string::npos);
    EXPECT_NE(sent.find("Line one~~Line two"), std::string::npos);
    EXPECT_NE(sent.find("write nobody"), std::string::npos);
    // This word is the body of the second mail. The recipient was turned down, so the text must
    // never have been sent.
    EXPECT_EQ(sent.find("refused"), std::string::npos);
    EXPECT_NE(sent.find("third"), std::string::npos);
    EXPECT_EQ(Read("outbox.msg"), "nobody\trefused\r\n");
    Editor after(m_dir);
    EXPECT_EQ(Lines(after.list), QStringList{QStringLiteral("nobody\trefused")});
}

// Runs only on request, and the pictures are for looking at: nothing compares them.
TEST_F(MailTest, Screenshots) {
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZELVO_SCREENSHOT_DIR not set";
    Write("outbox.msg", "viewer1\tSee you at the show tonight~~Bring the tickets\r\nfriend42\tThanks for the recipe!\r\n");
    Write("zlvo.ini", "[Address Book]\r\nviewer1=1\r\nfriend42=1\r\nmom=1\r\n");
    Editor e(m_dir);
    e.to->setText(QStringLiteral("mom"));
    e.body->setPlainText(QStringLiteral("Hi Mom,\nthe new service works. I will call on Sunday."));
    QEvent enter(QEvent::Enter);
    // Puts the help text for the list into the picture.
    QApplication::sendEvent(e.list, &enter);
    e.dialog.show();
    // Lets the event loop run for a moment so that the dialog is laid out and painted before it is
    // grabbed.
    QTest::qWait(50);
    e.dialog.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/offline-mail.png"));
    // The editor is the parent, but this dialog lives on the stack. Being declared later, it is
    // destroyed first and leaves the parent's child list, so it is not deleted twice.
    AddressBookDialog book(&e.dialog, QStringLiteral("zlvo.ini"));
    // The names are sorted to friend42, mom, viewer1, so row 1 is "mom", the recipient in the
    // editor.
    Select(FindControlAs<QListWidget>(&book, AddressBookControl::List), 1);
    book.show();
    QTest::qWait(50);
    book.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/address-book.png"));
}

} // namespace
