// The listings grid: 201 boxes from the host's grid listing pages through the real parser into the
// cell area until it is painted, and one scroll step's repaint; each beside a baseline of plain
// push buttons in a scroll area doing the same, with the ratio as a counter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "listings/grid_control.h"
#include "vidparse.h"
#include "zlvhost/grid.h"

namespace {

using zlvo::listings::GridControl;
using zlvo::listings::GridGeometry;
using zlvo::listings::GridShape;
using Clock = std::chrono::steady_clock;

// 201 boxes make 40 full rows of five and one box alone in a 41st row.
constexpr int kCells = 201;

// 201 boxes as the host writes them: rows of ten half hours in spans of 1, 2 and 3, 8 to a page.
std::vector<zlvhost::GridCell> Boxes() {
    std::vector<zlvhost::GridCell> cells;
    // The five spans add up to 10, so every fifth box ends a row exactly and no box has to be
    // split or pushed down early.
    const int spans[] = {2, 1, 3, 2, 2};
    for (int i = 0; cells.size() < kCells; ++i) {
        zlvhost::GridCell c;
        c.span = spans[i % 5];
        c.text = std::to_string(7 + i % 5) + ":00 ~K HBO ~L Programme number " + std::to_string(i);
        cells.push_back(c);
    }
    return cells;
}

// The stream is built on the first call and kept, so a caller that fetches it before starting its
// clock leaves the page writing out of the timing.
const std::string& GridStream() {
    static const std::string bytes = [] {
        const auto cells = Boxes();
        std::string all;
        for (int page = 0; page < zlvhost::GridPageCount(cells.size()); ++page) {
            zlvhost::vtx::PageWriter w;
            zlvhost::WriteGridListPage(w, "My Primetime Grid", cells, page);
            all += w.Take();
        }
        return all;
    }();
    return bytes;
}

// The parser's callbacks are plain functions without a context argument, so SetData finds its
// target here. Null while no fill is running.
GridControl* g_area = nullptr;
// Reports all n bytes as sent, so replies from the parser are dropped without looking like a
// failure.
int SendNothing(const char*, std::uint16_t n) { return n; }
int SetData(std::uint16_t id, std::uint16_t index, const char* text) {
    // The index argument carries the box's span, the same value BM_GridScrollStep passes to
    // AddCell directly. Data for other ids, or with no area set, is ignored.
    if (id == 1055 && g_area) g_area->AddCell(index, text);
    return 0;
}

// The ten columns match the row width in Boxes, and the size matches the image and the baseline,
// so both sides paint equal areas.
std::unique_ptr<GridControl> NewArea() {
    GridShape shape;
    shape.columns = 10;
    auto area = std::make_unique<GridControl>(GridControl::Kind::Cells, GridGeometry{}, shape, nullptr);
    area->resize(438, 217);
    return area;
}

// render draws the widget and its children without showing it; the painter ends on return, which
// frees the image for the next call.
void Paint(QWidget* w, QImage& image) {
    QPainter p(&image);
    w->render(&p);
}

// The baseline: 201 push buttons with the same texts in a scroll area, painted.
std::unique_ptr<QScrollArea> BaselineArea() {
    auto scroll = std::make_unique<QScrollArea>();
    scroll->resize(438, 217);
    // The canvas owns its buttons and setWidget hands the canvas to the scroll area, so the
    // returned pointer frees everything.
    auto* canvas = new QWidget;
    canvas->resize(1200, 21 * 40);
    int x = 0, y = 0, units = 0;
    for (const auto& c : Boxes()) {
        // Starts a new row when the box would pass ten units: spans 2, 1, 3, 2, 2 fill one, then
        // 10 + 2 > 10 puts the sixth box at x 0, y 40.
        if (units + c.span > 10) x = 0, y += 40, units = 0;
        auto* b = new QPushButton(QString::fromStdString(c.text), canvas);
        b->setGeometry(x, y, c.span * 120, 40);
        x += c.span * 120, units += c.span;
    }
    scroll->setWidget(canvas);
    return scroll;
}

void BM_GridFill201(benchmark::State& state) {
    const std::string& bytes = GridStream();
    QImage image(438, 217, QImage::Format_RGB32);
    double gridSeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        auto area = NewArea();
        INITVIDPARSE();
        // The cast hides the signatures from the compiler, so the parameters of both callbacks
        // must stay in step with what the parser passes.
        SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(SendNothing));
        SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(SetData));
        // Has to be set before the first bytes are fed, or SetData would drop the boxes.
        g_area = area.get();
        const auto t0 = Clock::now();
        // Pieces of 128 bytes cut the pages at arbitrary points, so the parser must carry its
        // state from call to call; 300 bytes would go as 128, 128 and 44.
        for (std::size_t pos = 0; pos < bytes.size(); pos += 128)
            MINITELTOGUI(bytes.data() + pos, static_cast<std::uint16_t>(std::min<std::size_t>(128, bytes.size() - pos)));
        Paint(area.get(), image);
        gridSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        // Cleared before the area dies at the end of the iteration, so no callback can reach a
        // deleted widget.
        g_area = nullptr;
        CLOSEVIDPARSE();
        // Checked outside the timed part: a run that lost or doubled boxes is reported as an
        // error, not as a fast fill.
        if (area->CellCount() != kCells) state.SkipWithError("not every box arrived");
        const auto t1 = Clock::now();
        auto base = BaselineArea();
        Paint(base.get(), image);
        baseSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
    }
    // The framework's own time covers both halves and the setup, so the means per iteration are
    // given separately here. A vs_baseline below 1 means the grid was faster.
    state.counters["fill_ms"] = 1000 * gridSeconds / static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = 1000 * baseSeconds / static_cast<double>(state.iterations());
    state.counters["vs_baseline"] = baseSeconds > 0 ? gridSeconds / baseSeconds : 0;
}
BENCHMARK(BM_GridFill201)->Unit(benchmark::kMillisecond);

void BM_GridScrollStep(benchmark::State& state) {
    auto area = NewArea();
    for (const auto& c : Boxes()) area->AddCell(c.span, c.text.c_str());
    auto base = BaselineArea();
    QImage image(438, 217, QImage::Format_RGB32);
    double gridSeconds = 0, baseSeconds = 0;
    int step = 0;
    for (auto _ : state) {
        // Six positions in turn: (120, 40), (240, 80), (360, 0), (480, 40), (600, 80), (0, 0).
        // Both offsets change at every step, so no repaint follows a scroll that did nothing.
        const int h = (++step % 6) * 120;
        const auto t0 = Clock::now();
        area->ScrollTo(h, (step % 3) * 40);
        Paint(area.get(), image);
        gridSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        const auto t1 = Clock::now();
        base->horizontalScrollBar()->setValue(h);
        base->verticalScrollBar()->setValue((step % 3) * 40);
        Paint(base.get(), image);
        baseSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
    }
    state.counters["step_ms"] = 1000 * gridSeconds / static_cast<double>(state.iterations());
    state.counters["baseline_ms"] = 1000 * baseSeconds / static_cast<double>(state.iterations());
    state.counters["vs_baseline"] = baseSeconds > 0 ? gridSeconds / baseSeconds : 0;
}
BENCHMARK(BM_GridScrollStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. The 0 keeps a
    // value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Widgets need a living QApplication, so it outlasts the benchmark runs; it also takes Qt's
    // own options out of argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
