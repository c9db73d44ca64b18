// Scripted connection services for the frame's tests.
#include "fake_services.h"

#include <algorithm>

namespace zlvo::test {

// Turns each logged call into one readable string, in call order, so a test can compare a whole
// exchange as a list; bytes go the other way when a test passes them to the callback held between
// Attach and Detach.
void FakeServices::Attach(QWidget*, std::function<void(const std::uint8_t*, int)> modemBytes) {
    m_modem = std::move(modemBytes);
}
void FakeServices::Detach() { m_modem = nullptr; }

bool FakeServices::OpenLink() {
    Log(openSucceeds ? "OpenLink" : "OpenLink failed");
    return openSucceeds;
}

bool FakeServices::WriteLink(const void* data, std::size_t length) {
    Log("Write " + std::string(static_cast<const char*>(data), length));
    return true;
}

bool FakeServices::WritePaced(const void* data, std::size_t length) {
    Log("Paced " + std::string(static_cast<const char*>(data), length));
    return true;
}

void FakeServices::SetNetworkAccount(const std::string& id, const std::string& password) {
    Log("Account " + id + " " + password);
}

int FakeServices::SendData(std::uint16_t type, std::int16_t value, const char* text) {
    // Tick requests would crowd out the entries a test compares, so they are dropped unless
    // logTicks is set.
    if (type == 1039 && !logTicks) return 0;
    Log("Send " + std::to_string(type) + " " + std::to_string(value) + " " + (text ? text : "(null)"));
    return 0;
}

void FakeServices::ModemSays(const std::string& bytes) {
    // Bytes fed before Attach or after Detach are dropped.
    if (m_modem) m_modem(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::vector<std::string> FakeServices::Take() {
    std::vector<std::string> log;
    // The swap empties m_log, so the next Take holds only later calls.
    log.swap(m_log);
    return log;
}

bool FakeServices::Logged(const std::string& entry) const {
    return std::find(m_log.begin(), m_log.end(), entry) != m_log.end();
}

} // namespace zlvo::test
