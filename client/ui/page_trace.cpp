// The page trace: time stamps of the last block to the parser and of the first paint after it.
#include "ui/page_trace.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "ui/settings.h"

namespace zlvo::trace {
namespace {

using Clock = std::chrono::steady_clock;

// The processor time the client's thread has used, in microseconds: beside the elapsed time it tells
// the client's own work from the waits of a busy machine.
std::int64_t ThreadCpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct TraceState {
    bool enabled = false;
    bool toFile = false;
    bool filterInstalled = false;
    Clock::time_point lastBlock{};
    Clock::time_point pendingBlock{};
    std::int64_t lastBlockCpu_us = 0, pendingBlockCpu_us = 0;
    bool pending = false;
    int kind = 0;
    // The last kKeptSamples samples, a ring: `next` is where the next one goes, `count` how many
    // are held.
    std::vector<PageSample> samples;
    std::size_t next = 0, count = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

void Record(Clock::time_point painted) {
    TraceState& s = State();
    s.pending = false;
    const PageSample sample{s.kind,
                            std::chrono::duration_cast<std::chrono::microseconds>(painted - s.pendingBlock).count(),
                            ThreadCpu_us() - s.pendingBlockCpu_us};
    if (s.samples.size() < kKeptSamples) s.samples.resize(kKeptSamples);
    s.samples[s.next] = sample;
    s.next = (s.next + 1) % kKeptSamples;
    s.count = std::min(s.count + 1, kKeptSamples);
    if (s.toFile) {
        if (std::FILE* f = std::fopen("page-trace.log", "a")) {
            std::fprintf(f, "%d %lld\n", sample.kind, static_cast<long long>(sample.blockToPaint_us));
            std::fclose(f);
        }
    }
}

// Watches paint events: the first one of a widget inside a document window ends the pending page.
class PaintWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && State().pending && watched->isWidgetType()) {
            for (QObject* o = watched; o; o = o->parent()) {
                if (qobject_cast<QMdiSubWindow*>(o)) {
                    Record(Clock::now());
                    break;
                }
            }
        }
        return false;
    }
};

void InstallFilter() {
    TraceState& s = State();
    if (s.filterInstalled || !qApp) return;
    qApp->installEventFilter(new PaintWatch(qApp));
    s.filterInstalled = true;
}

} // namespace

void EnablePageTrace(bool on, bool toFile) {
    TraceState& s = State();
    s.enabled = on;
    s.toFile = on && toFile;
    s.pending = false;
    if (on) InstallFilter();
}

void InitPageTraceFromSettings() {
    if (settings::GetInt("PageTrace", 0) == 1) EnablePageTrace(true, true);
}

bool PageTraceEnabled() { return State().enabled; }

void MarkBlockToParser() {
    TraceState& s = State();
    if (!s.enabled) return;
    s.lastBlock = Clock::now();
    s.lastBlockCpu_us = ThreadCpu_us();
}

void MarkPageShown(int kind) {
    TraceState& s = State();
    if (!s.enabled) return;
    s.kind = kind;
    // A page completed but never painted before the next one began measures no painting.
    s.pending = false;
}

void MarkPageComplete() {
    TraceState& s = State();
    if (!s.enabled) return;
    s.pendingBlock = s.lastBlock;
    s.pendingBlockCpu_us = s.lastBlockCpu_us;
    s.pending = true;
}

std::vector<PageSample> PageSamples(bool take) {
    TraceState& s = State();
    std::vector<PageSample> out;
    out.reserve(s.count);
    for (std::size_t i = 0; i < s.count; ++i)
        out.push_back(s.samples[(s.next + kKeptSamples - s.count + i) % kKeptSamples]);
    if (take) s.count = 0;
    return out;
}

} // namespace zlvo::trace
