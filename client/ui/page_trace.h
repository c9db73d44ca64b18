// The page trace: for each host page, the time from the link handing the page's last block to the
// parser until the page's windows are painted after the page completed (the end of the first repaint
// of the document area that follows).
//
// Off unless the setting "PageTrace" is 1 (then every sample is appended to "page-trace.log" in the
// working directory as "kind block_to_paint_us") or a program turns it on (benchmarks read the
// samples; the last few thousand are kept). The link, the parser callbacks and the event loop call
// the three marks below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zlvo::trace {

struct PageSample {
    int kind = 0;                 // the parser's page id of the page (0 when none was shown)
    std::int64_t blockToPaint_us = 0;    // to the end of the repaint
    std::int64_t blockToPaintCpu_us = 0; // the processor time of the client's thread meanwhile
    // The steps on the way: the parser reports the page complete (the block parsed, the windows
    // made and filled), then the first paint event of a document window begins the repaint.
    std::int64_t blockToComplete_us = 0;
    std::int64_t blockToFirstPaint_us = 0;
};

// Turns the trace on or off for this process; `toFile` also appends samples to "page-trace.log".
void EnablePageTrace(bool on, bool toFile = false);
// Reads the setting "PageTrace" and enables the trace when it is 1. Installs the paint watch.
void InitPageTraceFromSettings();
bool PageTraceEnabled();

// The link hands received bytes to the parser.
void MarkBlockToParser();
// The parser shows a page of this kind.
void MarkPageShown(int kind);
// The parser reports the page complete; the next repaint of a window of the document area ends it.
void MarkPageComplete();

// The trace keeps the last samples only, so that a long session holds no more than these.
inline constexpr std::size_t kKeptSamples = 4096;

// The samples kept, oldest first (and taken away with `take`).
std::vector<PageSample> PageSamples(bool take = false);

} // namespace zlvo::trace
