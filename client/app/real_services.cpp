// The connection services over the real libraries: the serial link, the login-script library, the
// page-stream parser and the connection setup.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QWidget>

#include "app/services.h"
#include "link/link.h"
#include "link/link_notifier.h"
#include "network.h"
#include "routing/callbacks.h"
#include "session/connection_logic.h"
#include "setup/setup.h"
#include "ui/command.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "zlv/comm.h"

namespace zlvo {

// The parser's entry points (real_parser.cpp: its header cannot share a file with the script
// library's, both declare the library exit WEP).
void ParserInit();
// These are declared by hand, so a parameter list changed in real_parser.cpp shows up only when
// linking.
int ParserSendData(std::uint16_t type, std::int16_t value, const char* text);
void ParserClose();
void ParserFeed(const std::uint8_t* data, int length);

namespace {

constexpr std::uint16_t kParserTick = 1039; // the frame's one-second tick of the reply watchdog

// Holds the test replacement for waits. The static is built on first use, so it is ready whatever
// the order of static initialisation.
std::function<void(std::uint32_t)>& WaitOverride() {
    static std::function<void(std::uint32_t)> wait;
    return wait;
}

// Joins the frame to the link by one receiver per connection phase: 1 feeds the caller's modem
// bytes, 2 the login script, 3 and 4 the parser, 5 the file download. Attach installs receivers
// and hooks that capture this object, and Detach empties them again.
class RealConnectionServices final : public ConnectionServices {
public:
    // Settings go through the connection setup from the moment this object is built. Detach leaves
    // that backend in place, so it does not depend on a frame.
    RealConnectionServices() {
        settings::Backend backend;
        backend.get = [](const char* key, const std::string& def) { return setup::ReadSetting(key, def); };
        backend.set = [](const char* key, const std::string& value) { return setup::WriteSetting(key, value); };
        backend.getPassword = [](const char* key, const std::string& def) { return setup::ReadPassword(key, def); };
        backend.setPassword = [](const char* key, const std::string& value) {
            return setup::WritePassword(key, value);
        };
        settings::SetBackend(std::move(backend));
    }

