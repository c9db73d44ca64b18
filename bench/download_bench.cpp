// File download over a serial line: the demo host's files area on loopback, the client's receiver
// on the other end, and between them a model of the line that lets host bytes arrive no faster than
// the line's byte rate (bits / 10) and optionally holds every client reply for a round trip.
// Counter "ratio": file bytes per second over the line's byte rate (the block overhead bounds it at
// 1018 / 1022 = 0.996). Arguments: line speed in bit/s, added round trip in ms, file offered.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>

#include "listings/download_receiver.h"
#include "zlvhost/files.h"
#include "loopback_host.h"
#include "zlvhost/host.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace dl = zlvo::download;

struct Line {
    int fd = -1;
    std::string got;

    bool Send(const std::string& bytes) const { return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()); }
    // Reads until the received bytes end with `tail` (the page is complete); false after 30 s.
    bool WaitFor(const std::string& tail) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            if (got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0) return true;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[8192];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) return false;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return false;
    }
};

// The host with the member who downloads.
struct Fixture : LoopbackHost {
    Fixture() { host.AccountStore().CreateMember("bench", "pw"); }
};

// Dials, signs on, opens the files area and file `row` (1-based), and presses Receive: the line is
// left where the host waits for the first NAK. Returns the block count, 0 on failure.
int ReachTransfer(Line& line, int port, int row) {
    line.fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(line.fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return 0;
    const int one = 1;
    ::setsockopt(line.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::pair<std::string, std::string> steps[] = {
        {"ATE0DT5550100\r", "Screen name: \x11"},
        {"bench\x1b!4\r", "Password: "},
        {"pw\x1b!4\r", "sign off"},
        {"files\x1b!4\r", "INDEX: search"},
        {std::to_string(row) + "\x1b!4\r", "END_RECORD#"},
        {"*\x1b#4\r", "\x1fXA"}, // the block-count line ends with a cursor move to row 24
    };
    for (const auto& [request, tail] : steps) {
        line.got.clear();
        if (!line.Send(request) || !line.WaitFor(tail)) return 0;
    }
    const auto at = line.got.rfind("\x1f@A*\x1b");
    return at == std::string::npos ? 0 : std::atoi(line.got.c_str() + at + 5);
}

// One transfer through the line model. Returns the seconds from the first NAK to the end, or -1.
double Transfer(Line& line, int bps, int rtt_ms) {
    const auto byteTime = std::chrono::nanoseconds(10'000'000'000LL / bps);
    const auto rtt = std::chrono::milliseconds(rtt_ms);
    std::deque<std::pair<Clock::time_point, std::uint8_t>> arriving; // host bytes on the line
    std::deque<std::pair<Clock::time_point, std::string>> replies;   // client bytes on their way
    Clock::time_point lineFree = Clock::now();
    dl::Actions out;
    const Clock::time_point start = Clock::now();
    dl::ReceiverState s = dl::Start(0, 9600, out);
    bool over = false, finished = false;
    auto apply = [&](dl::Actions& actions) {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const dl::Action a = actions[i];
            if (a.kind == dl::Action::Kind::Send) replies.emplace_back(Clock::now() + rtt, a.bytes);
            else if (a.kind == dl::Action::Kind::WriteBlock) dl::OnBlockWritten(s, true, actions);
            else if (a.kind == dl::Action::Kind::End) {
                over = true;
                finished = a.reason == dl::EndReason::Finished;
            }
        }
    };
    apply(out);
    const auto deadline = start + std::chrono::minutes(5);
    while (!over && Clock::now() < deadline) {
        // Replies whose time has come go to the host.
        while (!replies.empty() && replies.front().first <= Clock::now()) {
            if (!line.Send(replies.front().second)) return -1;
            replies.pop_front();
        }
        // Host bytes whose time on the line is over reach the receiver.
        while (!arriving.empty() && arriving.front().first <= Clock::now() && !over) {
            out.clear();
            dl::OnByte(s, arriving.front().second, out);
            arriving.pop_front();
            apply(out);
        }
        Clock::time_point next = deadline;
        if (!replies.empty()) next = std::min(next, replies.front().first);
        if (!arriving.empty()) next = std::min(next, arriving.front().first);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        pollfd p{line.fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::clamp<long long>(wait, 0, 100))) > 0) {
            char buf[8192];
            const ssize_t n = ::read(line.fd, buf, sizeof buf);
            if (n <= 0) return -1;
            const Clock::time_point now = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                lineFree = std::max(lineFree, now) + byteTime;
                arriving.emplace_back(lineFree, static_cast<std::uint8_t>(buf[i]));
            }
        }
    }
    // The end of transmission is ACKed as the dialog does.
    while (!replies.empty()) {
        std::this_thread::sleep_until(replies.front().first);
        line.Send(replies.front().second);
        replies.pop_front();
    }
    return finished ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

void BM_Download(benchmark::State& state) {
    const int bps = static_cast<int>(state.range(0));
    const int rtt_ms = static_cast<int>(state.range(1));
    const int row = static_cast<int>(state.range(2));
    Fixture fx;
    double seconds = 0, fileBytes = 0;
    int runs = 0;
    for (auto _ : state) {
        Line line;
        const int blocks = ReachTransfer(line, fx.port.load(), row);
        if (blocks <= 0) {
            state.SkipWithError("the transfer did not start");
            break;
        }
        const double t = Transfer(line, bps, rtt_ms);
        ::close(line.fd);
        if (t <= 0) {
            state.SkipWithError("the transfer failed");
            break;
        }
        state.SetIterationTime(t);
        seconds += t;
        fileBytes += blocks * static_cast<double>(dl::kBlockBytes);
        ++runs;
    }
    if (runs == 0) return;
    state.counters["bps"] = bps;
    state.counters["rtt_ms"] = rtt_ms;
    state.counters["file_bytes"] = fileBytes / runs;
    state.counters["ratio"] = fileBytes / seconds / (bps / 10.0);
}

// Files: row 6 is the sunset photo on its own (20 blocks), row 1 its zip (5 blocks).
BENCHMARK(BM_Download)
    ->Args({2400, 0, 1})
    ->Args({9600, 0, 6})
    ->Args({19200, 0, 6})
    ->Args({2400, 50, 1})
    ->Args({9600, 50, 6})
    ->Args({19200, 50, 6})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
