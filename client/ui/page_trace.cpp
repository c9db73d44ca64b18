// The page trace: time stamps of the last block to the parser, the page complete and the repaint after it.
#include "ui/page_trace.h"

#include <QApplication>
#include <QCoreApplication>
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
    Clock::time_point completed{}, firstPaint{};
    std::int64_t lastBlockCpu_us = 0, pendingBlockCpu_us = 0;
    bool pending = false;
    bool painting = false; // a repaint of the pending page began; the posted end mark follows it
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

std::int64_t Micros(Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); }

void Record(Clock::time_point painted) {
    TraceState& s = State();
    s.pending = false;
    s.painting = false;
    const PageSample sample{s.kind, Micros(painted - s.pendingBlock), ThreadCpu_us() - s.pendingBlockCpu_us,
                            Micros(s.completed - s.pendingBlock), Micros(s.firstPaint - s.pendingBlock)};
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

// The event posted at the first paint: the repaint that paint began runs to its end (every window it
// paints, then the flush to the screen) before posted events are delivered again.
const QEvent::Type kPaintedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Watches paint events: the first one of a widget inside a document window begins the repaint that
// ends the pending page.
class PaintWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        TraceState& s = State();
        if (event->type() == QEvent::Paint && s.pending && !s.painting && watched->isWidgetType()) {
            for (QObject* o = watched; o; o = o->parent()) {
                if (qobject_cast<QMdiSubWindow*>(o)) {
                    s.firstPaint = Clock::now();
                    s.painting = true;
                    QCoreApplication::postEvent(this, new QEvent(kPaintedEvent));
                    break;
                }
            }
        }
        return false;
    }
    bool event(QEvent* event) override {
        if (event->type() != kPaintedEvent) return QObject::event(event);
        if (State().painting) Record(Clock::now());
        return true;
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
    s.painting = false;
    if (on) InstallFilter();
}

void InitPageTraceFromSettings() {
    if (settings::GetInt("PageTrace", 0) == 1) EnablePageTrace(true, true);
}

bool PageTraceEnabled() { return State().enabled; }

void MarkBlockToParser() {
    TraceState& s = State();
    if (!s.enabled) return;
    // A repaint made at once (not through the event loop) ended before the next block came.
    if (s.painting) Record(Clock::now());
    s.lastBlock = Clock::now();
    s.lastBlockCpu_us = ThreadCpu_us();
}

void MarkPageShown(int kind) {
    TraceState& s = State();
    if (!s.enabled) return;
    if (s.painting) Record(Clock::now());
    s.kind = kind;
    // A page completed but never painted before the next one began measures no painting.
    s.pending = false;
}

void MarkPageComplete() {
    TraceState& s = State();
    if (!s.enabled) return;
    if (s.painting) Record(Clock::now());
    s.pendingBlock = s.lastBlock;
    s.pendingBlockCpu_us = s.lastBlockCpu_us;
    s.completed = Clock::now();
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
