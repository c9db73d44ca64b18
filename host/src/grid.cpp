// The primetime grid: its window, its cells from the listings and its pages.
#include "zlvhost/grid.h"

#include "text_util.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zlvhost {

using vtx::PageWriter;

namespace {

// Builds a table of half-hour boxes for the wanted channels and writes it out as terminal pages.
// The channel text is split into names, each name becomes one row, and the listings found for it
// are rounded to half hours with gap cells between them. Times are minutes on one running count in
// which day d begins at d * 1440, so a window may cross midnight without special arithmetic. The
// resulting cells feed both the list page and the record shown for a single box.
std::vector<std::string> SplitChannels(std::string_view text) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    // The equals sign allows a last pass at the very end of the text, which yields an empty name
    // that is dropped. "A^^B" gives two names, and empty text gives none.
    while (pos <= text.size()) {
        std::size_t caret = text.find('^', pos);
        if (caret == std::string_view::npos) caret = text.size();
        std::string name = Trim(text.substr(pos, caret - pos));
        if (!name.empty()) names.push_back(std::move(name));
        pos = caret + 1;
    }
    return names;
}

// Compares without regard to case and returns the first matching index, or -1 for a channel the
// area lacks.
int ChannelRow(const Area& area, std::string_view name) {
    const std::string wanted = Lower(name);
    for (std::size_t i = 0; i < area.channels.size(); ++i)
        if (Lower(area.channels[i].shortName) == wanted) return static_cast<int>(i);
    return -1;
}

std::string Clock(std::int64_t minutes) {
    // The second remainder brings negative times into range: -30 becomes 1410, which prints as
    // 11:30 pm.
    const int minuteOfDay = static_cast<int>(((minutes % 1440) + 1440) % 1440);
    const int h = minuteOfDay / 60, m = minuteOfDay % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", h % 12 == 0 ? 12 : h % 12, m, h < 12 ? "am" : "pm");
    return text;
}

// A cell without a hit; the empty hit is what later marks it as a gap.
GridCell Gap(int row, const std::string& channel, int units, std::int64_t from_min) {
    GridCell cell;
    cell.row = row;
    cell.span = units;
    cell.text = "No listing";
    cell.channel = channel;
    cell.from_min = from_min;
    cell.to_min = from_min + 30LL * units;
    return cell;
}

// One channel's row: its programmes over the window in half-hour units, the gaps filled.
std::vector<GridCell> BuildRow(const Listings* listings, int areaIndex, const Area& area, int row,
                               const std::string& name, const std::vector<std::int64_t>& days, std::int64_t start_min,
                               int columns, std::int64_t today) {
    std::vector<GridCell> cells;
    const int channel = ChannelRow(area, name);
    std::vector<ListingHit> hits;
    // Without listings or a known channel there are no hits, and the row ends up as one gap over
    // the full width.
    if (listings && channel >= 0) {
        for (std::int64_t d : days) {
            ListingQuery q;
            q.area = areaIndex;
            q.network = area.channels[static_cast<std::size_t>(channel)].shortName;
            q.day = DateFromDays(d).day;
            for (const ListingHit& h : listings->Search(q, today)) hits.push_back(h);
        }
    }
    // The loop below fills the row from left to right and needs the hits in order of start; a
    // programme arriving late would be cut or dropped.
    std::sort(hits.begin(), hits.end(), [](const ListingHit& a, const ListingHit& b) { return a.start_min < b.start_min; });
    const std::int64_t end_min = start_min + 30LL * columns;
    // An unknown channel is shown under the name as it was typed.
    const std::string shown = channel >= 0 ? area.channels[static_cast<std::size_t>(channel)].shortName : name;
    int cursor = 0; // units filled so far
    for (const ListingHit& h : hits) {
        // A length of at least one minute, so a programme with none still gets a box.
        const std::int64_t from = h.start_min, to = h.start_min + std::max(1, h.programme->duration_min);
        if (to <= start_min || from >= end_min) continue;
        // The start is rounded down and the end up to a half hour. In a window from 19:00, a
        // programme from 19:45 to 20:15 has u0 = 45 / 30 = 1 and u1 = (75 + 29) / 30 = 3, so its
        // box covers 19:30 to 20:30.
        int u0 = static_cast<int>((std::max(from, start_min) - start_min) / 30);
        int u1 = static_cast<int>((std::min(to, end_min) - start_min + 29) / 30);
        // An earlier box keeps its units. After the example above the cursor is 3, so a programme
        // from 20:15 to 21:00 moves from unit 2 to 3 and gets one unit; one ending at 20:30 gets
        // none and is skipped.
        u0 = std::max(u0, cursor);
        if (u1 <= u0) continue; // within a half hour already shown
        if (u0 > cursor) cells.push_back(Gap(row, shown, u0 - cursor, start_min + 30LL * cursor));
        GridCell cell;
        cell.row = row;
        cell.span = u1 - u0;
        // Shows the true start, even one before the window, while from_min and to_min below hold
        // the rounded edges of the box.
        cell.text = GridTime(from) + " ~K " + vtx::CleanField(shown) + " ~L " + vtx::CleanField(h.programme->title);
        cell.hit = h;
        cell.channel = shown;
        cell.from_min = start_min + 30LL * u0;
        cell.to_min = start_min + 30LL * u1;
        cells.push_back(std::move(cell));
        cursor = u1;
    }
    // Fills the rest, so the spans of a row add up to the number of columns.
    if (cursor < columns) cells.push_back(Gap(row, shown, columns - cursor, start_min + 30LL * cursor));
    return cells;
}

