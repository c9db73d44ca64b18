// The frame window ("vexaAppMainClass"): the document area, the menus, the one timer, and the
// connection state machine that dials, runs the login script, starts the session and ends calls.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <map>
#include <vector>

#include "app/services.h"
#include "session/connection_logic.h"
#include "session/dialing_box.h"
#include "session/signon.h"
#include "session/splash.h"
#include "session/sysmessage.h"
#include "ui/command.h"
#include "ui/frame_access.h"

class QMenu;
class QAction;
class QTimer;

namespace zlvo {

// The document area (MDIPROC): tiles bitmap 2012 and, once the logo has been shown, draws 2009.
class DocumentAreaWidget final : public QMdiArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentAreaWidget)
public:
    explicit DocumentAreaWidget(QWidget* parent);
    void SetShowLogo(bool show);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bShowLogo = false;
};

class FrameWindow final : public QMainWindow, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameWindow)
public:
    FrameWindow(ConnectionServices& services, QWidget* parent);
    ~FrameWindow() override;

    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // The clip library dialog's way of handing back the item the user opened (command 2302 with
    // the address of its path, valid only during the call).
    Q_INVOKABLE void command(int id, quintptr param);

    // Places the frame where it was last closed, else centred at four fifths of the screen.
    void PlaceOnScreen();
    void SaveGeometry();
    // Starts the start-up sequence at once (the program calls it after showing the frame).
    void StartNow();
    // The one-second timer's work (the timer calls it; tests may too).
    void TimerTick();
    // Bytes received while dialling.
    void ModemBytes(const std::uint8_t* data, int length);
    // The program ends when the frame closes.
    void SetQuitOnClose(bool quit);

    // What the frame shows, for tests and for the other areas.
    std::int16_t TimerCount() const { return m_nTimerCount; }
    std::int16_t Phase() const;
    // Each window while it is shown, else null (a closed window may wait for its deletion).
    SignOnDialog* SignOn() const { return Shown(m_signOn); }
    DialingBox* DialBox() const { return Shown(m_dialBox); }
    SysMessageBar* SysBar() const { return Shown(m_sysBar); }
    SplashDialog* Splash() const { return Shown(m_splash); }
    QDialog* HostPrompt() const { return Shown(m_hostPrompt); }
    QString DialString() const { return m_dialString; }
    // True from the first Logon until its rules and first-run dialogs have been shown.
    bool FirstLogonPending() const { return m_bFirstLogonPending; }
    bool GuideUpdate() const { return m_bGuideUpdate; }
    DocumentAreaWidget* Documents() const { return m_documents; }
    QAction* MenuAction(MenuKind kind, int id) const;
    MenuKind CurrentMenu() const { return m_currentMenu; }
    void InstallMenuBar(MenuKind kind);
    // A document of the document area made from a registered class; null for an unknown class.
    QWidget* OpenDocument(const QString& className, const QString& title, const QRect& geometry);
    void OpenClipFile(const QString& fileName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <typename T>
    static T* Shown(const QPointer<T>& window) {
        return window && window->isVisible() ? window.data() : nullptr;
    }
    struct MenuSet {
        std::vector<QMenu*> menus;         // top-level menus in order
        QMenu* windowList = nullptr;       // the submenu the document list is appended to
        std::map<int, std::vector<QAction*>> actions;
        std::vector<QAction*> windowEntries;
    };
    void BuildMenus();
    MenuSet BuildMenuSet(MenuKind kind);
    void FillWindowList(MenuSet& set);
    void MenusOffline();
    void MenusOnline();
    void SetMenuEnabled(int id, bool enabled);

    // Connection commands.
    void Logon();
    void Dial(bool guideUpdate);
    void AfterConnect();
    void StartSession();
    void SessionUp();
    // Tab within the active page: focuses its next (or previous) control; false when it has none.
    bool MoveFocusInPage(bool next);
    void HangUp();               // HangUpModem with "Hanging up..." in the message bar
    void CancelCall();           // the dialing box's Cancel
    void LostConnection();
    void Logoff(bool ask);       // ask = false: the silent drop
    void EndOfCallWindows();     // service windows, the bar, the notices
    void Welcome(std::uint32_t framesBlock);
    void DepartmentPage(std::uint32_t submenuCopy);
    void ShowHostPrompt(int frameCommand);
    void DismissHostPrompt();
    void ShowNotice(bool survey, bool open);
    void SetDialStatus(const char* text);
    void CloseSignOn();
    void UnderConstruction();
    bool RunOrUnderConstruction(int id, const CmdArg& arg);
    void Help();
    void MinimiseServiceWindows();
    void CloseAllViewersQuestion();
    void ForwardToActiveDocument(int command);
    void StartCrosswordProgram();
    void OpenRecord();
    void Message(const QString& text, int icon);

    ConnectionServices& m_services;
    DocumentAreaWidget* m_documents = nullptr;
    QTimer* m_timer = nullptr;
    std::int16_t m_nTimerCount = -1;
    bool m_bFirstLogon = true;
    bool m_bGuideUpdate = false;
    bool m_bQuitOnClose = false;
    bool m_bCloseAfterLogoff = false; // the frame's close asked for the logoff
    bool m_bFirstLogonPending = false; // the rules and first-run dialogs are still to come
    int m_nScriptFlag = 0;
    QString m_dialString;
    conn::ModemScanner m_scanner;
    std::map<MenuKind, MenuSet> m_menus;
    MenuKind m_currentMenu = MenuKind::Main;
    bool m_menuBarFilled = false;
    QPointer<SignOnDialog> m_signOn;
    QPointer<DialingBox> m_dialBox;
    QPointer<SysMessageBar> m_sysBar;
    QPointer<SplashDialog> m_splash;
    QPointer<QDialog> m_hostPrompt;
    QPointer<QDialog> m_surveyNotice;
    QPointer<QDialog> m_mailNotice;
    QPointer<QWidget> m_help;
    QString m_chosenClip;
};

// Registers "vexaAppMainClass" (made with the real services) and "ROEDIT". False on failure.
bool RegisterShellClasses();

} // namespace zlvo
