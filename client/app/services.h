// What the frame window's connection needs from the serial link, the login-script library, the
// page-stream parser and the connection setup, behind one interface (real or scripted for tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace zlvo {

// The settings the dialler reads at dial time (with the dialler's defaults).
struct DialTimeSettings {
    std::string modemInit = "ATZV1E1&C1&D2";
    std::string dialPrefix = "ATDT";
    std::string phoneNumber = "0";
    std::string networkId = "0";
    std::string networkPassword = "0";
    int networkScript = 0;
    std::string scriptName = "MSC";
    std::string problem; // non-empty: do not dial, show this
};

class ConnectionServices {
public:
    virtual ~ConnectionServices() = default;

    // Called once the frame exists: hook the link's frame requests, receive notification and
    // receivers. `modemBytes` gets the bytes of phase 1.
    virtual void Attach(QWidget* frame, std::function<void(const std::uint8_t*, int)> modemBytes) = 0;
    virtual void Detach() = 0;

    // The shared connection phase (nConnectPhase).
    virtual std::int16_t Phase() const = 0;
    virtual void SetPhase(std::int16_t phase) = 0;

    // Serial link.
    virtual bool OpenLink() = 0;
    virtual void CloseLink() = 0;
    virtual bool WriteLink(const void* data, std::size_t length) = 0;
    virtual bool WritePaced(const void* data, std::size_t length) = 0;
    virtual void HangUpModem() = 0;
    virtual void WaitOneSecond() = 0;
    virtual void FlushQueues() = 0;
    // Why the last OpenLink failed: the port, what it is mapped to and the system's reason.
    virtual std::string LinkOpenProblem() { return {}; }
    // The port's carrier: -1 without modem lines, else 1 up, 0 down.
    virtual int CarrierLine() { return -1; }
    // True while one of the link's waits turns the event loop.
    virtual bool Waiting() const { return false; }

    // Login-script library.
    virtual void InitScript() = 0;          // INITNETWORKSCRIPT and the five callbacks
    virtual void SetNetworkAccount(const std::string& id, const std::string& password) = 0;
    virtual void StartScriptFile(const std::string& fileName) = 0;
    virtual void ScriptTick() = 0;          // ONESECONDCLICK
    virtual void CloseScript() = 0;         // CLOSENETWORKSCRIPT

    // Page-stream parser.
    virtual void InitParser() = 0;          // INITVIDPARSE and the six callbacks, in order
    virtual int SendData(std::uint16_t type, std::int16_t value, const char* text) = 0;
    virtual void CloseParser() = 0;         // CLOSEVIDPARSE

    // Connection setup.
    virtual DialTimeSettings ReadDialSettings() = 0;
    virtual int RunSetupDirectory(QWidget* parent) = 0; // 1 when it ended with Logon to Service
    virtual void SyncScreenNameBack() = 0;
    // Where passwords are kept, in words, for the About box.
    virtual std::string PasswordStoreStatus() { return {}; }
    // The first run (no connection setup ever made): make the demo location through one dialog.
    virtual bool NeedsFirstRun() { return false; }
    virtual bool RunFirstRun(QWidget* parent) {
        (void)parent;
        return false;
    }
};

// The real libraries: the serial link, `network`, `vidparse` and the connection setup.
ConnectionServices& RealServices();
// Replaces the link's waits (the second after the modem set-up, the hang-up pauses, the script
// pacing) for tests; an empty function restores them. The real waits keep the event loop turning
// (painting and timers; user input waits until they end).
void SetServiceWaitForTesting(std::function<void(std::uint32_t delay_ms)> wait);
// The real wait: the event loop turns for `delay_ms` without user input.
void WaitTurningTheLoop(std::uint32_t delay_ms);

} // namespace zlvo
