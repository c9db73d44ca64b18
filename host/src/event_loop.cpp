// The caller loops: epoll over the callers' lines, a deadline heap per loop, each caller's output
// queue (paced by deadlines, never by sleeping), and the workers that take slow steps off the loops.
#include "event_loop.h"

#include "zlvhost/host.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "zlv/ticks.h"

namespace zlvhost {

namespace {

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
std::int64_t NowMs() { return NowNs() / 1000000; }

constexpr std::int64_t kNever = INT64_MAX;
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
// How often the calls given a `stop` flag look at it.
constexpr std::int64_t kStopLook_ms = 1000;
// One read of a caller's line at a time, as much as a page request ever is.
constexpr std::size_t kReadBytes = 4096;
// The kernel's share of a caller's output queue; what does not fit waits in the call's own queue,
// and the caller's next request is not read until it has gone.
constexpr int kSendBuffer = 64 * 1024;
// An emptied output queue keeps no more than this much memory.
constexpr std::size_t kKeptQueue = 1024;
constexpr unsigned kMostLoops = 4;
constexpr unsigned kWorkers = 2;
// Steps due at once in a row before the next is put off by a millisecond (a guard: a connection
// has nothing due at once after one Tick).
constexpr int kMostSteps = 8;

} // namespace

// One caller on a loop.
struct LoopCall {
    LoopCall(Host& host, CallLoop& owner) : loop(&owner), pacer(host.Options().pace_bps) {}

    CallLoop* loop;
    std::uint64_t id = 0; // within its loop: wake-ups from other sessions name it
    int fd = -1;
    std::string address;
    std::uint64_t caller = 0; // the host's admission of callers not yet signed on
    const std::atomic<bool>* stop = nullptr;
    bool counted = false;
    std::function<void()> done;
    std::optional<Connection> conn;
    LinePacer pacer;

    // Output the line has not taken yet (from `sent` on), and whether the call ends after it.
    std::string queue;
    std::size_t sent = 0;
    bool closeAfter = false;
    std::int64_t stalledSince = -1; // ms: the line would take nothing since then
    std::int64_t paceAt = -1;       // ms: the next piece may leave then

    std::int64_t deadline = kNever;
    std::size_t heapSlot = kNoSlot;
    int dueInARow = 0;
    std::uint32_t events = 0; // the epoll interest registered; 0 with `registered` false: none
    bool registered = false;

    // A worker has the connection: the bytes it feeds and what came out.
    bool busy = false;
    std::string workInput;
    Connection::Output workOutput;
    bool endWanted = false; // ended while a worker had it
    bool woken = false;     // another session woke it while its output was waiting
    bool ended = false;

    std::uint32_t reportedAnswer = 0;
    bool reportedSlot = false;

    bool Writing() const { return sent < queue.size(); }
};

class CallLoop final {
public:
    CallLoop(CallerLoops& owner, Host& host) : m_owner(owner), m_host(host) {}
    ~CallLoop() {
        if (m_thread.joinable()) {
            Post([this] { m_quit = true; });
            m_thread.join();
        }
        if (m_ep >= 0) ::close(m_ep);
        if (m_wake >= 0) ::close(m_wake);
    }

    bool Start() {
        m_ep = ::epoll_create1(EPOLL_CLOEXEC);
        m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (m_ep < 0 || m_wake < 0) return false;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.ptr = nullptr; // the loop's own wake-up
        if (::epoll_ctl(m_ep, EPOLL_CTL_ADD, m_wake, &ev) != 0) return false;
        m_thread = std::thread([this] { Main(); });
        return true;
    }

