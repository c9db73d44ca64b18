// The listings grid's rules: shape, labels, cut, placement, scroll ranges, cell lines, hints.
#include "listings/grid_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zlvo::listings {

// Turns numbers and texts into the grid's shape, labels, cell places, sizes and split lines by
// plain calculation. Only GridPlacement keeps state between calls, and its Add must run in display
// order, because each place depends on the units already used in the row. CellAtMinute and
// NeighbourCell then search the resulting CellPlace records. Left and right moves rely on a row's
// cells standing next to each other in the vector, as Add produces them.
GridShape ApplyGridValue(GridShape shape, std::uint32_t value) {
    const int columns = static_cast<int>(value & 0xFFFFu);
    const int hour = static_cast<int>(value >> 16);
    shape.columns = std::max(1, columns);
    if (hour >= 0 && hour <= 23) shape.firstHour = hour;
    return shape;
}

std::vector<std::string> HeaderLabels(int firstHour, int columns) {
    std::vector<std::string> labels;
    for (int i = 0; i < columns; ++i) {
        // Two columns make an hour, so 4 columns from hour 23 read 11:00 pm, 11:30 pm, 0:00 am and
        // 0:30 am.
        const int h = (firstHour + i / 2) % 24;
        const char* minutes = i % 2 == 0 ? "00" : "30";
        const int shown = h <= 12 ? h : h - 12;
        char text[16];
        std::snprintf(text, sizeof text, "%d:%s %s", shown, minutes, h < 12 ? "am" : "pm");
        labels.emplace_back(text);
    }
    return labels;
}

std::string CutCellText(std::string_view text) {
    // The length limit comes first, so an "xx1" or a tilde beyond the 64th character plays no part
    // in the later cuts.
    std::string t(text.substr(0, kGridCellTextLimit));
    if (const auto xx = t.find("xx1"); xx != std::string::npos) t.resize(xx);
    const auto first = t.find('~');
    if (first == std::string::npos) return t;
    const auto second = t.find('~', first + 1);
    if (second == std::string::npos) return t;
    // The second tilde, its code letter and one more character go too, as far as the text goes.
    const std::size_t end = std::min(t.size(), second + 3);
    // In "8:00 ~K CNN ~L Title" the tildes stand at 5 and 12, so characters 5 to 14 go and "8:00
    // Title" is left.
    t.erase(first, end - first);
    return t;
}

// --- Placement -----------------------------------------------------------------------------------

GridPlacement::GridPlacement(int columnsPerRow, int columnWidth, int rowHeight)
    : m_nColumnsPerRow(std::max(1, columnsPerRow)), m_nColumnWidth(columnWidth), m_nRowHeight(rowHeight) {}

// A cursor of pixels and units moves right with each cell and drops a row when the units run out.
// With 4 columns, spans 2, 1 and 2 put the third cell at unit 0 of row 1, since 3 + 2 exceeds 4,
// and the last unit of row 0 stays empty.
std::optional<CellPlace> GridPlacement::Add(int span) {
    if (m_nCellCount >= kGridMaxCells) return std::nullopt;
    span = std::clamp(span, 1, m_nColumnsPerRow);
    m_nWidestRow = std::max(m_nWidestRow, m_nUnitsInRow);
    if (m_nUnitsInRow > 0 && m_nColumnsPerRow < m_nUnitsInRow + span) {
        m_nNextY += m_nRowHeight;
        m_nNextX = 0;
        m_nUnitsInRow = 0;
        ++m_nRowsUsed;
    }
    CellPlace place;
    place.x = m_nNextX;
    place.y = m_nNextY;
    place.width = span * m_nColumnWidth;
    place.height = m_nRowHeight;
    place.row = m_nRowsUsed - 1;
    place.firstUnit = m_nUnitsInRow;
    place.span = span;
    // A row that becomes full here is not closed until another cell arrives, so RowsUsed does not
    // count an empty row below the last cell.
    m_nNextX += place.width;
    m_nUnitsInRow += span;
    m_nWidestRow = std::max(m_nWidestRow, m_nUnitsInRow);
    ++m_nCellCount;
    return place;
}

