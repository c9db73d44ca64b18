// Page writers of the community pages: chat rooms, chat lines, talk show, pager, profiles, mail, forums.
#include "zlvhost/community_pages.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace zlvhost::pages {

using vtx::PageWriter;

namespace {

constexpr char SOH = 0x01;
constexpr char EM = 0x19;

std::string Pad(std::string s, std::size_t width) {
    if (s.size() > width) s.resize(width);
    s.resize(width, ' ');
    return s;
}

std::string Cut(std::string s, std::size_t size) {
    if (s.size() > size) s.resize(size);
    return s;
}

// Text for a field that the parser reads with "~~" as a line break: control bytes and DEL dropped,
// the item separator kept out.
std::string Markup(std::string_view text, std::size_t limit) { return Cut(vtx::CleanText(text), limit); }

void Esc(PageWriter& w, char c) { w.Byte(vtx::ESC).Byte(c); }

// A list line whose columns are separated by TAB: each column cleaned, the TABs kept.
std::string Columns(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find('\t', start);
        out += vtx::CleanField(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        out += '\t';
        start = tab + 1;
    }
    return Cut(out, limit);
}

} // namespace

std::string FaceVector(std::string_view stored) {
    std::string s = vtx::CleanText(stored);
    const bool ok = !s.empty() && s.size() <= 60 && s.back() == ',' &&
                    std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '-'; });
    return ok ? s : std::string(kEmptyFace);
}

std::string MemberText(std::string_view text, std::size_t limit) { return Markup(text, limit); }

std::string MailDate(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m/%d/%y", &tm);
    return buf;
}

std::string MailTime(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%I:%M%p", &tm);
    return buf;
}

// --- Chat rooms ------------------------------------------------------------------------------------

void WriteChatRooms(PageWriter& w, std::string_view title, std::string_view description,
                    const std::vector<RoomLine>& rooms, std::string_view extraLine) {
    w.ClearScreen();
    WriteMarker(w, kChatRooms);
    w.Byte(vtx::SI);
    // Title from a white attribute up to the next escape, then the description up to the next move.
    w.Attribute(vtx::kWhite).Text(Cut(vtx::CleanField(title), 90));
    w.Attribute(vtx::kNormalSize).Text(Markup(description, 2000));
    int row = 6;
    auto line = [&](const std::string& text) {
        // Each line from column 1 with a black background, ended by a repetition.
        w.MoveTo(row++, 1);
        Esc(w, 'T');
        w.Raw(Cut(text, 90)).Repeat(' ', 2);
    };
    // The seats column of the client's list is about nine characters wide.
    for (const auto& r : rooms)
        line(Columns(r.name, 40) + "\t" + std::to_string(r.members) + "/" + std::to_string(r.seats) + " seats");
    if (!extraLine.empty()) line(Cut(vtx::CleanField(extraLine), 80));
    w.MoveTo(22, 2).Text("Choose a room and SEND");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    // The end of the list: the client selects the first room. The cursor-off byte after it lets
    // the parser's framer release the last US, which it holds back in case a command follows.
    w.Byte(vtx::US).Byte(vtx::US).Byte(vtx::US).CursorOff();
}

// --- Group chat and talk show ------------------------------------------------------------------

void WriteGroupChatStart(PageWriter& w, std::string_view room) {
    w.ClearScreen();
    WriteMarker(w, kGroupChat);
    w.Byte(vtx::SI);
    // The room name follows two cursor-position bytes and runs to the next cursor move.
    w.Byte(vtx::US).Byte(vtx::US).Text(Cut(vtx::CleanText(room), 60));
}

void WriteChatLine(PageWriter& w, int panel, std::string_view speaker, std::string_view message, std::string_view face) {
    panel = std::clamp(panel, 0, 4);
    // Row 1 + 4 × panel, column 1: the parser takes the panel from the row.
    w.MoveTo(1 + 4 * panel, 1);
    Esc(w, 'Q');
    w.Byte(' ');
    // Name, CR, then the message nine characters on, then SOH and the face vector.
    w.Text(Cut(vtx::CleanField(speaker), 8));
    w.Byte(vtx::CR).Byte(vtx::LF).Raw("       ");
    std::string text = Markup(message, 1900);
    if (text.empty()) text = " ";
    w.Raw(text);
    w.Byte(SOH).Raw(FaceVector(face));
}

