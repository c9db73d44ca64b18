// Parser throughput over the real corpus in 128-byte blocks, next to a plain loop that only keeps
// an eight-byte history, and the heap allocations made while feeding (expected: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "vidparse.h"
#include "zlv/atomic_file.h"

// Every heap allocation of the process passes through these counters (the library's too: it
// binds operator new and malloc from the program).
static std::atomic<long> g_allocs{0};
// The C library's own allocators, called by the replacements below. Calling malloc from inside the
// replaced malloc would recurse without end.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);
extern "C" void* malloc(std::size_t n) {
    // Relaxed order is enough: the counter is a plain total and no other data is published through
    // it.
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t m) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
// Each call counts as one allocation, even when the block stays in place or shrinks.
extern "C" void* realloc(void* p, std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
// Goes straight to __libc_malloc and not through the malloc above, so one new adds one to the
// counter and not two.
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // A new of zero bytes must still return a usable pointer, so it asks for one byte; null then
    // means only that memory ran out.
    if (void* p = __libc_malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Counted once, inside the single-object form it forwards to.
void* operator new[](std::size_t n) { return operator new(n); }
// The blocks go back through __libc_free, the pair of __libc_malloc.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
// The sized forms need replacing too, as the compiler may call them; the size is not needed to
// free the block.
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }

namespace {

// The files are read and joined on the first call, and later calls return the same string, so disk
// time stays out of loops that start after it.
const std::string& Corpus() {
    static const std::string all = [] {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(ZELVO_CORPUS_DIR))
            if (e.is_regular_file())
                files.push_back(e.path().string());
        // Directory iteration has no fixed order; sorting the paths gives the parser the same byte
        // sequence on each run over the same files.
        std::sort(files.begin(), files.end());
        std::string bytes;
        for (const auto& f : files) {
            std::string page;
            zlv::ReadWholeFile(f, page);
            bytes += page;
        }
        return bytes;
    }();
    return all;
}

// The callbacks add their arguments here, which gives each of them a small, real effect at almost
// no cost.
long g_sink = 0;
// Returns n, as if the whole string had been sent.
int Send(const char*, std::uint16_t n) { g_sink += n; return n; }
int SetData(std::uint16_t id, std::uint16_t, const char*) { g_sink += id; return 0; }
int SetStatus(std::uint16_t code) { g_sink += code; return 0; }
void ShowPage(std::uint16_t id) { g_sink += id; }

void FeedCorpus(const std::string& bytes) {
    // Blocks are cut by size alone, so a code or a field can begin in one call and end in the
    // next. 300 bytes go in as 128, 128 and 44.
    for (std::size_t pos = 0; pos < bytes.size(); pos += 128) {
        auto n = static_cast<std::uint16_t>(std::min<std::size_t>(128, bytes.size() - pos));
        MINITELTOGUI(bytes.data() + pos, n);
    }
}

// The reference: one pass that keeps the last eight bytes and tests one four-byte pattern.
std::uint64_t PlainLoop(const std::string& bytes) {
    std::uint64_t history = 0, hits = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += 128) {
        std::size_t end = std::min(bytes.size(), pos + 128);
        for (std::size_t i = pos; i < end; ++i) {
            // The shift pushes the oldest of the eight bytes out at the top. The cast keeps bytes
            // of 0x80 and above from being sign-extended over the history.
            history = (history << 8) | static_cast<unsigned char>(bytes[i]);
            // The mask looks at the fourth-last and second-last bytes and ignores the other two of
            // the pattern. After 0E 23 0E 3F the low half is 0x0E230E3F, which masks to 0x0E000E00
            // and adds one hit.
            hits += (history & 0xFF00FF00u) == 0x0E000E00u;
        }
    }
    return hits;
}

