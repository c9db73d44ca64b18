// The demo host's benchmark table against a trivial epoll server measured in the same run: at each
// number of signed-on sessions the request-to-page latency (p50, p99) with every session asking
// for one page a second, the resident memory per live session, the CPU per page and what that
// makes of sessions per core, the CPU of the quiet sessions; then the resident memory before and
// after 100,000 finished calls.
// Both servers run as processes of their own (the host is `zlvhost` beside this program; the
// trivial one is this program with --trivial-server) and are measured from /proc.
//
//   bench_host_table [--sessions 100,1000,10000] [--seconds 10] [--calls 100000] [--loops N]
//
// --loops N is handed to the host (its number of caller loops; default: its own choice).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zlvhost/store.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPassword = "pw1234";
// The page every load request asks for: the index, ending with its "sign off" line.
constexpr const char* kRequest = "*\x1b&4\r";
constexpr const char* kPageTail = "sign off";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// --- The trivial server ---------------------------------------------------------------------------

// One epoll loop over non-blocking sockets: every carriage return received is answered with the
// same page of `pageBytes` bytes. What it costs is the floor any server on this machine pays.
int RunTrivialServer(int port, std::size_t pageBytes) {
    std::string page(pageBytes > 8 ? pageBytes - 8 : 0, 'x');
    page += kPageTail;
    const int ls = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::bind(ls, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(ls, 512) != 0) {
        std::perror("trivial server");
        return 1;
    }
    const int ep = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = ls;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, ls, &ev);
    std::vector<epoll_event> events(256);
    char buf[4096];
    for (;;) {
        const int n = ::epoll_wait(ep, events.data(), static_cast<int>(events.size()), -1);
        for (int i = 0; i < n; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == ls) {
                for (int c; (c = ::accept4(ls, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    epoll_event cev{};
                    cev.events = EPOLLIN | EPOLLRDHUP;
                    cev.data.fd = c;
                    ::epoll_ctl(ep, EPOLL_CTL_ADD, c, &cev);
                }
                continue;
            }
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got <= 0) {
                ::close(fd);
                continue;
            }
            for (ssize_t k = 0; k < got; ++k)
                if (buf[k] == '\r') (void)!::send(fd, page.data(), page.size(), MSG_NOSIGNAL);
        }
    }
}

// --- Processes under measure ------------------------------------------------------------------------

struct Server {
    pid_t pid = -1;
    int port = 0;
};

int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(s);
    return ntohs(sa.sin_port);
}

int Connect(int port, bool blocking) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A reset at close leaves no TIME_WAIT behind: 100,000 calls would use up the local ports.
    const linger lg{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Server Start(const std::vector<std::string>& args, int port) {
    Server s;
    s.port = port;
    s.pid = ::fork();
    if (s.pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    for (int i = 0; i < 500; ++i) {
        const int fd = Connect(port, true);
        if (fd >= 0) {
            ::close(fd);
            return s;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "bench_host_table: %s did not start\n", args[0].c_str());
    std::exit(1);
}

void Stop(Server& s) {
    if (s.pid <= 0) return;
    ::kill(s.pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (::waitpid(s.pid, nullptr, WNOHANG) == s.pid) {
            s.pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(s.pid, SIGKILL);
    ::waitpid(s.pid, nullptr, 0);
    s.pid = -1;
}

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// CPU the process's running threads have used, in seconds: the sum of their scheduler times (in
// nanoseconds, where the process's clock-tick count would round a short run away).
double CpuSeconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += static_cast<double>(ns) / 1e9;
    }
    return total;
}

// --- The callers ------------------------------------------------------------------------------------

struct Caller {
    int fd = -1;
    std::string tail;  // the last bytes received
    std::string want;  // the page is complete when the bytes end with it
    bool waiting = false;
    Clock::time_point sent;
    int step = 0;      // sign-on progress
};

bool Ends(const std::string& s, const std::string& t) {
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

class Callers {
public:
    Callers() : m_ep(::epoll_create1(EPOLL_CLOEXEC)) {}
    ~Callers() {
        CloseAll();
        ::close(m_ep);
    }
    std::vector<Caller> all;

    bool Add(int port) {
        Caller c;
        c.fd = Connect(port, false);
        if (c.fd < 0) return false;
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.u64 = all.size();
        ::epoll_ctl(m_ep, EPOLL_CTL_ADD, c.fd, &ev);
        all.push_back(std::move(c));
        return true;
    }
    void Send(std::size_t i, const std::string& bytes, const std::string& want) {
        Caller& c = all[i];
        c.tail.clear();
        c.want = want;
        c.waiting = true;
        c.sent = Clock::now();
        if (::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) Drop(i);
    }
    void Expect(std::size_t i, const std::string& want) {
        all[i].tail.clear();
        all[i].want = want;
        all[i].waiting = true;
        all[i].sent = Clock::now();
    }
    // Reads what has arrived within `timeout_ms`; calls done(i) for every page completed.
    template <typename Done>
    void Poll(int timeout_ms, Done done) {
        epoll_event events[512];
        const int n = ::epoll_wait(m_ep, events, 512, timeout_ms);
        char buf[16384];
        for (int k = 0; k < n; ++k) {
            const std::size_t i = events[k].data.u64;
            Caller& c = all[i];
            if (c.fd < 0) continue;
            for (;;) {
                const ssize_t got = ::read(c.fd, buf, sizeof buf);
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    Drop(i);
                    break;
                }
                if (got < 0) break;
                c.tail.append(buf, static_cast<std::size_t>(got));
                if (c.tail.size() > 64) c.tail.erase(0, c.tail.size() - 64);
                if (c.waiting && Ends(c.tail, c.want)) {
                    c.waiting = false;
                    done(i);
                }
            }
        }
    }
    std::size_t Live() const {
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const Caller& c) { return c.fd >= 0; }));
    }
    void Drop(std::size_t i) {
        if (all[i].fd < 0) return;
        ::close(all[i].fd);
        all[i].fd = -1;
        all[i].waiting = false;
    }
    void CloseAll() {
        for (std::size_t i = 0; i < all.size(); ++i) Drop(i);
        all.clear();
    }

private:
    int m_ep;
};