    void Attach(QWidget* frame, std::function<void(const std::uint8_t*, int)> modemBytes) override {
        m_frame = frame;
        setup::SetMessageParent(frame);
        LinkFrameHooks hooks;
        hooks.postCommand = [this](std::uint16_t command) { PostCommand(m_frame.data(), command); };
        hooks.showError = [this](const std::string& caption, const std::string& text) {
            ShowMessage(m_frame.data(), QString::fromLatin1(text.c_str()), QString::fromLatin1(caption.c_str()),
                        MsgIcon::Error);
        };
        // Qt stacks override cursors, so each call with true needs exactly one later call with
        // false.
        hooks.busyCursor = [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        hooks.wait = [](std::uint32_t delay_ms) {
            // The override is looked up at each wait, not when hooking, so a test may set or clear
            // it after Attach.
            if (WaitOverride()) {
                WaitOverride()(delay_ms);
                return;
            }
            WaitTurningTheLoop(delay_ms);
        };
        SetLinkFrameHooks(std::move(hooks));
        SetLinkReceiver(1, [modemBytes](const std::uint8_t* data, int length) {
            modemBytes(data, length);
            return 0;
        });
        SetLinkReceiver(2, [](const std::uint8_t* data, int length) {
            return static_cast<int>(NETWORKPARSE(reinterpret_cast<const char*>(data), static_cast<std::int16_t>(length)));
        });
        // Without modem lines the far end's hang-up shows only as the modem's "NO CARRIER" line.
        const LinkReceiver parser = [this](const std::uint8_t* data, int length) {
            WatchCarrierLine(data, length);
            // Lives to the end of the lambda, so it covers the whole ParserFeed call but not the
            // carrier watch before it.
            HostCause cause;
            ParserFeed(data, length);
            return 0;
        };
        SetLinkReceiver(3, parser);
        SetLinkReceiver(4, parser);
        // File data is not the modem's talk: a file holding the words must not end the call. A line
        // dropped during a transfer ends it through the receiver's time-outs.
        SetLinkReceiver(5, [](const std::uint8_t* data, int length) {
            // With no download handler set, the bytes are dropped and the link gets 0.
            return Shell().downloadBytes ? Shell().downloadBytes(data, length) : 0;
        });
        m_notifier = new LinkNotifier(frame);
    }

    void Detach() override {
        // The pointer is a QPointer: if the notifier has already been destroyed it reads null, and
        // the delete does nothing.
        delete m_notifier.data();
        // The range must match the phases Attach hooks, or a receiver would outlive the detach.
        for (int phase = 1; phase <= 5; ++phase) SetLinkReceiver(phase, {});
        SetLinkFrameHooks({});
        setup::SetMessageParent(nullptr);
        m_frame = nullptr;
    }

    std::int16_t Phase() const override { return ConnectPhase(); }
    void SetPhase(std::int16_t phase) override { SetConnectPhase(phase); }

    bool OpenLink() override {
        // The zlvo:: prefix is needed: a bare OpenLink() would find this member and call itself
        // without end. The same holds for the forwarders below that share a name with their link
        // function.
        const bool ok = zlvo::OpenLink();
        // The watch on the modem's text is armed only for an open port without modem lines. A
        // carrier reading of -1 gives true, 0 or 1 gives false, and after a failed open the line
        // is not read at all.
        m_carrierWatch.Reset(ok && LinkCarrierLine() < 0);
        return ok;
    }
    void CloseLink() override { zlvo::CloseLink(); }
    bool WriteLink(const void* data, std::size_t length) override { return zlvo::WriteLink(data, length); }
    bool WritePaced(const void* data, std::size_t length) override { return zlvo::WritePaced(data, length); }
    void HangUpModem() override { zlvo::HangUpModem(); }
    void WaitOneSecond() override { zlvo::WaitOneSecond(); }
    void FlushQueues() override { FlushLinkQueues(); }
    int CarrierLine() override { return LinkCarrierLine(); }
    bool Waiting() const override { return LinkWaiting(); }
    std::string LinkOpenProblem() override {
        const std::string name = LinkPortName();
        const std::string target = zlv::comm::ResolvePortName(name);
        // A port named COM1 without a mapping gives "COM1 (not mapped): " followed by the link's
        // reason.
        return name + " (" + (target.empty() ? std::string("not mapped") : target) + "): " + LinkOpenError();
    }

    void InitScript() override {
        INITNETWORKSCRIPT();
        SETNETWORKFUNCTION(NETWORK_CB_BEEP, reinterpret_cast<NetworkProc>(&routing::BEEPSPEAKER));
        SETNETWORKFUNCTION(NETWORK_CB_STATUS, reinterpret_cast<NetworkProc>(&routing::SHOWSTATUSMESSAGE));
        SETNETWORKFUNCTION(NETWORK_CB_SEND, reinterpret_cast<NetworkProc>(&routing::SENDSTRING));
        SETNETWORKFUNCTION(NETWORK_CB_CONNECTED, reinterpret_cast<NetworkProc>(&routing::MADECONNECTION));
        SETNETWORKFUNCTION(NETWORK_CB_ERROR, reinterpret_cast<NetworkProc>(&routing::NETWORKERROR));
    }
    void SetNetworkAccount(const std::string& id, const std::string& password) override {
        // Noted before the script library receives the password, so it is already known when a
        // script can first send it.
        NoteSecret(password);
        SETNETWORKPASSWORD(password.c_str());
        SETNETWORKID(id.c_str());
    }
    void StartScriptFile(const std::string& fileName) override { STARTSCRIPTFILE(fileName.c_str()); }
    void ScriptTick() override {
        // A tick that is refused here is dropped, not saved up for later.
        if (PassScriptTick()) ONESECONDCLICK();
    }
    void CloseScript() override { CLOSENETWORKSCRIPT(); }

    void InitParser() override {
        ParserInit();
        m_bParserOpen = true;
    }
    int SendData(std::uint16_t type, std::int16_t value, const char* text) override {
        // Before InitParser and after CloseParser the library is not entered, and callers get 0. A
        // refused watchdog tick also returns 0, so the two cases look alike; types other than 1039
        // skip that gate.
        if (!m_bParserOpen) return 0;
        if (type != kParserTick) return ParserSendData(type, value, text);
        if (!PassParserTick()) return 0;
        HostCause cause; // what the reply watchdog does is the client's own
        return ParserSendData(type, value, text);
    }
    void CloseParser() override {
        if (!m_bParserOpen) return;
        // Cleared before the library closes, so a SendData or CloseParser arriving during the
        // close returns at once. A second close is harmless for the same reason.
        m_bParserOpen = false;
        ParserClose();
    }

    // Copies field by field, overwriting every default of DialTimeSettings. A setting added to
    // either struct needs its own line here, or the dialler keeps the default.
    DialTimeSettings ReadDialSettings() override {
        const setup::DialSettings s = setup::ReadDialSettings();
        DialTimeSettings d;
        d.modemInit = s.modemInit;
        d.dialPrefix = s.dialPrefix;
        d.phoneNumber = s.phoneNumber;
        d.networkId = s.networkId;
        d.networkPassword = s.networkPassword;
        d.networkScript = s.networkScript;
        d.scriptName = s.scriptName;
        d.problem = s.problem;
        return d;
    }
    int RunSetupDirectory(QWidget* parent) override { return setup::OpenDirectory(parent); }
    void SyncScreenNameBack() override { setup::SyncScreenNameBack(); }
    std::string PasswordStoreStatus() override { return setup::PasswordStoreStatus(); }
    bool NeedsFirstRun() override { return setup::NeedsFirstRun(); }
    bool RunFirstRun(QWidget* parent) override { return setup::RunFirstRun(parent); }

private:
    void WatchCarrierLine(const std::uint8_t* data, int length) {
        // The loss is reported as a command to the frame, the same route the link's own hook uses.
        if (m_carrierWatch.Feed(data, length)) PostCommand(m_frame.data(), kCmdLostConnection);
    }

    // Becomes null by itself when the frame is destroyed, so the hooks never hold a dangling
    // window.
    QPointer<QWidget> m_frame;
    conn::CarrierLineWatch m_carrierWatch;
    QPointer<LinkNotifier> m_notifier;
    bool m_bParserOpen = false;
};

} // namespace

// A wait of the link that keeps the window alive: the event loop turns (painting, timers) while
// user input is held back until the wait ends, so nothing the user does can start in the middle of
// a hang-up or a paced write; the link holds its receive notification meanwhile.
void WaitTurningTheLoop(std::uint32_t delay_ms) {
    QEventLoop loop;
    // The timer must be started before exec, which returns only after quit. With the loop as its
    // context, the timer cannot fire into a loop that is gone.
    QTimer::singleShot(static_cast<int>(delay_ms), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void SetServiceWaitForTesting(std::function<void(std::uint32_t)> wait) { WaitOverride() = std::move(wait); }

// One instance serves the whole program. The first call builds it and thereby installs the
// settings backend.
ConnectionServices& RealServices() {
    static RealConnectionServices services;
    return services;
}

} // namespace zlvo
