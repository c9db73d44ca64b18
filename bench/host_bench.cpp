// Demo host under load: signed-on sessions on loopback browsing the service; time from request to
// complete page (median and 99th percentile) as counters. And the line pacing: the rate measured
// against the stated one, beside a baseline that restarts its clock at every write and waits whole
// milliseconds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "zlv/ticks.h"

#include "loopback_host.h"
#include "zlvhost/host.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
    std::string request;
    std::vector<std::string> tails; // the page is complete when the received bytes end with one
};

std::vector<Step> BrowseCycle() {
    const zlvhost::Date today = zlvhost::DateFromDays(zlvhost::TodayLocal());
    const std::string day = std::to_string(today.day);
    const std::string prompt = "\x1bS\x1fHN\x11";
    return {
        {"zlv_lst0\x1b!4\r", {prompt}},
        {"\x1b(4\r\x1b(4\r\x1b(4\r" + day + "\x1b(4\r\x1b(4\r\x1b!4\r", {"SEND: read", "INDEX: search"}},
        {"\x1b(4\r", {"SEND: read", "INDEX: search"}},
        {"1\x1b!4\r", {"GUIDE: back"}},
        {"\x1b(4\r", {"END_RECORD#"}},
        {"*\x1b&4\r", {"sign off"}},
        {"horo1\x1b!4\r", {prompt}},
        {"*\x1b&4\r", {"sign off"}},
    };
}

struct Caller {
    int fd = -1;
    std::string got;
    std::vector<std::string> tails;
    bool done = true;
    Clock::time_point sent;
};

bool EndsWithAny(const std::string& s, const std::vector<std::string>& tails) {
    for (const auto& t : tails)
        if (s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0) return true;
    return false;
}

// Waits until every caller's bytes end with one of its tails; records each caller's time from its
// request to its complete page.
bool WaitAll(std::vector<Caller>& callers, Clock::time_point start, std::vector<double>& latencies_ms) {
    std::vector<pollfd> fds;
    const auto deadline = start + std::chrono::seconds(30);
    for (;;) {
        fds.clear();
        for (auto& c : callers)
            if (!c.done) fds.push_back({c.fd, POLLIN, 0});
        if (fds.empty()) return true;
        if (Clock::now() > deadline) return false;
        if (::poll(fds.data(), fds.size(), 100) <= 0) continue;
        for (auto& p : fds) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            for (auto& c : callers) {
                if (c.fd != p.fd) continue;
                char buf[8192];
                const ssize_t n = ::read(c.fd, buf, sizeof buf);
                if (n <= 0) return false;
                c.got.append(buf, static_cast<std::size_t>(n));
                if (EndsWithAny(c.got, c.tails)) {
                    c.done = true;
                    latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - c.sent).count());
                }
            }
        }
    }
}

void Send(Caller& c, const std::string& bytes, std::vector<std::string> tails) {
    c.got.clear();
    c.tails = std::move(tails);
    c.done = false;
    c.sent = Clock::now();
    (void)!::write(c.fd, bytes.data(), bytes.size());
}

// The host without the bounds on callers: every bench caller comes from one address.
struct Fixture : LoopbackHost {
    Fixture()
        : LoopbackHost([](zlvhost::HostOptions& o) {
              o.maxSessions = 100000;
              o.maxUnsignedCallers = 100000;
              o.maxUnsignedPerAddress = 100000;
          }) {}
};

// The pages of a session as the pacer gets them: writes of several sizes, back to back.
constexpr std::size_t kPageSizes[] = {37, 412, 120, 1500, 64, 800, 9, 260};

// The baseline: a clock per write, waits cut to whole milliseconds.
bool BaselineWrite(int fd, std::string_view bytes, unsigned bps) {
    const std::size_t chunk = std::max<std::size_t>(1, bps / 10 / 50);
    std::uint32_t next = zlv::TickCount();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t n = std::min(chunk, bytes.size() - pos);
        if (::send(fd, bytes.data() + pos, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) return false;
        pos += n;
        if (pos < bytes.size()) {
            next += static_cast<std::uint32_t>(n * 10 * 1000 / bps);
            const std::uint32_t now = zlv::TickCount();
            if (!zlv::TickReached(now, next)) zlv::WaitMs(next - now);
        }
    }
    return true;
}