void WriteClearPanel(PageWriter& w, int panel) {
    panel = std::clamp(panel, 0, 4);
    w.MoveTo(1 + 4 * panel, 1);
    Esc(w, 'Q');
    w.Raw("  ");
}

void WriteChatEnd(PageWriter& w) {
    w.MoveTo(24, 2).CursorOn();
    WriteCommand(w, "", kCodeReadyOnly);
}

void WriteTalkShowStart(PageWriter& w, std::string_view hostName, std::string_view guestName, std::string_view title) {
    w.ClearScreen();
    WriteMarker(w, kTalkShow);
    w.Byte(vtx::SI);
    // Two DEL bytes (never three: that is the acknowledgement of a piece) open the host's heading.
    w.Byte(vtx::DEL).Byte(vtx::DEL).Text(Cut(vtx::CleanField(hostName), 60));
    w.MoveTo(22, 1).Text(Cut(vtx::CleanField(guestName), 60));
    w.Byte(vtx::US).Byte(vtx::US).Text(Cut(vtx::CleanField(title), 60));
}

// --- Pager and one-on-one ----------------------------------------------------------------------

void WritePager(PageWriter& w, const std::vector<PagerEntry>& members) {
    w.ClearScreen();
    WriteMarker(w, kChatUserList);
    w.Byte(vtx::SI);
    // Row 5, column 1, yellow: the client empties its list first.
    w.MoveTo(5, 1);
    Esc(w, 'C');
    w.Text("Members online");
    int row = 7;
    for (const auto& m : members) {
        if (row > 20) break;
        // Column 2 and a yellow attribute open an entry: its code, four blanks, the name.
        w.MoveTo(row++, 2);
        Esc(w, 'C');
        w.Raw(Pad(m.code, 3)).Raw("    ").Text(Cut(vtx::CleanField(m.name), 8));
    }
    w.MoveTo(22, 3).Text("Choose a member to page");
    // Cursor up, four blanks, white and a full stop: the end of the list.
    w.Byte(vtx::VT).Raw("    ");
    Esc(w, 'G');
    w.Byte('.');
}

void WriteOneOnOne(PageWriter& w, std::string_view from, std::string_view said, std::string_view message, bool conversation) {
    w.ClearScreen();
    WriteMarker(w, kOneOnOne);
    w.Byte(vtx::SI);
    w.MoveTo(1, 4);
    Esc(w, ']');
    if (from.empty()) {
        // An escape right after the inverse attribute: the sender has signed off.
        Esc(w, '\\');
    } else {
        w.Raw(Pad(vtx::CleanField(from), 8));
        Esc(w, '\\');
    }
    // What the reader said last; a final VT marks a first message (nothing said yet).
    w.MoveTo(3, 1).Raw(Markup(said, 1900));
    if (!conversation) w.Byte(vtx::VT);
    w.MoveTo(11, 1).Raw(Markup(message, 1900));
    w.MoveTo(24, 2).CursorOn();
}

void WriteProfileView(PageWriter& w, std::string_view name, std::string_view profile, std::string_view face) {
    w.ClearScreen();
    WriteMarker(w, kProfileView);
    w.Byte(vtx::SI);
    Esc(w, 'S');
    Esc(w, ']');
    Esc(w, 'E');
    w.Text(Cut(vtx::CleanField(name), 9)).Byte(vtx::LF);
    Esc(w, '\\');
    Esc(w, 'L');
    Esc(w, 'G');
    std::string text = Markup(profile, 3900);
    if (text.empty()) text = "This member has not written a profile yet.";
    w.Raw(text).Byte(SOH).Raw(FaceVector(face));
    w.MoveTo(24, 2).Text("INDEX: back");
}

// --- Mail ----------------------------------------------------------------------------------------

void WriteMailPage(PageWriter& w) {
    w.ClearScreen();
    WriteMarker(w, kMail);
    w.Byte(vtx::SI);
    w.MoveTo(2, 2).Attribute(vtx::kDoubleHeight).Text("ONLINE MAIL");
}

