// The service session's primetime grid: the grid page with its channel search, the timetable's
// listing pages, and a box's record (Guide goes back to the grid).
#include "zlvhost/session.h"

#include <algorithm>
#include <ctime>
#include "text_util.h"

namespace zlvhost {

using vtx::PageWriter;

namespace {

int LocalMinuteOfDay(std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 60 + tm.tm_min;
}

} // namespace

// "zlv_gtv" with the listing area's digits (the client completes it) opens the grid page.
bool Session::GridKeyword(const std::string& text, Output& out) {
    constexpr std::string_view kGrid = "zlv_gtv";
    if (text.rfind(kGrid, 0) != 0) return false;
    const std::string rest = text.substr(kGrid.size());
    if (!rest.empty() && !AllDigits(rest)) return false;
    if (!rest.empty()) {
        const int a = std::stoi(rest);
        m_area = a == 0 ? 0 : a == 1 ? 1 : 2;
    }
    m_gridWindow = GridWindowAt(LocalMinuteOfDay(m_svc.now()));
    ShowGridPage(out, -1);
    return true;
}

void Session::ShowGridPage(Output& out, int promptField) {
    m_page = Page::GridForm;
    m_field = std::max(promptField, 0);
    if (promptField <= 0)
        for (auto& f : m_fields) f.clear();
    const Area& area = Areas()[static_cast<std::size_t>(m_area)];
    PageWriter w;
    WriteGridPage(w, m_gridWindow, "My Primetime Grid - " + area.name, area.name, promptField);
    out.bytes += w.Take();
}

void Session::RunGridSearch(Output& out) {
    m_field = 0;
    int day = -1;
    if (AllDigits(m_fields[3])) day = std::stoi(m_fields[3]);
    m_gridCells = BuildGrid(m_svc.listings, m_area, m_fields[4], day, m_gridWindow, m_svc.today());
    if (m_gridCells.empty()) {
        PageWriter w;
        pages::WriteNoMatch(w, "No channels were chosen for the grid");
        out.bytes += w.Take();
        return;
    }
    ShowGridListPage(out, 0);
}

void Session::ShowGridListPage(Output& out, int page) {
    m_page = Page::GridList;
    m_gridPage = std::clamp(page, 0, std::max(0, GridPageCount(m_gridCells.size()) - 1));
    PageWriter w;
    WriteGridListPage(w, "My Primetime Grid - " + Areas()[static_cast<std::size_t>(m_area)].name, m_gridCells, m_gridPage);
    out.bytes += w.Take();
}

void Session::OpenGridCell(Output& out, int cell) {
    const GridCell& c = m_gridCells[static_cast<std::size_t>(cell)];
    m_origin = Origin::Grid;
    m_recordHit = cell;
    m_recordTitle = GridCellTitle(c);
    m_recordLines = GridCellRecord(m_area, c);
    ShowRecordStart(out);
}

bool Session::HandleGrid(const std::string& text, int key, Output& out) {
    const bool record = m_page == Page::Record && m_origin == Origin::Grid;
    if (m_page != Page::GridList && !record) return false;
    // A box by its number (as the client's list sends it), from the grid or from a box's record.
    if (key == kKeySend && !text.empty()) {
        if (AllDigits(text)) {
            const int cell = std::stoi(text) - 1;
            if (cell >= 0 && cell < static_cast<int>(m_gridCells.size())) OpenGridCell(out, cell);
            else Message(out, "Choose a box of the grid");
        } else if (!Keyword(text, out)) {
            Message(out, "Choose a box of the grid");
        }
        return true;
    }
    if (record) {
        // Reading on, and Guide back to the grid, as every record; other keys go to the grid page.
        if (key == kKeyNext || key == kKeyGuide || key == kKeyBack || key == kKeySend) return false;
        ShowGridPage(out, 0);
        return true;
    }
    const int pages = GridPageCount(m_gridCells.size());
    if (key == kKeyNext) {
        if (m_gridPage + 1 < pages) ShowGridListPage(out, m_gridPage + 1);
        else Message(out, "This is the last page of the grid");
    } else if (key == kKeyBack) {
        if (m_gridPage > 0) ShowGridListPage(out, m_gridPage - 1);
        else ShowGridPage(out, 0);
    } else if (key == kKeySend || key == kKeyGuide) {
        // Guide returns to the grid; the client adds no cells from a page it has seen.
        ShowGridListPage(out, m_gridPage);
    } else {
        // Index or Repeat: a new channel search starts from the grid page.
        ShowGridPage(out, 0);
    }
    return true;
}

} // namespace zlvhost