struct Level {
    std::size_t asked = 0, live = 0;
    double p50_ms = 0, p99_ms = 0;
    double rssPerSession_kb = 0;
    double cpuPerPage_us = 0;
    double idleCpu_pct = 0; // of one core, with every session signed on and quiet
    std::size_t pages = 0;
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Brings `n` callers to their first load page: the host's sign on (screen name, password, the
// index), the trivial server's first page. At most `batch` are on their way at once.
void SignOn(Callers& callers, int port, std::size_t n, bool host) {
    const std::size_t batch = 200;
    std::size_t started = 0, finished = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(120 + n / 50);
    auto next = [&](std::size_t i) {
        Caller& c = callers.all[i];
        ++c.step;
        if (!host || c.step == 3) {
            ++finished;
            return;
        }
        if (c.step == 1) callers.Send(i, "b" + std::to_string(i) + "\x1b!4\r", "Password: ");
        else callers.Send(i, std::string(kPassword) + "\x1b!4\r", kPageTail);
    };
    while (finished < n && Clock::now() < deadline) {
        while (started < n && started - finished < batch) {
            if (!callers.Add(port)) {
                ++started;
                ++finished;
                continue;
            }
            const std::size_t i = callers.all.size() - 1;
            if (host) callers.Expect(i, "Screen name: \x11");
            else {
                callers.all[i].step = 2;
                callers.Send(i, kRequest, kPageTail);
            }
            ++started;
        }
        const std::size_t live = callers.Live();
        callers.Poll(50, next);
        // Callers dropped on their way count as finished (the table reports the live ones).
        if (callers.Live() < live) finished += live - callers.Live();
    }
}

using Starter = std::function<Server()>;

Level Measure(const Starter& start, std::size_t n, int seconds, bool host) {
    Level level;
    level.asked = n;
    Server s = start();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long rss0 = RssKb(s.pid);
    Callers callers;
    SignOn(callers, s.port, n, host);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    level.live = callers.Live();
    const long rss1 = RssKb(s.pid);
    // What the sessions cost while nobody asks for anything.
    const double idle0 = CpuSeconds(s.pid);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    level.idleCpu_pct = (CpuSeconds(s.pid) - idle0) / 2.0 * 100.0;
    level.rssPerSession_kb = level.live ? static_cast<double>(rss1 - rss0) / static_cast<double>(level.live) : 0;

    // Every live session asks for a page once a second, spread evenly over the second.
    std::vector<std::size_t> live;
    for (std::size_t i = 0; i < callers.all.size(); ++i)
        if (callers.all[i].fd >= 0) live.push_back(i);
    std::vector<double> latencies;
    latencies.reserve(live.size() * static_cast<std::size_t>(seconds));
    std::vector<Clock::time_point> due(live.size());
    const auto begin = Clock::now();
    for (std::size_t k = 0; k < live.size(); ++k)
        due[k] = begin + std::chrono::microseconds(static_cast<long long>(1e6 * static_cast<double>(k) / static_cast<double>(live.size())));
    const auto end = begin + std::chrono::seconds(seconds);
    const double cpu0 = CpuSeconds(s.pid);
    std::size_t cursor = 0; // sessions are due in a fixed round order
    auto done = [&](std::size_t i) {
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - callers.all[i].sent).count());
    };
    while (Clock::now() < end) {
        const auto now = Clock::now();
        for (std::size_t visited = 0; !live.empty() && visited < live.size() && due[cursor] <= now; ++visited) {
            const std::size_t i = live[cursor];
            // A session still waiting for its last page asks again as soon as that one came.
            if (callers.all[i].fd >= 0 && !callers.all[i].waiting) {
                callers.Send(i, kRequest, kPageTail);
                due[cursor] += std::chrono::seconds(1);
            } else if (callers.all[i].fd < 0) {
                due[cursor] = end;
            }
            cursor = (cursor + 1) % live.size();
            if (due[cursor] > now) break;
        }
        const auto wait = live.empty() ? end - now : std::max(Clock::duration::zero(), due[cursor] - Clock::now());
        callers.Poll(static_cast<int>(std::min<long long>(20, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count())), done);
    }
    // The pages still on their way complete (or not) within a few seconds.
    for (auto drain = Clock::now() + std::chrono::seconds(5); Clock::now() < drain;) {
        bool any = false;
        for (std::size_t i : live) any = any || callers.all[i].waiting;
        if (!any) break;
        callers.Poll(20, done);
    }
    const double cpu1 = CpuSeconds(s.pid);
    level.pages = latencies.size();
    level.cpuPerPage_us = level.pages ? (cpu1 - cpu0) * 1e6 / static_cast<double>(level.pages) : 0;
    // (The sessions' threads live through the whole load, so none of their time is lost.)
    level.p50_ms = Percentile(latencies, 0.50);
    level.p99_ms = Percentile(latencies, 0.99);
    callers.CloseAll();
    Stop(s);
    return level;
}