    void Add(std::unique_ptr<LoopCall> call) {
        std::lock_guard lock(m_postMutex);
        m_newCalls.push_back(std::move(call));
        WakeLocked();
    }
    void Wake(std::uint64_t id) {
        std::lock_guard lock(m_postMutex);
        m_wakes.push_back(id);
        WakeLocked();
    }
    void Finished(LoopCall* call) {
        std::lock_guard lock(m_postMutex);
        m_finished.push_back(call);
        WakeLocked();
    }
    void StopCounted() {
        Post([this] {
            std::vector<LoopCall*> counted;
            for (auto& [id, c] : m_calls)
                if (c->counted) counted.push_back(c.get());
            for (LoopCall* c : counted) End(*c);
        });
    }

private:
    // Runs `task` on the loop.
    void Post(std::function<void()> task) {
        std::lock_guard lock(m_postMutex);
        m_tasks.push_back(std::move(task));
        WakeLocked();
    }
    void WakeLocked() {
        if (m_wakePending) return;
        m_wakePending = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(m_wake, &one, sizeof one);
    }

    void Main() {
        std::vector<epoll_event> events(256);
        m_nextStopLook = NowMs() + kStopLook_ms;
        while (!m_quit || !m_calls.empty()) {
            const std::int64_t now = NowMs();
            std::int64_t until = m_heap.empty() ? kNever : m_heap.front()->deadline;
            if (m_stopWatchers > 0) until = std::min(until, m_nextStopLook);
            const int timeout = until == kNever ? -1 : static_cast<int>(std::clamp<std::int64_t>(until - now, 0, INT_MAX));
            const int n = ::epoll_wait(m_ep, events.data(), static_cast<int>(events.size()), timeout);
            for (int i = 0; i < n; ++i) {
                const epoll_event& e = events[static_cast<std::size_t>(i)];
                if (e.data.ptr == nullptr) {
                    TakePosted();
                    continue;
                }
                auto* c = static_cast<LoopCall*>(e.data.ptr);
                if (!c->ended) OnLine(*c, e.events);
            }
            RunDeadlines();
            if (m_stopWatchers > 0 && NowMs() >= m_nextStopLook) LookAtStops();
            m_ended.clear();
        }
    }

