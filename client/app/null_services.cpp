// Connection services for a build without the serial link and the libraries: no port opens, so
// every call ends at "Can't Open Com Port".
#include "app/services.h"

#include "ui/settings.h"

namespace zlvo {

namespace {
// Answers the whole interface without a device: opening and writing report failure, library
// requests return zero or do nothing, and the phase is the only state kept. Callers run their
// usual sequence and meet the failure at OpenLink. The interface's own default bodies stay in
// force, so CarrierLine reads -1.
class NullConnectionServices final : public ConnectionServices {
public:
    void Attach(QWidget*, std::function<void(const std::uint8_t*, int)>) override {}
    void Detach() override {}
    std::int16_t Phase() const override { return m_nPhase; }
    void SetPhase(std::int16_t phase) override { m_nPhase = phase; }
    bool OpenLink() override { return false; }
    void CloseLink() override {}
    bool WriteLink(const void*, std::size_t) override { return false; }
    bool WritePaced(const void*, std::size_t) override { return false; }
    void HangUpModem() override {}
    void WaitOneSecond() override {}
    void FlushQueues() override {}
    void InitScript() override {}
    void SetNetworkAccount(const std::string&, const std::string&) override {}
    void StartScriptFile(const std::string&) override {}
    void ScriptTick() override {}
    void CloseScript() override {}
    void InitParser() override {}
    int SendData(std::uint16_t, std::int16_t, const char*) override { return 0; }
    void CloseParser() override {}
    // Empty braces still apply the struct's member defaults, and `problem` stays empty, so the
    // settings themselves do not forbid dialling.
    DialTimeSettings ReadDialSettings() override { return {}; }
    int RunSetupDirectory(QWidget*) override { return 0; }
    void SyncScreenNameBack() override {}

private:
    std::int16_t m_nPhase = 0;
};
} // namespace

// WaitOneSecond returns at once here, so there is no wait to replace.
void SetServiceWaitForTesting(std::function<void(std::uint32_t)>) {}

ConnectionServices& RealServices() {
    static NullConnectionServices services;
    return services;
}

} // namespace zlvo