std::string Cut(std::string text, std::size_t size) {
    if (text.size() > size) text.resize(size);
    return text;
}

} // namespace

// From 19:00 on the window stays at 19:00 with ten half hours, ending at midnight. Earlier it
// starts at the current hour and has eight: 14:50 gives 14:00 to 18:00.
GridWindow GridWindowAt(int minuteOfDay) {
    const int hour = std::clamp(minuteOfDay / 60, 0, 23);
    if (hour >= 19) return {19, 10};
    return {hour, 8};
}

std::string GridTime(std::int64_t start_min) {
    const int minuteOfDay = static_cast<int>(((start_min % 1440) + 1440) % 1440);
    const int h = minuteOfDay / 60;
    char text[8];
    std::snprintf(text, sizeof text, "%d:%02d", h % 12 == 0 ? 12 : h % 12, minuteOfDay % 60);
    return text;
}

// Both numbers are held to two digits, so the text has a fixed length of five, such as "19 10".
// The limits match those in BuildGrid, so the shape sent agrees with the cells built.
std::string GridShapeText(const GridWindow& window) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d %02d", std::clamp(window.firstHour, 0, 23), std::clamp(window.columns, 1, 99));
    return text;
}

std::vector<GridCell> BuildGrid(const Listings* listings, int area, std::string_view channelText, int day,
                                const GridWindow& window, std::int64_t today) {
    area = std::clamp(area, 0, kAreaCount - 1);
    const Area& a = Areas()[static_cast<std::size_t>(area)];
    // Today is the fallback when none of the next 14 days, today included, matches the wanted day.
    std::int64_t first = today;
    for (std::int64_t d = today; d < today + 14; ++d)
        if (DateFromDays(d).day == day) {
            first = d;
            break;
        }
    const int columns = std::clamp(window.columns, 1, 99);
    const std::int64_t start_min = first * 1440 + std::clamp(window.firstHour, 0, 23) * 60LL;
    // The day itself, and the next one when the window runs past midnight.
    std::vector<std::int64_t> days{first};
    // The minus one tests the last minute inside the window. From 19:00 with ten columns that is
    // minute 1439, still the same day; from 22:00 with eight columns the window reaches 02:00 and
    // the next day is added.
    if ((start_min + 30LL * columns - 1) / 1440 > first) days.push_back(first + 1);
    std::vector<GridCell> cells;
    int row = 0;
    for (const std::string& name : SplitChannels(channelText)) {
        std::vector<GridCell> rowCells = BuildRow(listings, area, a, row, name, days, start_min, columns, today);
        // Rows are kept whole: the first one that would pass the limit is left out, along with
        // those after it.
        if (cells.size() + rowCells.size() > static_cast<std::size_t>(kGridMaxCells)) break;
        cells.insert(cells.end(), rowCells.begin(), rowCells.end());
        ++row;
    }
    return cells;
}

std::string GridCellTitle(const GridCell& cell) { return cell.hit ? cell.hit->programme->title : std::string("No listing"); }