GridSize CellAreaSize(const GridGeometry& g, int vScrollWidth, int hScrollHeight, int border) {
    GridSize size;
    size.width = static_cast<int>(g.visibleWidthUnits * g.columnWidth * 0.35) + vScrollWidth + 2 * border;
    size.height = hScrollHeight + g.visibleRows * g.rowHeight + border;
    return size;
}

int VerticalScrollRange(int rowHeight, int rowsUsed, int hScrollHeight, int border, int controlHeight) {
    return rowHeight * rowsUsed + hScrollHeight + 2 * border - controlHeight;
}

// When the control has the size from CellAreaSize, bar and borders cancel out: 4 columns of 120
// pixels in a 420-pixel view leave 60 to scroll.
int HorizontalScrollRange(int columns, int columnWidth, int vScrollWidth, int border, int controlWidth) {
    return columns * columnWidth + vScrollWidth + 2 * border - controlWidth;
}

// --- Painting a cell -----------------------------------------------------------------------------

CellLines SplitCellText(std::string_view text, int buttonWidth, int averageCharWidth) {
    CellLines lines;
    // Returning here also protects the clamp below, whose upper bound would otherwise be 0, under
    // its lower bound of 1.
    if (text.empty()) return lines;
    const bool tilde = !text.empty() && text.front() == '~';
    const int a = std::max(1, averageCharWidth);
    const int available = buttonWidth - (tilde ? 5 : 0);
    if (available >= static_cast<int>(text.size()) * a) {
        lines.first = std::string(text);
        return lines;
    }
    int n = buttonWidth / a - (tilde ? 4 : 0);
    n = std::clamp(n, 1, static_cast<int>(text.size()));
    // Back to the last space before the cut, when there is one.
    if (n < static_cast<int>(text.size())) {
        // One character past the cut is searched too, so a word ending exactly there stays whole:
        // with room for 12, "Evening News Hour" splits after "News", not after "Evening". A space
        // at position 0 is not used, as it would leave the first line empty.
        const auto space = text.substr(0, static_cast<std::size_t>(n) + 1).rfind(' ');
        if (space != std::string_view::npos && space > 0) n = static_cast<int>(space);
    }
    lines.first = std::string(text.substr(0, static_cast<std::size_t>(n)));
    std::string_view rest = text.substr(static_cast<std::size_t>(n));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // A rest that is still too wide keeps as many characters as the first line could hold.
    const int fit = std::max(1, buttonWidth / a - (tilde ? 4 : 0));
    if (static_cast<int>(rest.size()) * a > buttonWidth) rest = rest.substr(0, static_cast<std::size_t>(fit));
    lines.second = std::string(rest);
    return lines;
}

CellLineParts SplitCellLine(std::string_view line) {
    CellLineParts parts;
    const auto tilde = line.find('~');
    parts.head = std::string(line.substr(0, tilde));
    if (tilde == std::string_view::npos) return parts;
    parts.hasBadge = true;
    // The minimum matters for a line ending in a tilde, because substr throws when its start lies
    // past the end. "8:00 ~K CNN ~L Title" yields the badge "CNN" and the rest "Title".
    const std::size_t from = std::min(line.size(), tilde + 2);
    const auto next = line.find('~', from);
    std::string_view badge = line.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from);
    if (!badge.empty()) badge.remove_suffix(1);
    while (!badge.empty() && badge.front() == ' ') badge.remove_prefix(1);
    parts.badge = std::string(badge);
    if (next != std::string_view::npos) {
        std::string_view rest = line.substr(std::min(line.size(), next + 2));
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        parts.rest = std::string(rest);
    }
    return parts;
}

// --- Channels ------------------------------------------------------------------------------------

ChannelHint GridChannelHint(int selected, bool onCreation) {
    char text[128];
    ChannelHint hint;
    if (selected > kGridMaxChannels) {
        std::snprintf(text, sizeof text, "You have selected %d too many channels", selected - kGridMaxChannels);
        hint.doneEnabled = false;
    } else if (selected == kGridMaxChannels && !onCreation) {
        std::snprintf(text, sizeof text, "Hit \"Done\" to receive your selections");
    } else {
        std::snprintf(text, sizeof text,
                      "Choose up to %d channels and hit \"Done\". Click once to select, again to deselect.",
                      kGridMaxChannels - selected);
    }
    hint.text = text;
    return hint;
}