    void TakePosted() {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto r = ::read(m_wake, &count, sizeof count);
        std::vector<std::unique_ptr<LoopCall>> newCalls;
        std::vector<std::uint64_t> wakes;
        std::vector<LoopCall*> finished;
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_postMutex);
            m_wakePending = false;
            newCalls.swap(m_newCalls);
            wakes.swap(m_wakes);
            finished.swap(m_finished);
            tasks.swap(m_tasks);
        }
        for (auto& c : newCalls) Begin(std::move(c));
        for (LoopCall* c : finished) {
            c->busy = false;
            c->workInput = std::string();
            After(*c, std::move(c->workOutput));
            if (c->endWanted) End(*c);
        }
        for (std::uint64_t id : wakes) {
            const auto it = m_calls.find(id);
            if (it == m_calls.end() || it->second->ended) continue;
            LoopCall& c = *it->second;
            c.woken = true;
            if (!c.busy && !c.Writing()) Rearm(c);
        }
        for (auto& t : tasks) t();
        if (m_quit) {
            std::vector<LoopCall*> all;
            for (auto& [id, c] : m_calls) all.push_back(c.get());
            for (LoopCall* c : all) End(*c);
        }
    }

    void Begin(std::unique_ptr<LoopCall> owned) {
        LoopCall& c = *owned;
        c.id = m_nextId++;
        m_calls.emplace(c.id, std::move(owned));
        if (c.stop) ++m_stopWatchers;
        // Reads and writes never block the loop: a caller who stops reading is dropped after the
        // write time-out. A small send buffer keeps what the kernel holds per caller small too.
        if (const int flags = ::fcntl(c.fd, F_GETFL); flags >= 0) ::fcntl(c.fd, F_SETFL, flags | O_NONBLOCK);
        ::setsockopt(c.fd, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
        c.caller = m_host.AdmitCaller(c.fd, c.address, zlv::TickCount());
        c.conn.emplace(m_host);
        c.conn->SetCallerAddress(c.address);
        CallLoop* loop = this;
        c.conn->SetLiveWaker([loop, id = c.id] { loop->Wake(id); });
        c.reportedAnswer = c.conn->LastAnswer_ms();
        if (m_quit || (c.counted && m_host.CallersStopped()) || (c.stop && c.stop->load()) || !SetInterest(c, EPOLLIN)) {
            End(c);
            return;
        }
        Rearm(c);
    }

    // The line is readable, writable, or gone.
    void OnLine(LoopCall& c, std::uint32_t events) {
        if (c.busy) return;
        if (c.Writing()) {
            if ((events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) == 0) return;
            Flush(c);
            if (!c.ended) Rearm(c);
            return;
        }
        if ((events & (EPOLLIN | EPOLLERR | EPOLLHUP)) == 0) return;
        char* const buf = m_buffer;
        const ssize_t n = ::read(c.fd, buf, kReadBytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            c.conn->Eof();
            End(c);
            return;
        }
        const std::string_view bytes(buf, static_cast<std::size_t>(n));
        if (c.conn->MayTakeLong(bytes)) {
            // The worker has the connection until it posts the result back; meanwhile the line is
            // not looked at.
            c.busy = true;
            c.workInput.assign(bytes);
            HeapSet(c, kNever);
            SetInterest(c, 0);
            m_owner.RunOnWorker(&c);
            return;
        }
        c.dueInARow = 0;
        After(c, c.conn->Feed(bytes, zlv::TickCount()));
    }

    void RunDeadlines() {
        const std::int64_t now = NowMs();
        while (!m_heap.empty() && m_heap.front()->deadline <= now) {
            LoopCall& c = *m_heap.front();
            HeapSet(c, kNever);
            if (c.Writing()) {
                const std::uint32_t limit = m_host.Options().writeTimeout_ms;
                if (c.stalledSince >= 0 && limit != 0 && now - c.stalledSince >= limit) {
                    End(c);
                    continue;
                }
                Flush(c);
                if (!c.ended) Rearm(c);
                continue;
            }
            c.woken = false;
            After(c, c.conn->Tick(zlv::TickCount()));
        }
    }

    void LookAtStops() {
        m_nextStopLook = NowMs() + kStopLook_ms;
        std::vector<LoopCall*> stopped;
        for (auto& [id, c] : m_calls)
            if (c->stop && c->stop->load()) stopped.push_back(c.get());
        for (LoopCall* c : stopped) End(*c);
    }

    // What a step of the connection gave: reported to the host's admission, queued for the line.
    void After(LoopCall& c, Connection::Output out) {
        if (c.ended) return;
        Connection& conn = *c.conn;
        if (conn.LastAnswer_ms() != c.reportedAnswer || conn.HoldsSlot() != c.reportedSlot) {
            c.reportedAnswer = conn.LastAnswer_ms();
            c.reportedSlot = conn.HoldsSlot();
            m_host.CallerAnswered(c.caller, c.reportedAnswer, conn.Answered(), c.reportedSlot);
        }
        if (!out.bytes.empty()) {
            if (!c.Writing()) {
                c.queue = std::move(out.bytes);
                c.sent = 0;
            } else {
                c.queue += out.bytes;
            }
        }
        c.closeAfter = c.closeAfter || out.close;
        if (c.Writing()) Flush(c);
        if (c.ended) return;
        if (!c.Writing() && c.closeAfter) {
            End(c);
            return;
        }
        Rearm(c);
    }

    // Writes what the line takes now, as fast as its pace allows.
    void Flush(LoopCall& c) {
        c.paceAt = -1;
        const std::size_t piece = c.pacer.PieceBytes();
        while (c.Writing()) {
            std::size_t n = c.queue.size() - c.sent;
            if (piece != 0) {
                const std::int64_t wait = c.pacer.WaitNs(NowNs());
                if (wait > 0) {
                    c.paceAt = NowMs() + (wait + 999999) / 1000000;
                    return;
                }
                n = std::min(n, piece);
            }
            ssize_t w = ::send(c.fd, c.queue.data() + c.sent, n, MSG_NOSIGNAL);
            if (w < 0 && errno == ENOTSOCK) w = ::write(c.fd, c.queue.data() + c.sent, n);
            if (w > 0) {
                c.sent += static_cast<std::size_t>(w);
                c.pacer.Sent(static_cast<std::size_t>(w));
                c.stalledSince = -1;
                continue;
            }
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (c.stalledSince < 0) c.stalledSince = NowMs();
                return;
            }
            End(c); // the peer is gone
            return;
        }
        c.sent = 0;
        if (c.queue.capacity() > kKeptQueue) std::string().swap(c.queue);
        else c.queue.clear();
        c.stalledSince = -1;
        if (c.closeAfter) End(c);
    }

    // The call's epoll interest and deadline after a step: while output waits, the line's room (or
    // the next piece's time) and the write time-out; else its next request and the connection's
    // own next deadline.
    void Rearm(LoopCall& c) {
        if (c.ended || c.busy) return;
        const std::int64_t now = NowMs();
        std::int64_t at = kNever;
        std::uint32_t want = 0;
        if (c.Writing()) {
            if (c.stalledSince >= 0) {
                want = EPOLLOUT;
                if (m_host.Options().writeTimeout_ms != 0) at = c.stalledSince + m_host.Options().writeTimeout_ms;
            }
            if (c.paceAt >= 0) at = std::min(at, c.paceAt);
        } else {
            want = EPOLLIN;
            const int d = c.conn->NextDeadline_ms(zlv::TickCount());
            if (d >= 0) at = now + d;
            if (c.woken) at = now;
            if (at <= now) {
                if (++c.dueInARow > kMostSteps) at = now + 1;
            } else {
                c.dueInARow = 0;
            }
        }
        if (!SetInterest(c, want)) {
            End(c);
            return;
        }
        HeapSet(c, at);
    }

    bool SetInterest(LoopCall& c, std::uint32_t want) {
        if (want == 0) {
            if (c.registered) ::epoll_ctl(m_ep, EPOLL_CTL_DEL, c.fd, nullptr);
            c.registered = false;
            c.events = 0;
            return true;
        }
        if (c.registered && c.events == want) return true;
        epoll_event ev{};
        ev.events = want;
        ev.data.ptr = &c;
        if (::epoll_ctl(m_ep, c.registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, c.fd, &ev) != 0) return false;
        c.registered = true;
        c.events = want;
        return true;
    }

    // Ends the call: its session (seat, online name, slot), its admission, its line. The call's
    // memory lasts until the end of the loop's turn (events of this turn may still name it).
    void End(LoopCall& c) {
        if (c.ended) return;
        if (c.busy) {
            c.endWanted = true;
            return;
        }
        c.ended = true;
        HeapSet(c, kNever);
        if (c.stop) --m_stopWatchers;
        c.conn.reset();
        m_host.RemoveCaller(c.caller);
        ::shutdown(c.fd, SHUT_RDWR);
        ::close(c.fd);
        c.registered = false;
        if (c.done) c.done();
        if (c.counted) m_host.CallerEnded();
        const auto it = m_calls.find(c.id);
        if (it != m_calls.end()) {
            m_ended.push_back(std::move(it->second));
            m_calls.erase(it);
        }
    }

    // --- The deadline heap (earliest first; each call knows its slot) ---
    void HeapSet(LoopCall& c, std::int64_t at) {
        if (c.heapSlot != kNoSlot) {
            if (at == c.deadline) return;
            HeapRemoveAt(c.heapSlot);
        }
        c.deadline = at;
        if (at == kNever) return;
        c.heapSlot = m_heap.size();
        m_heap.push_back(&c);
        HeapUp(c.heapSlot);
    }
    void HeapRemoveAt(std::size_t i) {
        LoopCall* gone = m_heap[i];
        gone->heapSlot = kNoSlot;
        LoopCall* last = m_heap.back();
        m_heap.pop_back();
        if (last == gone) return;
        m_heap[i] = last;
        last->heapSlot = i;
        HeapUp(i);
        HeapDown(last->heapSlot);
    }
    void HeapUp(std::size_t i) {
        while (i > 0) {
            const std::size_t parent = (i - 1) / 2;
            if (m_heap[parent]->deadline <= m_heap[i]->deadline) break;
            HeapSwap(i, parent);
            i = parent;
        }
    }
    void HeapDown(std::size_t i) {
        for (;;) {
            const std::size_t l = 2 * i + 1, r = l + 1;
            std::size_t least = i;
            if (l < m_heap.size() && m_heap[l]->deadline < m_heap[least]->deadline) least = l;
            if (r < m_heap.size() && m_heap[r]->deadline < m_heap[least]->deadline) least = r;
            if (least == i) return;
            HeapSwap(i, least);
            i = least;
        }
    }
    void HeapSwap(std::size_t a, std::size_t b) {
        std::swap(m_heap[a], m_heap[b]);
        m_heap[a]->heapSlot = a;
        m_heap[b]->heapSlot = b;
    }

    CallerLoops& m_owner;
    Host& m_host;
    int m_ep = -1;
    int m_wake = -1;
    std::thread m_thread;
    bool m_quit = false;

    std::unordered_map<std::uint64_t, std::unique_ptr<LoopCall>> m_calls;
    std::uint64_t m_nextId = 1;
    std::vector<LoopCall*> m_heap;
    std::vector<std::unique_ptr<LoopCall>> m_ended;
    std::size_t m_stopWatchers = 0;
    std::int64_t m_nextStopLook = 0;
    char m_buffer[kReadBytes];

    std::mutex m_postMutex;
    bool m_wakePending = false;
    std::vector<std::unique_ptr<LoopCall>> m_newCalls;
    std::vector<std::uint64_t> m_wakes;
    std::vector<LoopCall*> m_finished;
    std::vector<std::function<void()>> m_tasks;
};