// Writes about `seconds` of line time at `bps` through a socket pair; counters: the measured rate
// over the stated one, and the error in percent. The last piece leaves without a wait after it, so
// the characters that count are all but that piece.
void PacingRun(benchmark::State& state, bool baseline) {
    const unsigned bps = static_cast<unsigned>(state.range(0));
    const double seconds = 4.0;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        char buf[4096];
        while (!stop) {
            pollfd p{fds[1], POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && ::read(fds[1], buf, sizeof buf) <= 0) break;
        }
    });
    double ratio = 0;
    for (auto _ : state) {
        zlvhost::LinePacer pacer(bps);
        const std::size_t total = static_cast<std::size_t>(seconds * bps / 10);
        std::size_t sent = 0, last = 0, page = 0;
        const auto start = Clock::now();
        while (sent < total) {
            const std::string bytes(std::min(kPageSizes[page++ % std::size(kPageSizes)], total - sent), 'x');
            if (!(baseline ? BaselineWrite(fds[0], bytes, bps) : pacer.Write(fds[0], bytes))) break;
            sent += bytes.size();
            const std::size_t piece = std::max<std::size_t>(1, bps / 10 / 50);
            last = bytes.size() % piece == 0 ? piece : bytes.size() % piece;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        ratio = static_cast<double>(sent - last) * 10.0 / elapsed / bps;
    }
    stop = true;
    reader.join();
    ::close(fds[0]);
    ::close(fds[1]);
    state.counters["rate_ratio"] = ratio;
    state.counters["error_pct"] = (ratio - 1.0) * 100.0;
}

void BM_LinePacing(benchmark::State& state) { PacingRun(state, false); }
void BM_LinePacingBaseline(benchmark::State& state) { PacingRun(state, true); }

BENCHMARK(BM_LinePacing)->Arg(2400)->Arg(9600)->Arg(19200)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LinePacingBaseline)->Arg(2400)->Arg(9600)->Arg(19200)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HostBrowsing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fixture fx;
    std::vector<Caller> callers(static_cast<std::size_t>(n));
    std::vector<double> ignored;
    // Dial and sign on every caller.
    for (int i = 0; i < n; ++i) {
        const std::string name = "b" + std::to_string(i);
        fx.host.AccountStore().CreateMember(name, "pw");
        Caller& c = callers[static_cast<std::size_t>(i)];
        c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<std::uint16_t>(fx.port.load()));
        ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        if (::connect(c.fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            state.SkipWithError("connect failed");
            return;
        }
        const int one = 1;
        ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    const std::pair<std::string, std::vector<std::string>> signOn[] = {
        {"ATE0DT5550100\r", {"Screen name: \x11"}}, {"", {"Password: "}}, {"pw\x1b!4\r", {"sign off"}}};
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < n; ++i)
            Send(callers[static_cast<std::size_t>(i)], s == 1 ? "b" + std::to_string(i) + "\x1b!4\r" : signOn[s].first, signOn[s].second);
        if (!WaitAll(callers, Clock::now(), ignored)) {
            state.SkipWithError("sign-on failed");
            return;
        }
    }
    const auto cycle = BrowseCycle();
    std::vector<double> latencies;
    std::size_t step = 0;
    for (auto _ : state) {
        const Step& st = cycle[step++ % cycle.size()];
        for (auto& c : callers) Send(c, st.request, st.tails);
        if (!WaitAll(callers, Clock::now(), latencies)) {
            state.SkipWithError("a page did not complete");
            break;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    auto pct = [&](double p) { return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * static_cast<double>(latencies.size())))]; };
    state.counters["sessions"] = static_cast<double>(fx.host.Online().Count());
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
    state.SetItemsProcessed(static_cast<std::int64_t>(latencies.size()));
    for (auto& c : callers) ::close(c.fd);
}

BENCHMARK(BM_HostBrowsing)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1000)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(64);

} // namespace