std::string ChannelCountText(int selected) {
    char text[64];
    if (selected > kGridMaxChannels)
        std::snprintf(text, sizeof text, "You have selected %d too many", selected - kGridMaxChannels);
    else
        std::snprintf(text, sizeof text, "Select up to %d channels", kGridMaxChannels - selected);
    return text;
}

std::string ChannelSearchText(const std::vector<std::string>& shortNames, std::size_t* taken) {
    std::string text;
    std::size_t n = 0;
    for (const std::string& name : shortNames) {
        const std::size_t grown = text.size() + (n ? 1 : 0) + name.size();
        // The first name that does not fit ends the list, even if a shorter one follows, so
        // `taken` counts a run from the start and the caller can trim its own list to match.
        if (grown > kGridChannelTextLimit) break;
        if (n) text += '^';
        text += name;
        ++n;
    }
    if (taken) *taken = n;
    return text;
}

std::vector<std::string> GridSearchFields(std::string_view channelText, std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    char day[8];
    std::snprintf(day, sizeof day, "%02d", tm.tm_mday);
    // ListingsGrid::ChannelSearch uses each position as the form field's number, so the day must
    // stay at 3 and the channels at 4.
    return {"", "", "", day, std::string(channelText)};
}

// --- The current time and the keyboard -----------------------------------------------------------

std::optional<int> MinutesIntoGrid(int firstHour, int columns, int minuteOfDay) {
    int offset = minuteOfDay - firstHour * 60;
    // For 4 columns from hour 23, half past midnight gives 30 - 1380 + 1440 = 90, inside the 120
    // minutes. For 4 columns from hour 19, 6 pm gives 1380 and so no place.
    if (offset < 0) offset += 24 * 60;
    if (offset >= columns * 30) return std::nullopt;
    return offset;
}

bool CellCoversMinute(const CellPlace& cell, int minutesIntoGrid) {
    // The end is exclusive, so minute 60 belongs to the cell starting at unit 2 and not to the one
    // ending there.
    return minutesIntoGrid >= cell.firstUnit * 30 && minutesIntoGrid < (cell.firstUnit + cell.span) * 30;
}

int CellAtMinute(const std::vector<CellPlace>& cells, int row, int minutesIntoGrid) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].row == row && CellCoversMinute(cells[i], minutesIntoGrid)) return static_cast<int>(i);
    return -1;
}

int NeighbourCell(const std::vector<CellPlace>& cells, int current, GridMove move) {
    if (current < 0 || current >= static_cast<int>(cells.size())) return current;
    const CellPlace& from = cells[static_cast<std::size_t>(current)];
    const int count = static_cast<int>(cells.size());
    auto sameRow = [&](int i) { return i >= 0 && i < count && cells[static_cast<std::size_t>(i)].row == from.row; };
    switch (move) {
    case GridMove::Left: return sameRow(current - 1) ? current - 1 : current;
    case GridMove::Right: return sameRow(current + 1) ? current + 1 : current;
    case GridMove::RowStart: {
        int i = current;
        while (sameRow(i - 1)) --i;
        return i;
    }
    case GridMove::RowEnd: {
        int i = current;
        while (sameRow(i + 1)) ++i;
        return i;
    }
    case GridMove::Up:
    case GridMove::Down: {
        const int row = from.row + (move == GridMove::Up ? -1 : 1);
        const int middle = from.x + from.width / 2;
        int best = -1;
        int bestDistance = 0;
        for (int i = 0; i < count; ++i) {
            const CellPlace& c = cells[static_cast<std::size_t>(i)];
            if (c.row != row) continue;
            // Zero when the middle falls inside the cell, otherwise the pixels to its nearer edge:
            // a middle at 360 is 241 away from a cell covering 0 to 119. On a tie the earlier cell
            // wins.
            const int distance = middle < c.x ? c.x - middle : middle >= c.x + c.width ? middle - (c.x + c.width - 1) : 0;
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best < 0 ? current : best;
    }
    }
    return current;
}

} // namespace zlvo::listings
