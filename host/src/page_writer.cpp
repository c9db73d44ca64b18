// Page writers: markers, commands, frames records, text records, hit lists and form prompts.
#include "zlvhost/page_writer.h"

#include <algorithm>
#include <cctype>

namespace zlvhost::pages {

using vtx::PageWriter;

namespace {

std::string Cut(std::string text, std::size_t size) {
    if (text.size() > size) text.resize(size);
    return text;
}

// A field of the frames record: cleaned of the item separator and the markup mark, cut.
std::string Item(std::string_view text, std::size_t size) { return Cut(vtx::CleanField(text), size) + "|"; }
std::string Item(int value) { return std::to_string(value) + "|"; }

void AppendEntry(std::string& out, const MenuEntry& e) {
    // Entry order of the record: slot, picture, label, description, command.
    out += Item(e.slot);
    out += Item(e.picture);
    out += Item(e.label, 63);
    out += Item(e.description, 255);
    out += Item(e.command, 15);
}

void AppendFrameBody(std::string& out, const MenuFrame& f) {
    const std::size_t n = std::min<std::size_t>(f.entries.size(), 16);
    out += Item(static_cast<int>(n));
    out += Item(f.title, 319);
    for (std::size_t i = 0; i < n; ++i) AppendEntry(out, f.entries[i]);
}

} // namespace

void WriteMarker(PageWriter& w, Marker m) { w.Marker(m.x, m.y); }

std::string CommandBytes(std::string_view text, int code) {
    std::string body;
    for (char c : vtx::CleanText(text))
        if (c >= 0x20 && c <= 0x7D) body.push_back(c);
    if (body.size() > 46) body.resize(46);
    if (code >= 0) {
        body += ' ';
        body += static_cast<char>('0' + (code / 10) % 10);
        body += static_cast<char>('0' + code % 10);
    } else {
        // Without a code the text is delivered whole: it must not end in digits (read as a code)
        // nor in "SEND" (read as the pages-waiting notice).
        if (!body.empty() && std::isdigit(static_cast<unsigned char>(body.back()))) body += '.';
        if (body.size() >= 4 && body.compare(body.size() - 4, 4, "SEND") == 0) body += ' ';
    }
    std::string out{vtx::US, '@', 'A', vtx::CAN, vtx::BEL};
    out += body;
    out += vtx::LF;
    return out;
}

void WriteCommand(PageWriter& w, std::string_view text, int code) { w.Raw(CommandBytes(text, code)); }

void WriteStatusRow(PageWriter& w, std::string_view text) {
    std::string body = vtx::CleanText(text);
    if (body.size() > 38) body.resize(38);
    if (!body.empty() && body.front() == 'N') body.insert(body.begin(), ' ');
    w.MoveTo(0, 1).Byte(vtx::CAN).Raw(body).Byte(vtx::LF);
}

void WriteNoMatch(PageWriter& w, std::string_view textStartingWithN) {
    std::string body = vtx::CleanText(textStartingWithN);
    if (body.empty() || body.front() != 'N') body.insert(0, "No match: ");
    if (body.size() > 38) body.resize(38);
    w.MoveTo(0, 1).Byte(vtx::CAN).Raw(body).Byte(vtx::LF);
}

std::string FramesRecordText(const FramesMenu& menu) {
    std::string out;
    out += Item(menu.heading, 1023);
    const std::size_t frames = std::min<std::size_t>(menu.frames.size(), 2);
    out += "FRAMES|";
    out += Item(static_cast<int>(frames));
    out += Item(menu.title, 63);
    out += Item(menu.value);
    const std::size_t submenus = std::min<std::size_t>(menu.submenus.size(), 20);
    out += "SUBMENUS|";
    out += Item(static_cast<int>(submenus));
    AppendEntry(out, menu.main);
    for (std::size_t i = 0; i < frames; ++i) {
        out += "FRAME|";
        AppendFrameBody(out, menu.frames[i]);
    }
    for (std::size_t i = 0; i < submenus; ++i) {
        out += Item(menu.submenus[i].name, 63);
        AppendFrameBody(out, menu.submenus[i].frame);
    }
    return out;
}

void WriteFramesPage(PageWriter& w, const FramesMenu& menu, bool newUser, std::string_view prompt) {
    w.ClearScreen();
    WriteMarker(w, newUser ? kNewUserFrames : kLoginFrames);
    w.Byte(vtx::SI);
    w.MoveTo(2, 1).Attribute(vtx::kDoubleHeight).Text(menu.title);
    w.MoveTo(4, 1).Text(newUser ? "Welcome, new member." : "Welcome back.");
    w.MoveTo(6, 1).Text("Loading the service menus...");
    // The record starts at row 10, column 1 and runs to the next cursor move.
    w.MoveTo(10, 1).Raw(FramesRecordText(menu));
    w.MoveTo(24, 1).Byte(vtx::CAN).Text(prompt);
}

std::vector<std::string> WrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) width = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string para = vtx::CleanText(text.substr(start, end - start));
        // Greedy word wrap; a word longer than the width is split.
        std::string line;
        std::size_t i = 0;
        if (para.empty()) lines.emplace_back();
        while (i < para.size()) {
            std::size_t j = para.find(' ', i);
            if (j == std::string::npos) j = para.size();
            std::string word = para.substr(i, j - i);
            i = j + 1;
            while (word.size() > static_cast<std::size_t>(width)) {
                if (!line.empty()) { lines.push_back(line); line.clear(); }
                lines.push_back(word.substr(0, width));
                word.erase(0, width);
            }
            if (line.empty()) line = word;
            else if (line.size() + 1 + word.size() <= static_cast<std::size_t>(width)) line += " " + word;
            else { lines.push_back(line); line = word; }
        }
        if (!line.empty()) lines.push_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

