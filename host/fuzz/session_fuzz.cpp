// Fuzz target: arbitrary client bytes through one caller's modem, carrier login and service session.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zlvhost/host.h"

namespace {

zlvhost::Host& FuzzHost() {
    static zlvhost::Host* host = [] {
        char dir[] = "/tmp/zlvhost-fuzz-XXXXXX";
        auto* h = new zlvhost::Host;
        zlvhost::HostOptions o;
        o.dataDir = mkdtemp(dir) ? dir : "/tmp";
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        std::string error;
        if (!h->Open(o, error)) std::abort();
        h->AccountStore().CreateMember("fz", "pw");
        h->AccountStore().SetCarrierAccount("zelvonet", "1", "2");
        return h;
    }();
    return *host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zlvhost::Host& host = FuzzHost();
    zlvhost::Connection conn(host);
    std::uint32_t now = 0;
    // The first byte picks where the bytes start: the modem, a direct call, a signed-on session or a
    // scripted call's carrier login.
    std::string prefix;
    const std::uint8_t mode = size > 0 ? data[0] % 4 : 0;
    if (mode >= 1) prefix = mode == 3 ? "ATDT2125550150\r" : "ATDT2125550100\r";
    if (mode == 2) prefix += "fz\x1b!4\rpw\x1b!4\r";
    if (size > 0) {
        ++data;
        --size;
    }
    conn.Feed(prefix, now);
    conn.Tick(now);
    // Feed in pieces whose sizes and pauses come from the data itself.
    std::size_t i = 0;
    while (i < size) {
        const std::size_t n = 1 + data[i] % 64;
        const std::size_t take = n < size - i ? n : size - i;
        now += static_cast<std::uint32_t>(data[i]) * 10;
        auto out = conn.Feed(std::string(reinterpret_cast<const char*>(data + i), take), now);
        if (out.close) break;
        conn.Tick(now + 1100);
        i += take;
    }
    return 0;
}