std::vector<std::string> GridCellRecord(int area, const GridCell& cell) {
    const Area& a = Areas()[static_cast<std::size_t>(std::clamp(area, 0, kAreaCount - 1))];
    if (cell.hit) return ListingRecord(a, *cell.hit);
    // Keeps the name as typed unless the area knows the channel, in which case the long name
    // replaces it.
    std::string channel = cell.channel;
    for (const Channel& c : a.channels)
        if (Lower(c.shortName) == Lower(cell.channel)) channel = c.longName + " (" + c.shortName + ")";
    std::vector<std::string> lines = pages::WrapText("There is no listing for " + channel + " from " + Clock(cell.from_min) +
                                                     " to " + Clock(cell.to_min) + ".");
    lines.push_back("");
    for (const auto& l : pages::WrapText("Choose another box of the grid, or GUIDE to go back to it.")) lines.push_back(l);
    return lines;
}

void WriteGridPage(PageWriter& w, const GridWindow& window, std::string_view title, std::string_view area,
                   int promptField) {
    w.ClearScreen();
    // The shape text right after the marker, up to the first cursor move; the title from row 5.
    pages::WriteMarker(w, kGridPage);
    w.Raw(GridShapeText(window));
    w.MoveTo(5, 1).Text(Cut(vtx::CleanText(title), 99));
    w.MoveTo(6, 2).Text("Area: " + std::string(area));
    // The first three fields have no label, but keep their places so that the row numbers still
    // match the field numbers.
    static const char* const kLabels[] = {"", "", "", "Day:", "Channels:"};
    for (int i = 0; i < 5; ++i) {
        std::string line = std::string(" ") + kLabels[i];
        // Pads the label so that the dots begin exactly at the field column.
        line.resize(pages::kFieldColumn - 1, ' ');
        w.MoveTo(pages::kFirstFieldRow + i, 1).Text(line).Repeat('.', 16);
    }
    w.MoveTo(15, 2).Text("Channels: short names joined by ^");
    w.MoveTo(22, 2).Text("NEXT: next field   SEND: the grid");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    // A negative number means that no particular field is asked for, so the cursor goes to the
    // first one.
    if (promptField < 0) pages::WriteFirstFieldCursor(w);
    else pages::WriteFieldPrompt(w, promptField);
}

void WriteGridListPage(PageWriter& w, std::string_view title, const std::vector<GridCell>& cells, int page) {
    w.ClearScreen();
    // Two markers in a row would also read as a third one across them: SI keeps them apart.
    pages::WriteMarker(w, pages::kListingKindGrid);
    w.Byte(vtx::SI);
    pages::WriteMarker(w, pages::kListing);
    w.Text(Cut(vtx::CleanText(title), 99));
    const int pages = GridPageCount(cells.size());
    w.MoveTo(5, 1).Text("Your grid: " + std::to_string(cells.size()) + " boxes");
    // Pages count from zero. A negative page shows the first, and one past the end shows no
    // entries.
    const std::size_t first = static_cast<std::size_t>(std::max(page, 0)) * kGridCellsPerPage;
    for (std::size_t i = first; i < cells.size() && i < first + kGridCellsPerPage; ++i) {
        const GridCell& c = cells[i];
        std::string code = c.hit ? HitCode(c.hit->index) : std::string("GRID0");
        // Exactly five characters, or the span and the text after it would leave their fixed
        // offsets.
        code.resize(5, ' ');
        char span[8];
        std::snprintf(span, sizeof span, "%02d", std::clamp(c.span, 1, 99));
        // Code, five blanks, the span in two digits, then the text (the entry's offsets 0, 10, 12).
        w.MoveTo(6 + 2 * static_cast<int>(i - first), 1).Attribute(vtx::kWhite);
        w.Raw(code).Raw("     ").Raw(span).Text(Cut(vtx::CleanText(c.text), 900));
    }
    // A one-character rule repeated once, then the count line (the parser resumes here after a record).
    w.MoveTo(21, 1);
    w.Repeat('-', 2);
    w.MoveTo(21, 11).Attribute(vtx::kWhite).Raw(std::to_string(cells.size()));
    // At least one page is named, so an empty grid reads "Page 1 of 1".
    w.MoveTo(22, 2).Text("Page " + std::to_string(page + 1) + " of " + std::to_string(std::max(pages, 1)));
    w.MoveTo(24, 2).Text(page + 1 < pages ? "NEXT: more   number+SEND: read" : "number+SEND: read   GUIDE: grid");
}

} // namespace zlvhost