void BM_PlainLoop(benchmark::State& state) {
    const std::string& bytes = Corpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLoop(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

// The parser over the corpus; also times the plain loop in the same run and reports the ratio.
void BM_ParserFeed(benchmark::State& state) {
    const std::string& bytes = Corpus();
    // The parser is set up once, outside the timed loop, and is not reset between passes, so each
    // pass starts from the state the last one left.
    INITVIDPARSE();
    // The four callbacks have four different signatures, so each is cast to the common VidProc.
    // Nothing checks the pairing of id and function at compile time; a change to a signature must
    // match what the parser calls under that id.
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(Send));
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(SetData));
    SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(SetStatus));
    SETAPIFUNCTION(ApiShowPage, reinterpret_cast<VidProc>(ShowPage));
    long allocs = 0;
    double parserSeconds = 0;
    for (auto _ : state) {
        // The counter covers the whole process, so the difference around the feed leaves out
        // loading the corpus and setting up the parser.
        long before = g_allocs.load();
        auto t0 = std::chrono::steady_clock::now();
        FeedCorpus(bytes);
        parserSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += g_allocs.load() - before;
    }
    auto t0 = std::chrono::steady_clock::now();
    // Runs as many passes as the parser did, so the two times cover equal work. It comes after the
    // state loop and does not add to the benchmark's own time.
    for (std::int64_t i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(PlainLoop(bytes));
    double plainSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    CLOSEVIDPARSE();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    // This is the sum over all passes, not an average per pass.
    state.counters["allocs_during_feed"] = static_cast<double>(allocs);
    state.counters["corpus_bytes"] = static_cast<double>(bytes.size());
    // Parser speed as a share of the plain loop's: 0.2 s plain against 0.4 s parsing gives 0.5.
    // The test avoids dividing by zero.
    state.counters["parser_vs_plain"] = parserSeconds > 0 ? plainSeconds / parserSeconds : 0;
}
BENCHMARK(BM_ParserFeed)->Unit(benchmark::kMillisecond);

// A service session drawn as the host draws it: group chat, a hit list, a record, mail and
// search pages, each followed by the index page. Collectors run on most of these bytes.
const std::string& ServicePages() {
    static const std::string all = [] {
        // Ends a field with the byte 0x1F.
        auto f = [](const std::string& t) { return t + "\x1f"; };
        // Builds the four bytes 0E x 0E y, the same shape that PlainLoop tests for.
        auto marker = [](char x, char y) { return std::string{'\x0e', x, '\x0e', y}; };
        std::string page = marker('#', '?') + "\x1f\x1f" + f("Lobby");
        for (int i = 0; i < 10; ++i)
            page += "\x1fIA\x1bQx" + f("speaker" + std::to_string(i) + "\r12345678a line of chat text\x01header");
        page += "z" + marker('_', '_') + "x" + marker('?', '_') + f("Results") + "EA" + f("About these results");
        for (int i = 0; i < 8; ++i)
            page += "A\x1bG" + f("C" + std::to_string(1000 + i) + "xyzA hit line of forty characters....") + "A";
        // The literal is split after \x1f because the A that follows is a hex digit and would be
        // read as part of the escape.
        page += "UK\x1bG" + f("8") + "A" + marker('_', '_') + "x" + marker('_', '?') + "\x1bGTitle\x1f" "A\x1bG";
        for (int i = 0; i < 14; ++i)
            page += "A line of record text, forty columns wide\r\n";
        page += "END_RECORD#" + marker('_', '_') + "x" + marker('!', '?');
        // The split before BA below is needed for the same reason: both letters are hex digits.
        for (int i = 0; i < 10; ++i)
            page += "\x1f" "BA" + f("CODE" + std::to_string(i) + " Member name here    xyzw");
        page += "z" + marker('_', '_') + "x" + marker('!', '\'') + f("Search title") + "\x12g" + f("Desc") + "GA" +
                f("Label1") + "IA" + f("Label2") + "JA" + f("Label3") + "z" + marker('_', '_') + "x";
        std::string bytes;
        // Whole sessions are added until the size reaches 600,000, so the text ends at the end of
        // a session and may run a little over.
        while (bytes.size() < 600000)
            bytes += page;
        return bytes;
    }();
    return all;
}

void BM_ParserServicePages(benchmark::State& state) {
    // Built before the loop starts, so the allocations made for the text are not in the count.
    const std::string& bytes = ServicePages();
    INITVIDPARSE();
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(Send));
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(SetData));
    SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(SetStatus));
    SETAPIFUNCTION(ApiShowPage, reinterpret_cast<VidProc>(ShowPage));
    long allocs = 0;
    for (auto _ : state) {
        // Read again on each pass, so that only what happens during FeedCorpus is added to the
        // total.
        long before = g_allocs.load();
        FeedCorpus(bytes);
        allocs += g_allocs.load() - before;
    }
    CLOSEVIDPARSE();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["allocs_during_feed"] = static_cast<double>(allocs);
}
BENCHMARK(BM_ParserServicePages)->Unit(benchmark::kMillisecond);

} // namespace
