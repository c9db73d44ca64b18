// The host's caller loops: a few threads, each an epoll loop over many callers' non-blocking lines,
// driving every caller's Connection by its bytes, deadlines and wake-ups; slow steps run on workers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zlvhost {

class Host;
class CallLoop;
struct LoopCall;

class CallerLoops final {
public:
    // `loops`: how many loop threads (0: one per processor, at most 4).
    CallerLoops(Host& host, unsigned loops);
    // Ends every call still served (as a stop would) and joins the threads.
    ~CallerLoops();
    CallerLoops(const CallerLoops&) = delete;
    CallerLoops& operator=(const CallerLoops&) = delete;

    // Serves the connected descriptor `fd` (owned from here) on one of the loops. `counted`: the
    // call counts among the host's served callers (StartCaller) and ends on Host::StopCallers.
    // `stop`, when given, is looked at once a second. `done` runs on the loop once the call has
    // ended and the descriptor is closed. False (fd closed, `done` not run) when no loop can take it.
    bool Add(int fd, const std::string& address, const std::atomic<bool>* stop, bool counted,
             std::function<void()> done = {});
    // Ends every counted call now (Host::StopCallers).
    void StopCounted();

    // A step that may take long runs here, off the loops; `finished` then runs on the loop again.
    void RunOnWorker(LoopCall* call);

private:
    friend class CallLoop;
    void WorkerMain();

    Host& m_host;
    std::vector<std::unique_ptr<CallLoop>> m_loops;
    std::atomic<std::size_t> m_next{0};
    // The workers, started on first use.
    std::mutex m_workMutex;
    std::condition_variable m_workReady;
    std::deque<LoopCall*> m_work;
    std::vector<std::thread> m_workers;
    bool m_quit = false;
};

} // namespace zlvhost