void WriteRecordStart(PageWriter& w, std::string_view title) {
    // One cursor move only after the first attribute: the parser opens its viewer on it.
    w.ClearScreen();
    WriteMarker(w, kRecord);
    w.Attribute(vtx::kWhite).Text(Cut(vtx::CleanText(title), 39));
    w.MoveTo(24, 2).Text("NEXT: read on   GUIDE: back");
}

int RecordPageCount(std::size_t lines) { return static_cast<int>(lines / kRecordPageLines) + 1; }

void WriteRecordPage(PageWriter& w, std::string_view header, const std::vector<std::string>& lines, int page) {
    const int pages = RecordPageCount(lines.size());
    page = std::clamp(page, 0, pages - 1);
    // The header fills row 1 exactly, so the text starts on row 2 without a cursor move or a CR
    // (both would count for the parser).
    std::string head = vtx::CleanText(header);
    std::string tag = " " + std::to_string(page + 1) + "/" + std::to_string(pages);
    if (head.size() + tag.size() > static_cast<std::size_t>(vtx::kColumns))
        head.resize(vtx::kColumns - tag.size());
    head += std::string(vtx::kColumns - head.size() - tag.size(), ' ') + tag;
    w.ClearScreen().Raw(head);
    // The parser counts the white attributes: its text capture starts on an odd count.
    w.Attribute(vtx::kWhite);
    if (page > 0) w.Attribute(vtx::kWhite);
    const std::size_t first = static_cast<std::size_t>(page) * kRecordPageLines;
    const std::size_t last = std::min(lines.size(), first + kRecordPageLines);
    for (std::size_t i = first; i < last; ++i) w.Text(lines[i]).NewLine();
    if (page == pages - 1) w.Raw(kRecordEnd);
}

void WriteHitListPage(PageWriter& w, const HitListPage& page) {
    w.ClearScreen();
    // Two markers in a row would also read as a third one across them ('/' '?'): SI keeps them apart.
    if (page.kind == HitListKind::Listings) WriteMarker(w, kListingKindListings), w.Byte(vtx::SI);
    WriteMarker(w, kListing);
    // Title right after the marker, up to the first cursor move.
    w.Text(Cut(vtx::CleanText(page.title), 99));
    w.MoveTo(5, 1).Text(Cut(vtx::CleanText(page.description), 239));
    const std::size_t n = std::min<std::size_t>(page.entries.size(), kHitsPerPage);
    for (std::size_t i = 0; i < n; ++i) {
        std::string code = Cut(vtx::CleanField(page.entries[i].code), 5);
        code.resize(5, ' ');
        w.MoveTo(6 + 2 * static_cast<int>(i), 1).Attribute(vtx::kWhite);
        w.Raw(code).Raw("   ").Text(Cut(vtx::CleanText(page.entries[i].text), 900));
    }
    // A one-character rule repeated once, then the count line: the parser resumes its list after a
    // record at exactly this point.
    w.MoveTo(21, 1);
    w.Repeat('-', 2);
    w.MoveTo(21, 11).Attribute(vtx::kWhite).Raw(std::to_string(std::max(page.total, 0)));
    const int pages = HitListPageCount(page.total);
    w.MoveTo(22, 2).Text("Page " + std::to_string(page.page + 1) + " of " + std::to_string(std::max(pages, 1)));
    w.MoveTo(24, 2).Text(page.page + 1 < pages ? "NEXT: more   number+SEND: read" : "number+SEND: read   INDEX: search");
}

void WriteFieldForm(PageWriter& w, const FieldForm& form, bool opening) {
    static constexpr Marker kByCount[] = {{'?', '/'}, {'!', '/'}, {'!', '\''}, {'o', '_'}, {'~', '?'}};
    const std::size_t n = std::clamp<std::size_t>(form.labels.size(), 1, 5);
    w.ClearScreen();
    WriteMarker(w, kByCount[n - 1]);
    w.Text(Cut(vtx::CleanText(form.title), 39));
    // The rule's repetition count of 39 tells the client the description follows.
    w.MoveTo(3, 1).Repeat('_', 40);
    w.Text(Cut(vtx::CleanField(form.description), 40));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string label = i < form.labels.size() ? Cut(vtx::CleanField(form.labels[i]), 30) : std::string("Field:");
        w.MoveTo(7 + static_cast<int>(i), 1).Text(label.empty() ? std::string(" ") : label);
    }
    for (std::size_t i = 0; i < n; ++i) w.MoveTo(kFirstFieldRow + static_cast<int>(i), kFieldColumn).Repeat('.', 16);
    w.MoveTo(22, 2).Text("NEXT: next field   SEND: send");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    if (opening) WriteFirstFieldCursor(w);
    else WriteFieldPrompt(w, 0);
}

void WriteFieldPrompt(PageWriter& w, int index) {
    index = std::clamp(index, 0, 4);
    w.Attribute(vtx::kYellowBackground);
    w.MoveTo(kFirstFieldRow + index, kFieldColumn);
    w.CursorOn();
}

void WriteFirstFieldCursor(PageWriter& w) {
    w.MoveTo(kFirstFieldRow, kFieldColumn);
    w.Attribute(vtx::kYellowBackground);
    w.CursorOn();
}

} // namespace zlvhost::pages
