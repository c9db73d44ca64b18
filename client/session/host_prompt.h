// The six prompts the host asks for during the session start: their forms, buttons and dialog.
#pragma once

#include <QPointer>
#include <QString>

#include "session/dialogs.h"

class QLineEdit;

namespace zlvo {

// --- Host prompts (INPUTPROC) ---------------------------------------------------------------------
// The six prompts the host asks for during the session start, by frame command PromptNewUser to
// PromptPassword.
// Their buttons.
namespace HostPromptButton {
enum : int {
    AlreadyOnlineOk = 2234,
    MismatchOk = 2235,
    MismatchNewId = 2236,
    ScreenNameOk = 2237,
    ScreenNameCancel = 2238,
    NewUserCancel = 2239,
    NewUserOk = 2240,
    PasswordCancel = 2241,
    PasswordOk = 2242,
    ConfirmOk = 2243,
    ConfirmCancel = 2244,
};
}
struct HostPromptForm {
    int frameCommand;
    const char* templateName;
    const char* caption;
    const char* prompt;       // null: no entry field
    int okButton;
    const char* okText;
    int otherButton;          // 0: none
    const char* otherText;
    int check;                // 0 none, 1 password message, 2 user id message
    const char* storeKey;     // settings key the text is stored in, or null
    bool storeIsPassword;
    int okRequest;
    bool okSendsText;
    int otherRequest;
};
const HostPromptForm* FindHostPrompt(int frameCommand);

class HostPromptDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HostPromptDialog)
public:
    HostPromptDialog(const HostPromptForm& form, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QLineEdit* Field() const { return m_field; }
    const HostPromptForm& Form() const { return m_form; }
    // Closes the prompt without answering (the call is over).
    void Dismiss();

protected:
    // Closing a prompt by its close box answers as its other button (or its only button) does, so
    // that the host is not left waiting.
    void closeEvent(QCloseEvent* event) override;

private:
    HostPromptForm m_form;
    QLineEdit* m_field = nullptr;
    bool m_bAnswered = false;
};
// The message a failed letters-and-digits check shows for a prompt, null when the text passes.
const char* HostPromptCheckMessage(const HostPromptForm& form, const QString& text);

} // namespace zlvo