void WriteMailNameEntry(PageWriter& w) {
    w.ClearScreen();
    WriteMarker(w, kMailNameEntry);
    w.Byte(vtx::SI);
    w.MoveTo(2, 2).Attribute(vtx::kDoubleHeight).Text("ONLINE MAIL");
    w.MoveTo(10, 2).Text("Screen name of the member to write to,");
    w.MoveTo(11, 2).Text("or a letter and NEXT for a list: ");
    w.CursorOn();
}

void WriteMailUserList(PageWriter& w, const std::vector<MailUser>& users, bool more) {
    w.ClearScreen();
    WriteMarker(w, kMailUserList);
    w.Byte(vtx::SI);
    // Nothing but the entries starts at column 1 or 21 here.
    w.MoveTo(2, 2).Text("Members");
    int row = 7;
    for (const auto& u : users) {
        if (row > 20) break;
        // Code, a blank, the name, four blanks that the parser cuts off.
        w.MoveTo(row++, 1).Raw(Pad(u.code, 5)).Raw(" ").Text(Cut(vtx::CleanField(u.name), 8)).Raw("    ");
    }
    w.MoveTo(22, 2).Text(more ? "NEXT: more names" : users.empty() ? "No member has such a name" : "End of the list");
    // An escape pair and cursor on: the end of the list.
    Esc(w, vtx::kNormalSize);
    w.CursorOn();
}

void WriteMailWriter(PageWriter& w, std::string_view to, std::string_view profile, std::string_view face,
                     std::string_view prompt) {
    w.ClearScreen();
    WriteMarker(w, kMailWrite);
    w.Byte(vtx::SI);
    w.MoveTo(2, 2).Text("Outgoing mail");
    // The recipient's profile: CR and white, up to the next cursor move.
    w.MoveTo(14, 2).Byte(vtx::CR);
    Esc(w, 'G');
    std::string text = Markup(profile, 2000);
    if (text.empty()) text = "No profile yet.";
    w.Raw(text);
    // Column 7, yellow, erase: the prompt after "To: ", ended by four blanks and an escape.
    w.MoveTo(4, 7);
    Esc(w, 'C');
    w.Byte(vtx::CAN);
    w.Raw(Pad(vtx::CleanField(to), 8)).Raw(Cut(vtx::CleanField(prompt), 60)).Raw("    ");
    // Then the recipient's face after one attribute letter.
    Esc(w, 'G');
    w.Raw(FaceVector(face));
    w.MoveTo(24, 2).Text("SEND: send the message");
}

void WriteMailProfileStart(PageWriter& w) {
    w.ClearScreen();
    WriteMarker(w, kMailProfile);
    w.Byte(vtx::SI);
    w.MoveTo(2, 2).Text("Your mail profile");
}

void WriteMailProfileText(PageWriter& w, std::string_view profile, std::string_view face) {
    w.MoveTo(6, 2).Byte(vtx::CR);
    Esc(w, 'G');
    w.Raw(Markup(profile, 2040)).Byte(SOH).Raw(FaceVector(face));
    w.MoveTo(24, 2).Text("SEND: save your profile");
}

void WriteMailList(PageWriter& w, std::string_view title, std::string_view description, const std::vector<MailLine>& lines) {
    w.ClearScreen();
    WriteMarker(w, kMailList);
    // The title runs from the marker up to the first byte that is not printable.
    w.Text(Cut(vtx::CleanText(title), 90));
    w.MoveTo(5, 1).Text(Markup(description, 2000));
    int row = 7;
    for (const auto& l : lines) {
        // A line of fixed columns: code 0-5, sender 13-20, date and time 29-44, preview from 54.
        std::string line(54, ' ');
        line.replace(0, 6, Pad(l.code, 6));
        line.replace(13, 8, Pad(vtx::CleanField(l.from), 8));
        line.replace(29, 16, Pad(Pad(l.date, 8) + " " + l.time, 16));
        std::string preview = vtx::CleanField(l.preview);
        while (!preview.empty() && preview.front() == ' ') preview.erase(0, 1);
        if (preview.empty()) preview = "(no subject)";
        line += Cut(preview, 40);
        w.MoveTo(std::min(row++, 23), 1).Byte('`');
        Esc(w, ']');
        w.Raw(line);
    }
    // Column 7 ('G'), escape, cursor on: the end of the list.
    w.MoveTo(24, 7);
    w.Byte(vtx::ESC).CursorOn();
    w.Text("SEND: read   INDEX: leave");
}

