// Printing a record to PDF at 600 dpi: a 24,000-character record of mixed markup laid out page by
// page, beside an empty PDF page as the baseline (opening the printer, one page, closing the file).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/printer.h"
#include "viewer/paper.h"

namespace {

// Both benchmarks share this one QApplication, built on the first call and kept until the process
// ends. argc and argv are static as well, because QApplication holds on to them for its whole
// life.
QApplication& App() {
    static int argc = 1;
    static char arg0[] = "bench_print";
    static char* argv[] = {arg0, nullptr};
    // The zero leaves a platform already chosen in the environment alone. This has to come before
    // the QApplication is built, since that is when Qt reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
    return app;
}

QString PdfPath() {
    return QString::fromStdString((std::filesystem::temp_directory_path() / "zlvo_bench_print.pdf").string());
}

// A record as the service sends them, every code of the markup in use, cut at 24,000 characters.
std::string MixedRecord() {
    const std::string block =
        "~SCAPTION Horoscopes - Leo ~J ~SBIG ~SBOLD Leo~EBOLD ~EBIG (July 23 - August 22) ~~ "
        "A week for bold plans: the stars favour travel, new friendships and the courage to say what you "
        "think. ~SITAL Money matters~EITAL settle by the weekend; ~SUNDL a letter~EUNDL brings good news. ~~ "
        "~M (153,0,0) Lucky day:~N Thursday. ~U Lucky numbers: 4, 12, 31 ~~ "
        "~Z MON  8:00  News at Eight ~~ TUE  9:30  Movie of the Week ~~ ~Y "
        "~K CNN ~L Cable News Network ~~ ~STIME 8:00pm ~J ~SREV Friends~EREV (1994) ~T (05) Comedy ~~ ";
    std::string text;
    while (text.size() < 24000) text += block;
    // The loop above stops at or past 24,000, so this cut can fall anywhere in a block, even
    // inside a code.
    text.resize(24000);
    return text;
}

void BM_EmptyPdfPage600(benchmark::State& state) {
    App();
    for (auto _ : state) {
        auto printer = zlvo::MakePdfPrinter(PdfPath(), 600);
        QPainter painter(printer.get());
        benchmark::DoNotOptimize(painter.device()->width());
        // Ending the painter finishes the document, so that work is timed with the page.
        painter.end();
    }
    std::filesystem::remove(PdfPath().toStdString());
}
BENCHMARK(BM_EmptyPdfPage600)->Unit(benchmark::kMillisecond);

void BM_PrintRecordPdf600(benchmark::State& state) {
    App();
    const std::string record = MixedRecord();
    int pages = 0;
    for (auto _ : state) {
        auto printer = zlvo::MakePdfPrinter(PdfPath(), 600);
        QPainter painter(printer.get());
        painter.setBackgroundMode(Qt::TransparentMode);
        const zlvo::viewer::PaperPage page =
            zlvo::viewer::PaperPageFor(painter.device()->width(), painter.device()->height(), printer->resolution());
        // The callback borrows printer by reference. Locals are destroyed in reverse order, so
        // surface goes first, then painter, then printer; keep the declarations in this order.
        zlvo::viewer::PaperSurface surface(painter, page.dpi, [&printer]() { return printer->newPage(); }, nullptr);
        zlvo::viewer::RenderOnPaper(surface, record, page, true);
        painter.end();
        // Each pass prints the same record, so the count of the last pass is the one reported.
        pages = surface.PagesBegun();
    }
    state.counters["pages"] = pages;
    state.counters["chars"] = static_cast<double>(record.size());
    std::filesystem::remove(PdfPath().toStdString());
}
BENCHMARK(BM_PrintRecordPdf600)->Unit(benchmark::kMillisecond);

} // namespace