struct Churn {
    long rssStart_kb = 0, rssEnd_kb = 0;
    std::size_t calls = 0;
    double seconds = 0;
};

// `calls` finished calls, 64 at a time: the host's first page (the screen-name prompt), the
// trivial server's page, then the caller hangs up. The resident size is taken after the first
// thousand (the server has warmed up) and after the last.
Churn MeasureChurn(const Starter& start, std::size_t calls, bool host) {
    Churn churn;
    Server s = start();
    Callers callers;
    const std::string want = host ? "Screen name: \x11" : kPageTail;
    std::size_t started = 0, finished = 0, open = 0;
    std::vector<std::size_t> done;
    const auto t0 = Clock::now();
    const auto deadline = t0 + std::chrono::seconds(600);
    while (finished < calls && Clock::now() < deadline) {
        while (started < calls && open < 64) {
            if (callers.Add(s.port)) {
                const std::size_t i = callers.all.size() - 1;
                if (host) callers.Expect(i, want);
                else callers.Send(i, kRequest, want);
                ++open;
            } else {
                ++finished;
            }
            ++started;
        }
        const std::size_t liveBefore = callers.Live();
        done.clear();
        callers.Poll(50, [&](std::size_t i) { done.push_back(i); });
        for (std::size_t i : done) callers.Drop(i);
        const std::size_t gone = liveBefore - callers.Live();
        finished += gone;
        open -= gone;
        if (finished >= 1000 && churn.rssStart_kb == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            churn.rssStart_kb = RssKb(s.pid);
        }
    }
    churn.seconds = Seconds(Clock::now() - t0);
    churn.calls = finished;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    churn.rssEnd_kb = RssKb(s.pid);
    Stop(s);
    return churn;
}

