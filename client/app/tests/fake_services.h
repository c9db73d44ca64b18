// Scripted connection services for the frame's tests: every call is logged, the modem's answers are
// fed by the test.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/services.h"

namespace zlvo::test {

class FakeServices final : public ConnectionServices {
public:
    void Attach(QWidget* frame, std::function<void(const std::uint8_t*, int)> modemBytes) override;
    void Detach() override;
    std::int16_t Phase() const override { return m_nPhase; }
    void SetPhase(std::int16_t phase) override { m_nPhase = phase; }
    bool OpenLink() override;
    void CloseLink() override { Log("CloseLink"); }
    bool WriteLink(const void* data, std::size_t length) override;
    bool WritePaced(const void* data, std::size_t length) override;
    void HangUpModem() override { Log("HangUpModem"); }
    void WaitOneSecond() override { Log("Wait"); }
    void FlushQueues() override { Log("Flush"); }
    int CarrierLine() override { return carrierLine; }
    void InitScript() override { Log("InitScript"); }
    void SetNetworkAccount(const std::string& id, const std::string& password) override;
    void StartScriptFile(const std::string& fileName) override { Log("StartScript " + fileName); }
    void ScriptTick() override { Log("ScriptTick"); }
    void CloseScript() override { Log("CloseScript"); }
    void InitParser() override { Log("InitParser"); }
    int SendData(std::uint16_t type, std::int16_t value, const char* text) override;
    void CloseParser() override { Log("CloseParser"); }
    DialTimeSettings ReadDialSettings() override { return dial; }
    int RunSetupDirectory(QWidget*) override {
        Log("SetupDirectory");
        return setupResult;
    }
    void SyncScreenNameBack() override { ++syncs; }

    // Feeds modem answer bytes as the link would in phase 1.
    void ModemSays(const std::string& bytes);
    // The log since the last Take, and cleared.
    std::vector<std::string> Take();
    bool Logged(const std::string& entry) const;

    DialTimeSettings dial;
    bool openSucceeds = true;
    int carrierLine = -1; // -1: the port has no modem lines
    int setupResult = 0;
    int syncs = 0;
    bool logTicks = false; // log the parser's 1039 tick requests too

private:
    void Log(const std::string& entry) { m_log.push_back(entry); }
    std::int16_t m_nPhase = 0;
    std::function<void(const std::uint8_t*, int)> m_modem;
    std::vector<std::string> m_log;
};

} // namespace zlvo::test
