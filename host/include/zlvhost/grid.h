// The primetime grid of the service: the grid page (its marker, the first hour and column count,
// the title and the channel search's fields), the timetable's cells built from the listings, one
// row per chosen channel whose spans fill the columns exactly, and the grid listing pages that
// carry them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zlvhost/content.h"
#include "zlvhost/page_writer.h"

namespace zlvhost {

inline constexpr pages::Marker kGridPage{'w', '/'};
inline constexpr int kGridMaxCells = 201; // the client keeps no more
inline constexpr int kGridCellsPerPage = pages::kHitsPerPage;

// The timetable's window: the first hour of the day and the number of half hours.
struct GridWindow {
    int firstHour = 19;
    int columns = 10;
};
// The window shown at local time `minuteOfDay`: primetime (7 pm to midnight) in the evening,
// otherwise the four hours from the current hour, so that now is always in it.
GridWindow GridWindowAt(int minuteOfDay);

// One box of the timetable.
struct GridCell {
    int row = 0;               // channel row of the timetable (0-based, in the channel text's order)
    int span = 1;              // half hours
    std::string text;          // "8:00 ~K CNN ~L Title", or "No listing"
    std::optional<ListingHit> hit; // the programme; none for a gap
    std::string channel;       // the channel's short name as asked for
    std::int64_t from_min = 0; // the half hours it covers, wall-clock minutes since 1970
    std::int64_t to_min = 0;
};

// The cells for the channels of `channelText` (short names joined by "^"), on the day of month
// `day` (within today and the 13 days after; otherwise today), row by row in the text's order.
// Programmes are clipped to the window and gaps filled with "No listing" cells, so every row's
// spans add up to the column count; an unknown channel gets one "No listing" row. Only whole rows
// within 201 cells are kept.
std::vector<GridCell> BuildGrid(const Listings* listings, int area, std::string_view channelText, int day,
                                const GridWindow& window, std::int64_t today);

// The record text of a cell: the programme's record, or a short note for a gap.
std::vector<std::string> GridCellRecord(int area, const GridCell& cell);
std::string GridCellTitle(const GridCell& cell);

// "7:30" or "12:00": the start time in a cell's text.
std::string GridTime(std::int64_t start_min);
// "19 10": the grid page's text after its marker (first hour, column count).
std::string GridShapeText(const GridWindow& window);

// The grid page: marker, shape text, title, and the prompt of form field `promptField` (-1: the
// cursor of a form opened by its keyword, pages::WriteFirstFieldCursor).
void WriteGridPage(vtx::PageWriter& w, const GridWindow& window, std::string_view title, std::string_view area,
                   int promptField);
// Page `page` (0-based) of the grid listing: the grid kind's marker, the listing marker, the title,
// a description, the page's cells (code, span as two digits, text) and the count line.
void WriteGridListPage(vtx::PageWriter& w, std::string_view title, const std::vector<GridCell>& cells, int page);
inline int GridPageCount(std::size_t cells) {
    return cells == 0 ? 0 : static_cast<int>((cells + kGridCellsPerPage - 1) / kGridCellsPerPage);
}

} // namespace zlvhost