std::vector<std::size_t> ParseList(const char* text) {
    std::vector<std::size_t> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(static_cast<std::size_t>(std::stoul(item)));
    return out;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--trivial-server") == 0)
        return RunTrivialServer(std::atoi(argv[2]), static_cast<std::size_t>(std::atol(argv[3])));
    std::vector<std::size_t> levels = {100, 1000, 10000};
    int seconds = 10;
    std::size_t calls = 100000;
    std::string loops;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sessions") == 0) levels = ParseList(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--calls") == 0) calls = static_cast<std::size_t>(std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--loops") == 0) loops = argv[i + 1];
    }
    ::signal(SIGPIPE, SIG_IGN);
    // As many descriptors as the system allows, for this program and the servers it starts.
    rlimit rl{};
    ::getrlimit(RLIMIT_NOFILE, &rl);
    rl.rlim_cur = rl.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &rl);

    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const std::string zlvhost = (std::filesystem::path(self).parent_path() / "zlvhost").string();
    const std::size_t most = *std::max_element(levels.begin(), levels.end());

    // The members the sessions sign on as, in a store the host opens (on a memory file system when
    // there is one: the store's writes are not what is measured).
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm/zlvhost-table-XXXXXX" : "/tmp/zlvhost-table-XXXXXX";
    std::vector<char> dir(base.begin(), base.end());
    dir.push_back('\0');
    if (!::mkdtemp(dir.data())) return 1;
    const std::string dataDir = dir.data();
    {
        zlvhost::Store store;
        std::string error;
        if (!store.Open(dataDir + "/zlvhost.db", error)) {
            std::fprintf(stderr, "bench_host_table: %s\n", error.c_str());
            return 1;
        }
        store.SetIterations(1000);
        for (std::size_t i = 0; i < most; ++i) store.CreateMember("b" + std::to_string(i), kPassword);
    }
    auto hostArgs = [&](int p) {
        std::vector<std::string> args{zlvhost, "--listen", "127.0.0.1:" + std::to_string(p), "--data", dataDir,
                                      "--no-modem", "--start-delay", "0", "--max-sessions", std::to_string(most + 10),
                                      "--max-unsigned", "100000", "--max-unsigned-per-address", "100000"};
        if (!loops.empty()) args.insert(args.end(), {"--loops", loops});
        return args;
    };
    std::size_t pageBytes = 0;
    const Starter startHost = [&] {
        const int p = FreePort();
        return Start(hostArgs(p), p);
    };
    const Starter startTrivial = [&] {
        const int p = FreePort();
        return Start({self, "--trivial-server", std::to_string(p), std::to_string(pageBytes)}, p);
    };
    // The trivial server's page is as long as the host's index page.
    {
        Server s = startHost();
        Callers c;
        SignOn(c, s.port, 1, true);
        if (c.Live() == 1) {
            const int fd = c.all[0].fd;
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            (void)!::send(fd, kRequest, std::strlen(kRequest), MSG_NOSIGNAL);
            std::string got;
            char buf[16384];
            for (ssize_t n; !Ends(got, kPageTail) && (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
                got.append(buf, static_cast<std::size_t>(n));
            pageBytes = got.size();
        }
        c.CloseAll();
        Stop(s);
    }
    if (pageBytes == 0) {
        std::fprintf(stderr, "bench_host_table: the host's index page did not come\n");
        return 1;
    }

    std::printf("Demo host against a trivial epoll server (a fixed page of %zu bytes, as long as the host's index page),\n"
                "every session asking for one page a second for %d s\n\n", pageBytes, seconds);
    std::printf("%-9s %-6s %7s %9s %9s %12s %12s %10s %9s\n", "sessions", "server", "live", "p50 ms", "p99 ms",
                "RSS/sess kB", "CPU/page us", "sess/core", "idle CPU");
    for (std::size_t n : levels) {
        const Level l[2] = {Measure(startHost, n, seconds, true), Measure(startTrivial, n, seconds, false)};
        for (int k = 0; k < 2; ++k) {
            const double perCore = l[k].cpuPerPage_us > 0 ? 1e6 / l[k].cpuPerPage_us : 0;
            std::printf("%-9zu %-6s %7zu %9.2f %9.2f %12.1f %12.1f %10.0f %8.2f%%\n", n, k == 0 ? "host" : "epoll", l[k].live,
                        l[k].p50_ms, l[k].p99_ms, l[k].rssPerSession_kb, l[k].cpuPerPage_us, perCore, l[k].idleCpu_pct);
        }
        // The trivial server's sessions live in the kernel's socket buffers, outside its resident
        // size: below 1 kB a session there is no ratio to give.
        char rss[32] = "n/a";
        if (l[1].rssPerSession_kb >= 1.0) std::snprintf(rss, sizeof rss, "%.2f", Ratio(l[0].rssPerSession_kb, l[1].rssPerSession_kb));
        std::printf("%-9zu %-6s %7s %9.2f %9.2f %12s %12.2f %10.2f\n", n, "ratio", "", Ratio(l[0].p50_ms, l[1].p50_ms),
                    Ratio(l[0].p99_ms, l[1].p99_ms), rss, Ratio(l[0].cpuPerPage_us, l[1].cpuPerPage_us),
                    Ratio(l[1].cpuPerPage_us, l[0].cpuPerPage_us));
        std::fflush(stdout);
    }
    if (calls > 0) {
        const Churn c[2] = {MeasureChurn(startHost, calls, true), MeasureChurn(startTrivial, calls, false)};
        std::printf("\n%zu finished calls, 64 at once (host: to its first page; epoll: one page), then hung up;\n"
                    "resident size after the first 1,000 and at the end\n", calls);
        for (int k = 0; k < 2; ++k)
            std::printf("%-6s %zu calls in %.1f s: RSS %ld kB -> %ld kB (%+ld kB)\n", k == 0 ? "host" : "epoll", c[k].calls,
                        c[k].seconds, c[k].rssStart_kb, c[k].rssEnd_kb, c[k].rssEnd_kb - c[k].rssStart_kb);
        std::printf("ratio  RSS at the end %.2f\n", Ratio(static_cast<double>(c[0].rssEnd_kb), static_cast<double>(c[1].rssEnd_kb)));
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
