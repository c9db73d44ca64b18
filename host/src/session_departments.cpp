// The session's departments (Soaps, TV News, Grapevine, Shopping, Customer Service, TV Crossword,
// Live Events): a hit list of the department's items; a line opens its record, the area it names, a
// chat room, or a file's download page.
#include "zlvhost/session.h"

#include <algorithm>
#include "text_util.h"

namespace zlvhost {

namespace {
std::string ItemCode(int index) {
    char code[16];
    std::snprintf(code, sizeof code, "D%04d", (index + 1) % 10000);
    return code;
}
int ItemFromCode(const std::string& text) {
    if (text.size() != 5 || (text[0] != 'D' && text[0] != 'd') || !AllDigits(text.substr(1))) return -1;
    return std::stoi(text.substr(1)) - 1;
}
} // namespace

bool Session::DepartmentKeyword(const std::string& lowerText, Output& out) {
    // The keyword alone, or with the listing area's digits.
    std::size_t end = lowerText.size();
    while (end > 0 && lowerText[end - 1] >= '0' && lowerText[end - 1] <= '9') --end;
    const std::string word = lowerText.substr(0, end);
    const auto& words = DepartmentKeywords();
    if (std::find(words.begin(), words.end(), word) == words.end()) return false;
    if (end < lowerText.size()) {
        const int a = std::stoi(lowerText.substr(end, 5));
        m_area = a == 0 ? 0 : a == 1 ? 1 : 2;
    }
    m_department = MakeDepartment(word, m_svc.today(), m_svc.listings, m_area);
    ShowDepartment(out, 0);
    return true;
}

void Session::ShowDepartment(Output& out, int page) {
    m_page = Page::Department;
    const int count = static_cast<int>(m_department.items.size());
    const int pages = std::max(1, pages::HitListPageCount(count));
    m_departmentPage = std::clamp(page, 0, pages - 1);
    pages::HitListPage p;
    p.kind = pages::HitListKind::General;
    p.title = m_department.title;
    p.description = m_department.description;
    p.total = count;
    p.page = m_departmentPage;
    for (int i = m_departmentPage * pages::kHitsPerPage; i < count && i < (m_departmentPage + 1) * pages::kHitsPerPage; ++i)
        p.entries.push_back({ItemCode(i), m_department.items[static_cast<std::size_t>(i)].headline});
    vtx::PageWriter w;
    pages::WriteHitListPage(w, p);
    out.bytes += w.Take();
}

void Session::OpenDepartmentItem(Output& out, int item) {
    const DepartmentItem& it = m_department.items[static_cast<std::size_t>(item)];
    // Another area or a room comes on a page of its own: the index first makes the client put the
    // list's page away.
    if (!it.keyword.empty()) {
        ShowHome(out);
        if (!Keyword(it.keyword, out)) Message(out, "That area is not open");
        return;
    }
    if (!it.room.empty()) {
        const auto rooms = m_svc.community ? m_svc.community->Rooms() : std::vector<RoomInfo>{};
        const auto r = std::find_if(rooms.begin(), rooms.end(), [&](const RoomInfo& i) { return i.name == it.room; });
        if (r == rooms.end()) {
            Message(out, "That room is closed today");
        } else {
            ShowHome(out);
            EnterRoom(out, static_cast<int>(r - rooms.begin()));
        }
        return;
    }
    m_departmentPage = item / pages::kHitsPerPage;
    if (!it.file.empty()) {
        if (const files::File* f = files::FindFile(it.file)) ShowFileDescription(out, *f, true);
        else Message(out, "That file is not on offer today");
        return;
    }
    m_origin = Origin::Department;
    m_recordHit = -1;
    m_departmentPage = item / pages::kHitsPerPage;
    m_recordTitle = m_department.title;
    m_recordLines = it.lines.empty() ? MarkupRecordLines(it.text) : it.lines;
    ShowRecordStart(out);
}

bool Session::HandleDepartment(const std::string& text, int key, Output& out) {
    if (m_page != Page::Department) return false;
    if (text == "*") return false; // a star before Index or Guide addresses the service
    const int count = static_cast<int>(m_department.items.size());
    if (key == kKeySend && !text.empty()) {
        int item = ItemFromCode(text);
        // The client keeps every page of the list and numbers its lines from 1 across them.
        if (item < 0 && AllDigits(text)) item = std::stoi(text) - 1;
        if (item >= 0 && item < count) OpenDepartmentItem(out, item);
        else if (!Keyword(text, out)) Message(out, "Choose a line of the list");
        return true;
    }
    const int pages = pages::HitListPageCount(count);
    if (key == kKeyNext) {
        if (m_departmentPage + 1 < pages) ShowDepartment(out, m_departmentPage + 1);
        else Message(out, "This is the last page of the list");
    } else if (key == kKeyBack && m_departmentPage > 0) {
        ShowDepartment(out, m_departmentPage - 1);
    } else if (key == kKeyIndex || key == kKeyBack) {
        ShowHome(out);
    } else {
        ShowDepartment(out, m_departmentPage);
    }
    return true;
}

} // namespace zlvhost
