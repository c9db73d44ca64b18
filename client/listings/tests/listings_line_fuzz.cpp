// Fuzz target: listings lines, form fields and grid cell texts from any host text (split for
// drawing, cut to the read limits) stay within the text they came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "listings/grid_rules.h"
#include "listings/listings_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zlvo::listings::ListingsLine line = zlvo::listings::SplitListingsLine(text);
    if (line.head.size() + line.badge.size() + line.rest.size() > size) std::abort();
    const std::size_t half = size / 2;
    const auto fields = zlvo::listings::ListingsFields(text.substr(0, half), text.substr(half), text, text, text);
    if (fields.size() != 5 || fields[0].size() > 31 || fields[3].size() > 27) std::abort();
    const auto calendar = zlvo::listings::CalendarFields(text, text.substr(half), text, text);
    if (calendar.size() != 5 || calendar[1].size() > 15 || calendar[2].size() > 31) std::abort();
    // A grid cell: cut, split in two lines for any width, each line's badge parts.
    const std::string cell = zlvo::listings::CutCellText(text);
    if (cell.size() > static_cast<std::size_t>(zlvo::listings::kGridCellTextLimit)) std::abort();
    const int width = size > 0 ? data[0] : 0;
    const zlvo::listings::CellLines lines = zlvo::listings::SplitCellText(cell, width, 1 + size % 9);
    if (lines.first.size() + lines.second.size() > cell.size()) std::abort();
    for (const std::string& l : {lines.first, lines.second}) {
        const zlvo::listings::CellLineParts parts = zlvo::listings::SplitCellLine(l);
        if (parts.head.size() + parts.badge.size() + parts.rest.size() > l.size()) std::abort();
    }
    return 0;
}