CallerLoops::CallerLoops(Host& host, unsigned loops) : m_host(host) {
    if (loops == 0) loops = std::clamp(std::thread::hardware_concurrency(), 1u, kMostLoops);
    for (unsigned i = 0; i < loops; ++i) {
        auto loop = std::make_unique<CallLoop>(*this, host);
        if (!loop->Start()) {
            std::fprintf(stderr, "zlvhost: cannot start a caller loop\n");
            break;
        }
        m_loops.push_back(std::move(loop));
    }
}

CallerLoops::~CallerLoops() {
    // The loops end their calls first; a call a worker has ends once the worker gives it back.
    m_loops.clear();
    {
        std::lock_guard lock(m_workMutex);
        m_quit = true;
    }
    m_workReady.notify_all();
    for (auto& t : m_workers) t.join();
}

bool CallerLoops::Add(int fd, const std::string& address, const std::atomic<bool>* stop, bool counted,
                      std::function<void()> done) {
    if (m_loops.empty()) {
        ::close(fd);
        return false;
    }
    CallLoop& loop = *m_loops[m_next++ % m_loops.size()];
    auto call = std::make_unique<LoopCall>(m_host, loop);
    call->fd = fd;
    call->address = address;
    call->stop = stop;
    call->counted = counted;
    call->done = std::move(done);
    loop.Add(std::move(call));
    return true;
}

void CallerLoops::StopCounted() {
    for (auto& loop : m_loops) loop->StopCounted();
}

void CallerLoops::RunOnWorker(LoopCall* call) {
    {
        std::lock_guard lock(m_workMutex);
        if (m_workers.empty())
            for (unsigned i = 0; i < kWorkers; ++i) m_workers.emplace_back([this] { WorkerMain(); });
        m_work.push_back(call);
    }
    m_workReady.notify_one();
}

void CallerLoops::WorkerMain() {
    for (;;) {
        LoopCall* call = nullptr;
        {
            std::unique_lock lock(m_workMutex);
            m_workReady.wait(lock, [this] { return m_quit || !m_work.empty(); });
            if (m_work.empty()) return;
            call = m_work.front();
            m_work.pop_front();
        }
        call->workOutput = call->conn->Feed(call->workInput, zlv::TickCount());
        call->loop->Finished(call);
    }
}

} // namespace zlvhost