void WriteMessage(PageWriter& w, std::string_view from, std::string_view header, std::string_view text,
                  std::string_view face, std::string_view footer, bool mailbox) {
    w.ClearScreen();
    WriteMarker(w, mailbox ? kMailboxMessage : kMessage);
    w.Byte(vtx::SI);
    // Column 7, yellow: the header line, starting with the sender's name in eight columns.
    w.MoveTo(3, 7);
    Esc(w, 'C');
    w.Raw(Pad(vtx::CleanField(from), 8)).Raw(" ").Text(Cut(vtx::CleanText(header), 80)).Byte(vtx::LF).Byte(vtx::CR);
    // White, the text with "~~" line breaks, one blank that the parser drops, CR.
    Esc(w, 'G');
    std::string body = Markup(text, 2090);
    if (body.empty()) body = " ";
    w.Raw(body).Raw(" ").Byte(vtx::CR);
    // Erase, LF, VT: the sender's face follows.
    w.Byte(vtx::CAN).Byte(vtx::LF).Byte(vtx::VT).Raw(FaceVector(face));
    w.MoveTo(24, 2).Text(Cut(vtx::CleanText(footer), 38));
}

// --- Forums --------------------------------------------------------------------------------------

void WriteForumPage(PageWriter& w, std::string_view title, std::string_view description,
                    const std::vector<std::string>& lines, bool topics) {
    w.ClearScreen();
    WriteMarker(w, kForums);
    // The title runs from the marker to the first cursor move; the description from white at
    // column 1 to the next escape.
    w.Text(Cut(vtx::CleanText(title), 90));
    w.MoveTo(3, 1);
    Esc(w, 'G');
    w.Raw(Markup(description, 2000));
    Esc(w, vtx::kNormalSize);
    int row = 6;
    int n = 1;
    if (!topics) {
        for (const auto& l : lines) {
            // Column 1, inverse: eight columns of number, the name, one blank the parser drops.
            w.MoveTo(std::min(row++, 21), 1);
            Esc(w, ']');
            w.Raw(Pad(" " + std::to_string(n++) + ".", 8)).Raw(Columns(l, 80)).Raw(" ");
        }
    } else {
        // The topics of the forum: an accent prefix and a comma before the first move.
        w.Byte(EM).Byte(',');
        for (const auto& l : lines) {
            // Column 22: a two-digit number, the topic, one blank the parser drops, an escape.
            std::string num = std::to_string(n++);
            if (num.size() < 2) num.insert(0, "0");
            w.MoveTo(std::min(row++, 21), 22).Raw(num.substr(num.size() - 2)).Raw(" ").Raw(Cut(vtx::CleanField(l), 90)).Raw(" ");
            Esc(w, vtx::kNormalSize);
        }
    }
    // Column 7 ('G'), escape, cursor on: the end of the list.
    w.MoveTo(24, 7);
    w.Byte(vtx::ESC).CursorOn();
    w.Text(topics ? "SEND: read   INDEX: forums" : "SEND: open a forum");
}

// --- Help texts ----------------------------------------------------------------------------------

void WriteGuidePage(PageWriter& w, std::string_view title, std::string_view text) {
    w.ClearScreen();
    WriteMarker(w, kGuide);
    w.Byte(vtx::SI);
    // The title from row 3 column 1, the text from row 4 column 1, each up to the next move.
    w.MoveTo(3, 1).Text(Cut(vtx::CleanText(title), 90));
    w.MoveTo(4, 1).Raw(Markup(text, 20000));
    w.MoveTo(24, 2).Text("Close the guide to go back");
}

} // namespace zlvhost::pages
