// The listings grid's rules, free of any window code: the timetable's shape and time labels, the
// cut of a cell text, where each cell goes, the scroll ranges, the cell's two lines and badge, the
// channel hint and search text, the current time's place and moving the focus from cell to cell.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::listings {

inline constexpr int kGridMaxCells = 201;     // cells 0..200; later ones are ignored
inline constexpr int kGridMaxChannels = 20;   // channels the user is meant to choose
inline constexpr int kGridCellTextLimit = 64; // characters a cell keeps
inline constexpr std::size_t kGridChannelTextLimit = 359; // what one form field carries

// The fixed geometry of the timetable, in pixels of the grid window.
struct GridGeometry {
    int x = 75;                // left edge of the cell area
    int y = 210;               // top edge of the cell area
    int visibleWidthUnits = 10; // times column width times 0.35 gives the visible width
    int visibleRows = 5;
    int columnWidth = 120;     // one half hour
    int rowHeight = 40;        // one channel
};

// The first hour (0..23) and the number of half-hour columns of the timetable.
struct GridShape {
    int firstHour = 19;
    int columns = 4;
};
// Set-data 1058: the low half of `value` is the column count, the high half the first hour. A
// count of 0 is taken as one column; an hour outside 0..23 leaves the first hour as it was.
GridShape ApplyGridValue(GridShape shape, std::uint32_t value);

// The time header's labels: "7:00 pm", "7:30 pm", ... for each column; hours past 23 go round
// to the next day's ("0:00 am").
std::vector<std::string> HeaderLabels(int firstHour, int columns);

// A cell's text as the grid keeps it: at most 64 characters; cut where "xx1" begins; then, with
// two tildes, everything from the first tilde through the character after the second tilde's
// code letter is removed ("8:00 ~K CNN ~L Title" keeps "8:00 Title"). One tilde: unchanged.
std::string CutCellText(std::string_view text);

// --- Placement -----------------------------------------------------------------------------------

// Where one cell went: pixels inside the cell area's canvas, and its row and half-hour units.
struct CellPlace {
    int x = 0, y = 0, width = 0, height = 0;
    int row = 0;       // 0-based channel row
    int firstUnit = 0; // first half-hour column it covers
    int span = 1;      // half hours it covers
};

// The cell area's running state: cells go left to right along a row until its half-hour units
// are used up, then on the next row.
class GridPlacement final {
public:
    GridPlacement(int columnsPerRow, int columnWidth, int rowHeight);
    // Places a cell `span` half hours wide. Empty once 201 cells exist. A span below 1 counts as
    // 1 and one wider than the timetable as the whole row; a cell that does not fit in what is
    // left of a row starts the next one (an empty row takes any cell).
    std::optional<CellPlace> Add(int span);
    int RowsUsed() const { return m_nRowsUsed; }
    int WidestRow() const { return m_nWidestRow; }
    int CellCount() const { return m_nCellCount; }
    int ColumnsPerRow() const { return m_nColumnsPerRow; }
    int ColumnWidth() const { return m_nColumnWidth; }
    int RowHeight() const { return m_nRowHeight; }

private:
    int m_nRowsUsed = 1;
    int m_nColumnsPerRow;
    int m_nColumnWidth;
    int m_nRowHeight;
    int m_nWidestRow = 0;
    int m_nCellCount = 0;
    int m_nNextX = 0;
    int m_nNextY = 0;
    int m_nUnitsInRow = 0;
};

// Size of the cell area: the visible width (units x column width x 0.35, truncated) plus a
// vertical scroll bar and two borders; the visible rows plus a horizontal scroll bar and a border.
struct GridSize {
    int width = 0;
    int height = 0;
};
GridSize CellAreaSize(const GridGeometry& g, int vScrollWidth, int hScrollHeight, int border);

// The scroll ranges (maximum positions; 0 or less hides the bar), from the control's own size:
// vertical = row height x rows + horizontal bar + 2 borders - height, horizontal = columns x
// column width + vertical bar + 2 borders - width.
int VerticalScrollRange(int rowHeight, int rowsUsed, int hScrollHeight, int border, int controlHeight);
int HorizontalScrollRange(int columns, int columnWidth, int vScrollWidth, int border, int controlWidth);

// --- Painting a cell -----------------------------------------------------------------------------

// The cell text on one or two lines: it fits when width >= length x average character width;
// otherwise the first line takes width / average characters (4 fewer for a text starting with a
// tilde), moved back to the last space before that point when there is one.
struct CellLines {
    std::string first;
    std::string second; // empty: one line
};
CellLines SplitCellText(std::string_view text, int buttonWidth, int averageCharWidth);

// One line of a cell: the text before the first tilde; then, when a tilde follows, a badge (from
// the second character after it up to the next tilde, less its last character) and the text after
// the next tilde and its code letter.
struct CellLineParts {
    std::string head;
    bool hasBadge = false;
    std::string badge;
    std::string rest;
};
CellLineParts SplitCellLine(std::string_view line);

// --- Channels ------------------------------------------------------------------------------------

// The hint over the channel list for `selected` channels, and whether Done may be pressed. On
// creation exactly 20 shows the "Choose up to" text with 0.
struct ChannelHint {
    std::string text;
    bool doneEnabled = true;
};
ChannelHint GridChannelHint(int selected, bool onCreation);
// The My Primetime Grid dialog's counting text.
std::string ChannelCountText(int selected);

// The channel search text: the short names in list order joined with "^". Only as many names as
// fit whole in one form field are taken; `taken` says how many.
std::string ChannelSearchText(const std::vector<std::string>& shortNames, std::size_t* taken = nullptr);
// The channel search's five form fields: three empty, today's day of month "%02d", the channels.
std::vector<std::string> GridSearchFields(std::string_view channelText, std::time_t now);

// --- The current time and the keyboard -----------------------------------------------------------

// Minutes from the timetable's start to `minuteOfDay` (0..1439), when that lies inside it; a
// timetable running past midnight takes the early hours as the next day's.
std::optional<int> MinutesIntoGrid(int firstHour, int columns, int minuteOfDay);
// Whether a cell covers the minute `minutesIntoGrid`.
bool CellCoversMinute(const CellPlace& cell, int minutesIntoGrid);
// The cell under the minute in `row`, or -1.
int CellAtMinute(const std::vector<CellPlace>& cells, int row, int minutesIntoGrid);

enum class GridMove { Left, Right, Up, Down, RowStart, RowEnd };
// The cell the focus moves to from `current`: the neighbour in its row, or in the row above or
// below the one that covers the middle of the current cell (or the nearest one). `current`
// itself when there is none that way.
int NeighbourCell(const std::vector<CellPlace>& cells, int current, GridMove move);

} // namespace zlvo::listings
