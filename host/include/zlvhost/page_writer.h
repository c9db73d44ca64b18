// Page writers: the drawing sequences of every page kind the client's page-stream parser knows
// (page markers, embedded commands, frames records, text records, hit lists with count lines,
// form field prompts and the no-match message). Used by the demo host and as fixtures by tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zlvhost/videotex.h"

namespace zlvhost::pages {

// --- Page markers: SO x SO y, invisible on a terminal, telling the parser which page follows ----
struct Marker {
    char x;
    char y;
};
inline constexpr Marker kHome{'_', '_'};
inline constexpr Marker kRecord{'_', '?'};
inline constexpr Marker kListing{'?', '_'};
inline constexpr Marker kListingKindListings{'~', '/'};
inline constexpr Marker kListingKindGrid{'{', '/'};
inline constexpr Marker kHoroscope{'?', '?'};
inline constexpr Marker kIdentification{'?', '\''};
inline constexpr Marker kLoginFrames{'?', '#'};
inline constexpr Marker kNewUserFrames{'/', '\''};
inline constexpr Marker kConfirmPassword{'/', '#'};
inline constexpr Marker kPasswordMismatch{'\'', '?'};
inline constexpr Marker kListingsSearch{'_', '/'};
inline constexpr Marker kPersonalGuideSearch{'o', '/'};
inline constexpr Marker kFaceSaved{'w', '_'};

void WriteMarker(vtx::PageWriter& w, Marker m);

// --- Embedded commands: US '@' 'A' CAN BEL, text, a blank and a two-digit code, ended by LF -------
// (LF also takes a terminator off the status row). Codes the host uses:
inline constexpr int kCodeReadyMessage = 5;  // the client is released and shows the text
inline constexpr int kCodeAlreadyOnline = 38; // the client's "already online" dialog
inline constexpr int kCodeReadyOnly = 47;
inline constexpr int kNoCode = -1;           // text delivered as it stands (no code)

// The command's text keeps only the characters a command may carry (blank to '}'), at most 46 so
// that the code fits in the parser's 50 characters; a text ending in "SEND" gets a final blank so
// that it is not read as the pages-waiting notice.
void WriteCommand(vtx::PageWriter& w, std::string_view text, int code);
std::string CommandBytes(std::string_view text, int code);

// A plain status-row message (not a command). It must not begin with 'N' unless it is the
// no-match message, which search pages read from exactly that start.
void WriteStatusRow(vtx::PageWriter& w, std::string_view text);
// The no-match message of the search pages: a status-row text starting with 'N'.
void WriteNoMatch(vtx::PageWriter& w, std::string_view textStartingWithN);

// --- Frames record: the service's menus (cover page and department submenus) ------------------
struct MenuEntry {
    int slot = 0;
    int picture = 0;
    std::string label;       // at most 63 characters are kept by the client
    std::string description; // at most 255
    std::string command;     // at most 15
};
struct MenuFrame {
    std::string title;
    std::vector<MenuEntry> entries; // at most 16
};
struct Submenu {
    std::string name;
    MenuFrame frame;
};
struct FramesMenu {
    std::string heading;
    std::string title;
    int value = 0;
    MenuEntry main;
    std::vector<MenuFrame> frames;  // at most 2; the first is the cover page
    std::vector<Submenu> submenus;  // at most 20; block n is shown by "submenu" nn "-" d
};
// The record text: items ended by '|', fields cleaned of '|' and '~' and cut to the client's sizes.
std::string FramesRecordText(const FramesMenu& menu);
// Login frames page (or the new-user one): marker, a short visible welcome, the record from row 10
// column 1 up to the next cursor move, then the prompt row.
void WriteFramesPage(vtx::PageWriter& w, const FramesMenu& menu, bool newUser, std::string_view prompt);

// --- Text records: a start page, then pages of at most 14 lines continued on Next ----------------
inline constexpr int kRecordPageLines = 14;
inline constexpr std::string_view kRecordEnd = "END_RECORD#";

// Wraps text into lines of at most `width` columns; "\n" starts a new line, blank lines kept.
std::vector<std::string> WrapText(std::string_view text, int width = 38);
// The page that announces a record (marker, title). The client asks for the first text page with Next.
void WriteRecordStart(vtx::PageWriter& w, std::string_view title);
// Number of text pages for `lines` lines: the last page carries the end mark, and a text of an exact
// multiple of 14 lines gets a final page holding the end mark alone.
int RecordPageCount(std::size_t lines);
// Text page `page` (0-based) of a record; each line is sent as text and CR LF.
void WriteRecordPage(vtx::PageWriter& w, std::string_view header, const std::vector<std::string>& lines, int page);

// --- Hit lists: pages of at most 8 entries, each page with a count line -------------------------
inline constexpr int kHitsPerPage = 8;
enum class HitListKind { General = 0, Listings = 1 };
struct HitListEntry {
    std::string code; // up to 5 characters identifying the entry; sent back when it is chosen
    std::string text; // general: the line; listings: heading '~' rest (see ListingLine)
};
struct HitListPage {
    HitListKind kind = HitListKind::General;
    std::string title;
    std::string description; // "~~" breaks lines
    std::vector<HitListEntry> entries; // this page's entries, at most 8
    int total = 0;                     // hits in the whole list
    int page = 0;                      // 0-based
};
void WriteHitListPage(vtx::PageWriter& w, const HitListPage& page);
inline int HitListPageCount(int total) { return total <= 0 ? 0 : (total + kHitsPerPage - 1) / kHitsPerPage; }

// --- Forms ---------------------------------------------------------------------------------------
// Puts the cursor on field `index` (row 8 + index, column 14) and switches it on: the client answers
// with that field's text and Next. Fields are at most 5.
void WriteFieldPrompt(vtx::PageWriter& w, int index);
// The cursor on the first field of a form as the form is first drawn: the same place and colour as
// the field prompt, in an order the client's form filler does not answer. The filler answers the
// prompts of the form redrawn on its Repeat; a prompt at the end of the first drawing, still arriving
// at line speed when the client's Repeat is already sent, would shift every field by one.
void WriteFirstFieldCursor(vtx::PageWriter& w);
inline constexpr int kFirstFieldRow = 8;
inline constexpr int kFieldColumn = 14;

// A form of one to five labelled fields, which the client shows as its generic search form: the
// marker of the field count, the title up to the first cursor move, a rule of 40 cells, the
// description (one line), the labels from row 7 on (the client reads them in order) and the
// dotted fields at rows 8.. column 14. `opening`: the first drawing, ending as
// WriteFirstFieldCursor; otherwise the prompt of field 0 ends it.
struct FieldForm {
    std::string title;       // at most 24 characters fit the client's heading
    std::string description; // at most 40
    std::vector<std::string> labels; // 1 to 5, each at most 30 characters
};
void WriteFieldForm(vtx::PageWriter& w, const FieldForm& form, bool opening);

} // namespace zlvhost::pages
