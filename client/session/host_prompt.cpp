// The six prompts through which the host asks for a screen name or password at session start.
#include "session/host_prompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/dialogs.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/text_util.h"
#include "ui/window_util.h"
#include "vidparse.h"

namespace zlvo {

namespace {
constexpr const char* kPasswordMessage = "Please remove any non-alphanumeric characters from your password.";
constexpr const char* kUserIdMessage = "Please remove any non-alphanumeric characters from your User ID.";

// One row for each prompt, in the field order of HostPromptForm. The confirmation row has no store
// key, so its text is sent but not saved. The mismatch row has check 0, so its password goes out
// without the letters-and-digits test. The already-online row has no prompt text and no second
// button, and its OK sends no text.
const HostPromptForm kPrompts[] = {
    {cmd::PromptNewUser, "NEWUSERDLG", "Welcome New User",
     "Please enter a password:", HostPromptButton::NewUserOk, "OK", HostPromptButton::NewUserCancel, "Cancel",
     1, "UserPSW", true, ReqSendString1057, true, ReqClearAutoIndex},
    {cmd::PromptConfirmPassword, "PASSWDCONFIRMDLG", "Password Confirmation",
     "Please re-enter your password:", HostPromptButton::ConfirmOk, "OK", HostPromptButton::ConfirmCancel,
     "Cancel", 1, nullptr, false, ReqSendString1059, true, ReqClearAutoIndex1052},
    {cmd::PromptPasswordMismatch, "MISSMATCHDLG", "Incorrect Password!",
     "Please enter your password:", HostPromptButton::MismatchOk, "OK", HostPromptButton::MismatchNewId,
     "&New ID", 0, "UserPSW", true, ReqSendString, true, ReqClearAutoIndex1053},
    {cmd::PromptAlreadyOnline, "ALLREADYONLINEDLG", "Screen name already online", nullptr,
     HostPromptButton::AlreadyOnlineOk, "OK", 0, nullptr, 0, nullptr, false, ReqClearAutoRepeat, false, 0},
    {cmd::PromptScreenName, "USERIDDLG", "Screen Name", "Please enter your screen name:",
     HostPromptButton::ScreenNameOk, "OK", HostPromptButton::ScreenNameCancel, "Cancel", 2, "UserID", false,
     ReqSendString1056, true, ReqDisconnect1049},
    {cmd::PromptPassword, "PWDDLG", "User Password",
     "Please enter your password:", HostPromptButton::PasswordOk, "OK", HostPromptButton::PasswordCancel,
     "Cancel", 1, "UserPSW", true, ReqSendString1058, true, ReqClearAutoIndex1051},
};
} // namespace

// The result points into the static table and stays valid for the whole run. A command that is not
// one of the prompts gives null.
const HostPromptForm* FindHostPrompt(int frameCommand) {
    for (const HostPromptForm& form : kPrompts)
        if (form.frameCommand == frameCommand) return &form;
    return nullptr;
}

// Tests the Latin-1 form of the text, which is also what OnCommand stores and sends, so the bytes
// checked are the bytes used.
const char* HostPromptCheckMessage(const HostPromptForm& form, const QString& text) {
    if (form.check == 0) return nullptr;
    const QByteArray bytes = text.toLatin1();
    if (IsLettersAndDigits(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) return nullptr;
    return form.check == 2 ? kUserIdMessage : kPasswordMessage;
}

// The form is copied into m_form, so the dialog does not depend on the caller's object. The
// strings in it are still pointers and must outlive the dialog, as the table's literals do.
HostPromptDialog::HostPromptDialog(const HostPromptForm& form, QWidget* parent) : CommandDialog(parent), m_form(form) {
    setObjectName(QString::fromLatin1(form.templateName));
    setWindowTitle(QString::fromLatin1(form.caption));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(form.prompt ? QString::fromLatin1(form.prompt)
                                          : QStringLiteral("This screen name is already online."), this);
    prompt->setTextFormat(Qt::PlainText);
    SetControlId(prompt, ctl::Header);
    layout->addWidget(prompt);
    // Without a prompt text there is no entry field and m_field stays null, which is why later
    // uses test it first.
    if (form.prompt) {
        m_field = new QLineEdit(this);
        SetControlId(m_field, ctl::Input);
        m_field->setMaxLength(8);
        // Two conditions are needed to mask every password. The confirmation prompt stores nothing
        // but has check 1, while the mismatch prompt has check 0 but stores a password.
        if (form.storeIsPassword || form.check == 1) m_field->setEchoMode(QLineEdit::Password);
        layout->addWidget(m_field);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QString::fromLatin1(form.okText), this);
    SetControlId(ok, form.okButton);
    ok->setDefault(true);
    buttons->addWidget(ok);
    Wire(ok);
    if (form.otherButton) {
        auto* other = new QPushButton(QString::fromLatin1(form.otherText), this);
        SetControlId(other, form.otherButton);
        buttons->addWidget(other);
        Wire(other);
    }
    layout->addLayout(buttons);
    WhiteColours(this);
    resize(300, sizeHint().height());
    CentreWindow(this);
    if (m_field) m_field->setFocus();
}

std::intptr_t HostPromptDialog::OnCommand(int id, const CmdArg& arg) {
    if (id == m_form.okButton) {
        const QString text = m_field ? m_field->text() : QString();
        // A text that fails the check leaves the prompt open, with nothing stored and nothing
        // sent, so the user can correct it.
        if (const char* message = HostPromptCheckMessage(m_form, text)) {
            Beep();
            ShowMessage(this, QString::fromLatin1(message), QStringLiteral("Invalid Field"), MsgIcon::Warning);
            if (m_field) m_field->setFocus();
            return 0;
        }
        const std::string value = text.toLatin1().toStdString();
        if (m_form.storeKey) {
            if (m_form.storeIsPassword)
                settings::SetPassword(m_form.storeKey, value);
            else
                settings::Set(m_form.storeKey, value);
        }
        // The same condition as for the masked field, so the confirmation password is noted too
        // although it is not stored.
        if (m_form.storeIsPassword || m_form.check == 1) NoteSecret(value);
        // Set before close(), otherwise closeEvent would take the prompt as unanswered and send
        // the host a second request.
        m_bAnswered = true;
        SendRequest(static_cast<std::uint16_t>(m_form.okRequest), 0, m_form.okSendsText ? value.c_str() : nullptr);
        close();
        return 0;
    }
    // An otherButton of 0 means there is none. Testing it first keeps a command with id 0 from
    // matching.
    if (m_form.otherButton && id == m_form.otherButton) {
        m_bAnswered = true;
        SendRequest(static_cast<std::uint16_t>(m_form.otherRequest), 0, nullptr);
        close();
        return 0;
    }
    return CommandDialog::OnCommand(id, arg);
}

// Marking the prompt as answered makes closeEvent skip its request, so nothing goes to the host.
void HostPromptDialog::Dismiss() {
    m_bAnswered = true;
    close();
}

void HostPromptDialog::closeEvent(QCloseEvent* event) {
    // Reached by the close box and by cmd::PaneClose. A prompt that is not on screen closes
    // without a request. Closing the screen name prompt sends ReqDisconnect1049, as its Cancel
    // does, and closing the already-online prompt sends ReqClearAutoRepeat, as its OK does.
    if (!m_bAnswered && isVisible()) {
        m_bAnswered = true;
        if (m_form.otherButton)
            SendRequest(static_cast<std::uint16_t>(m_form.otherRequest), 0, nullptr);
        else
            SendRequest(static_cast<std::uint16_t>(m_form.okRequest), 0, nullptr);
    }
    QDialog::closeEvent(event);
}

} // namespace zlvo
