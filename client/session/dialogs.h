// The sign-on and session windows: sign-on panel, preferences, listing area, rules, host prompts,
// welcome splash, system-message bar, dialing box, notices and error dialogs.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "ui/command.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QCheckBox;
class QPlainTextEdit;
class QTimer;

namespace zlvo {

class PictureButton;

// A dialog that takes numeric commands; its buttons send their control id to OnCommand.
class CommandDialog : public QDialog, public CommandTarget {
    Q_OBJECT
public:
    explicit CommandDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

protected:
    // Wires a button so that a click sends its control id.
    void Wire(QAbstractButton* button);
    // Escape does nothing unless a dialog says otherwise (the templates have no cancel key).
    void keyPressEvent(QKeyEvent* event) override;
    virtual bool AllowEscape() const { return false; }
};

// --- Sign-on panel (SIGNON_DLG) -------------------------------------------------------------------
// The sign-on panel's picture buttons.
namespace SignOnButton {
enum : int {
    BetaSurvey = 4000,
    Preferences = 4001,
    MailManager = 4002,
    Crosswords = 4003,
    Help = 4004,
    Communications = 4005,
    Connect = 4006,
};
}
class SignOnDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignOnDialog)
public:
    SignOnDialog(QObject* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // Reads the location and screen name again (after setup changed them).
    void Refresh();

private:
    QPointer<QObject> m_frame;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_screenName = nullptr;
};

// --- Preferences (PREFERENCES_DLG), modal -----------------------------------------------------------
// The preferences panel's picture buttons.
namespace PreferencesButton {
enum : int { MyGuide = 4000, MyGrid = 4001, MyProfile = 4002, ListingArea = 4003 };
}
class PreferencesDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesDialog)
public:
    PreferencesDialog(QObject* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    QPointer<QObject> m_frame;
};

// --- Listing area (MYLOCALAREA), modal --------------------------------------------------------------
class ListingAreaDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingAreaDialog)
public:
    explicit ListingAreaDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QListWidget* List() const { return m_list; }

protected:
    bool AllowEscape() const override { return true; }

private:
    QListWidget* m_list = nullptr;
};

// --- Rules (FIRSTTIMEMESSAGE), modal --------------------------------------------------------------
class RulesDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RulesDialog)
public:
    explicit RulesDialog(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QString RulesText() const;
    QCheckBox* DisableBox() const { return m_disable; }

private:
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_disable = nullptr;
};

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

// --- Welcome splash (SPLASHTWODLG) ---------------------------------------------------------------
class SplashDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashDialog)
public:
    SplashDialog(QObject* frame, QWidget* parent);
    int CurrentBitmap() const { return m_nBitmap; }
    void Tick(); // one second has passed

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QObject> m_frame;
    QTimer* m_timer = nullptr;
    int m_nBitmap = 1510;
    int m_nTicks = 0;
};

// --- System-message bar (SYSMESSAGEDLG) ----------------------------------------------------------
class SysMessageBar final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SysMessageBar)
public:
    explicit SysMessageBar(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    void Tick(); // 250 ms have passed
    int BlinkStep() const { return m_nBlink; }
    int IdleCount() const { return m_nIdle; }
    QLabel* Text() const { return m_text; }
    QColor Background() const;

private:
    void SetBackground(const QColor& colour);
    QLabel* m_text = nullptr;
    QLabel* m_background = nullptr;
    QTimer* m_timer = nullptr;
    QString m_pending;
    int m_nBlink = 0; // 0 idle, 1..6 the blink's steps
    int m_nIdle = 0;
};

// --- Dialing box (DIALUPDLG) ---------------------------------------------------------------------
class DialingBox final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialingBox)
public:
    // `onCancel` runs the cancel steps of the connection (hang-up, menus, ...); the box then closes.
    DialingBox(std::function<void()> onCancel, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QString BigText() const;
    QString StatusText() const;
    // Closes the box without cancelling (the call ended another way).
    void Dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Closing the box by its close box cancels the call, as its Cancel button does.
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_onCancel;
    QLabel* m_big = nullptr;
    QLabel* m_status = nullptr;
    bool m_bCancelling = false;
    bool m_bDone = false; // closed by the welcome page (3019) or after the cancel
};

// --- Notices and error dialogs -------------------------------------------------------------------
// The status code under an error dialog's text.
inline constexpr int kInfoStatusCode = 2341;
// The system-message bar's background.
inline constexpr int kSysMessageBackground = 2223;
// SENDSURVEYDLG / SENDOFFLINEMAILDLG: modeless, centred. `survey` picks the survey notice.
QDialog* CreateUploadNotice(bool survey, QWidget* parent);
// NETWORKNOTWORKINGDLG, INVALIDACCOUNTDLG (with the status code text), NOTWORKINGDLG, ABOUTDLG:
// modal, centred, captioned with the application name.
enum class InfoDialog { NetworkError, InvalidAccount, UnderConstruction, About };
QDialog* CreateInfoDialog(InfoDialog kind, const QString& statusText, QWidget* parent);
int RunInfoDialog(InfoDialog kind, const QString& statusText, QWidget* parent);

// The texts.
inline constexpr const char* kUnderConstructionText = "This Area is Currently Under Construction";
inline constexpr const char* kNoSetupConnect =
    "You must configure Communications Setup before you can connect to Zelvo Online";
inline constexpr const char* kNoSetupPreferences =
    "You must configure Communications Setup before you can define your preferences";

// --- Companion programs --------------------------------------------------------------------------
// The face composer on "<UserID>.fce"; when `copyActive` and the file is missing, "active.fce" is
// copied to it first. A screen name that is not letters and digits only starts nothing (it would
// name another file). Returns false when nothing was started; `error` says why.
bool StartFaceComposer(bool copyActive, QString* error);
// The crossword program with the frame's identifier, and an optional puzzle file; the frame's
// socket for the game's commands is opened first (session/companion_link.h). Both programs are
// found beside the client's own program, else on the search path.
bool StartCrossword(unsigned long frameId, const QString& puzzleFile, QString* error);
// The program names ("mugra", "zlvcp"), settable for tests.
void SetCompanionPrograms(const QString& faceComposer, const QString& crossword);

} // namespace zlvo
