// The personal guide store, free of window code: the channel tables of the listing areas, the
// date-and-time key of a listing, the guide lists, and the user's files "%s.dat" (favourites and
// selections), "%s.ptv" (guide document), "%s.pck" (picks) and "final.tmp" (merged guide).
#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::guide {

// --- Channel tables ---------------------------------------------------------------------------

// One channel of a listing area. The markup is " ~K <call letters> ~L <long name>"; the identifier
// "CHAN..." names the channel for the host; the short name is what lists, the grid and the channel
// search show and send.
struct ChannelRow {
    std::string markup;
    std::string identifier;
    std::string shortName;
};

// The table index of a "MyListingArea" value: 0 and 1 select their own table, any other value
// the third.
int ChannelTableIndex(int listingArea);
// The channel table of a listing area (58, 60 or 57 rows in a fixed order). Stored channel
// selections are row numbers of this table.
const std::vector<ChannelRow>& ChannelTable(int listingArea);
// The row of a short name in an area's table (exact match), or -1.
int ChannelRowOf(int listingArea, std::string_view shortName);

// --- Listing keys -----------------------------------------------------------------------------

// The sort key of a listing: month 0..11, day of month and minute of day. The year is not part of
// it; two keys whose months lie more than six months apart are taken to straddle a new year.
struct ListingKey {
    int month = 0;
    int day = 0;
    int minuteOfDay = 0;
};

// Parses a listing text that starts with the weekday: "THU DEC 24  8:00 PM ~K HBO ~L Title".
// Month from characters 4..6, day from 8..9, time around the first ":" (12 o'clock counts as 0
// before the afternoon is added; "PM" with or without a blank before it is afternoon). Empty when
// the month does not match, no day is read or there is no colon.
std::optional<ListingKey> ParseListingTime(std::string_view text);
// Negative, zero or positive as a comes before, with or after b.
int CompareListingKeys(const ListingKey& a, const ListingKey& b);

// Where FindListingPosition looks: a picks file or a guide document.
enum class SearchKind { Picks, Guide };
struct ListingPosition {
    std::size_t offset = 0; // where the sought listing goes
    bool equalKey = false;  // an entry with the same key exists (see FindListingPosition)
};
// Finds where the listing whose text is `keyText` belongs in `document`. Picks: the start of the
// first line whose key is not smaller (equalKey when it is the same), or the end of the text.
// Guide: the "~A" that starts the first later entry, the "~A" after an entry of the same time, or
// the date trailer's "~I" when every entry is earlier. Empty when the key text or an entry walked
// over has no valid key, or the document lacks the codes the position needs.
std::optional<ListingPosition> FindListingPosition(std::string_view keyText, std::string_view document,
                                                   SearchKind kind);

// --- Guide lists ------------------------------------------------------------------------------

// The six lists: 0 Date and 1 Time (generated), 2 Category, 3 Actor Name, 4 Show Name (stored in
// the profile file), 5 Network (the short names of the user's channel table).
enum GuideList : int { kListDate = 0, kListTime, kListCategory, kListActor, kListShow, kListNetwork };
inline constexpr int kGuideListCount = 6;
// "Date", "Time", "Category", "Actor Name", "Show Name", "Network"; empty for other numbers.
const char* GuideListName(int list);
// List 0: "SUN 07" for the day of `now` (local time) and the 13 following days.
std::vector<std::string> DateItems(std::time_t now);
// List 1: "6:00 am" .. "5:30 pm", 24 half hours.
std::vector<std::string> TimeItems();

// --- The user's files -------------------------------------------------------------------------

// The folder of the guide files (the program's working directory) and the user identifier they
// are named after ("UserID", at most 15 characters).
struct GuidePaths {
    std::string dir = ".";
    std::string userId;

    std::string Profile() const;        // "<dir>/<id>.dat"
    std::string GuideDocument() const;  // "<dir>/<id>.ptv"
    std::string Picks() const;          // "<dir>/<id>.pck"
    std::string Template() const;       // "<dir>/pzlvo.dat"
    std::string MergedGuide() const;    // "<dir>/final.tmp"
};
// True when the identifier can name files: not empty, no "/", not starting with ".".
bool UsableUserId(std::string_view userId);

// The profile file: three stored sections and six selection lines. A selection line holds the
// 1-based numbers of the selected items joined by "|", or a single blank for none. Lines after the
// six selection lines are kept as they are.
struct GuideProfile {
    std::array<std::vector<std::string>, 3> sections; // lists 2, 3, 4
    std::array<std::string, kGuideListCount> selectionLines{" ", " ", " ", " ", " ", " "};
    std::vector<std::string> tail;
};
// Reads lines of at most 255 characters (the rest of a longer line is dropped).
GuideProfile ParseGuideProfile(std::string_view text);
// The file form: CR LF after every line.
std::string FormatGuideProfile(const GuideProfile& profile);
// Opens the user's profile: copies the template "pzlvo.dat" to "%s.dat" when the user has none.
// Without both (or unreadable) it is an empty profile.
GuideProfile ReadGuideProfile(const GuidePaths& paths);
// Writes the profile atomically; the old file stays when the write fails.
bool WriteGuideProfile(const GuidePaths& paths, const GuideProfile& profile);

// The items of list 0..5: generated for 0, 1 and 5 (listing area as in ChannelTable), stored for
// 2..4.
std::vector<std::string> GuideListItems(const GuideProfile& profile, int list, int listingArea, std::time_t now);
// The stored selection of a list as 0-based item numbers, in stored order; zeros and
// non-numbers are skipped.
std::vector<int> StoredSelection(const GuideProfile& profile, int list);
// "1|4|7" from 0-based item numbers (sorted ascending), or " " when none.
std::string SelectionLine(std::vector<int> selected);

// The store operations on the user's files. Each reads, changes and writes the whole file; false
// when the write failed (the old file is then untouched).
// List 2..4: the section becomes `items` and its selection line is cleared; other lists: only
// the selection line is cleared.
bool SaveGuideList(const GuidePaths& paths, int list, const std::vector<std::string>& items);
// The selection line of `list` from 0-based item numbers.
bool SaveGuideSelection(const GuidePaths& paths, int list, const std::vector<int>& selected);

// The six form fields of the show search: field 4 holds at most 20 of the selected show names in
// list order, each cut to 16 characters, blanks as "_", joined by "^"; the others are empty.
// `showItems` are the show names in the order the list shows them, `selected` the 0-based numbers
// of the selected ones.
std::array<std::string, 6> BuildShowSearch(const std::vector<std::string>& showItems, const std::vector<int>& selected);

// --- Guide document ---------------------------------------------------------------------------

// The guide document for `userId` from the listings lines in arrival order, dated `now` (local).
std::string GuideDocumentText(std::string_view userId, const std::vector<std::string>& lines, std::time_t now);
// Writes "%s.ptv" (replacing any old one atomically). False when the write failed.
bool WriteGuideDocument(const GuidePaths& paths, const std::vector<std::string>& lines, std::time_t now);

// --- Picks ------------------------------------------------------------------------------------

enum class PickResult {
    Added,      // "This listing has been successfully added to your personal Zelvo"
    NotListing, // longer than 1024 characters or no valid key from its fourth character
    CannotOpen, // the picks file cannot be read or written: "Cannot open or create MyPicks file."
    Damaged,    // the picks file holds a line without a valid key before the place of the pick
};
// The picks text with `record` inserted at its key's place ("~~ " record CR LF), or joined to the
// line of a pick with the same key (" ~~ ~A " and the record from its "~K" on). Line breaks inside
// the record become blanks so that it stays one line. Empty when the picks text is damaged.
std::optional<std::string> InsertPick(std::string_view picksText, std::string_view record);
// True when `record` may become a pick (length and key).
bool IsPickableRecord(std::string_view record);
PickResult AddPick(const GuidePaths& paths, std::string_view record);

// --- Merged guide -----------------------------------------------------------------------------

// At most this many picks are merged into the guide.
inline constexpr int kMaxMergedPicks = 100;
// The guide document with the picks inserted; empty when the guide is damaged or a pick cannot
// be placed. Without picks (empty text) the guide is only checked.
std::optional<std::string> MergeGuideText(std::string_view guide, std::string_view picks);

enum class MergeResult {
    Ready,       // "final.tmp" is written and can be opened
    NoGuide,     // no guide document: nothing to open, no message
    FormatError, // "File format error found. ..." — the guide document has been deleted
    ReadError,   // "Read ERROR."
    WriteError,  // "final.tmp" could not be written
};
MergeResult MergeGuide(const GuidePaths& paths);

// --- Guide dialogs ----------------------------------------------------------------------------

// At most this many shows (or channels) are meant to be selected, and a typed item takes at most
// this many characters.
inline constexpr int kMaxGuideSelection = 20;
inline constexpr int kMaxGuideItemLength = 16;
// The counting text of a list with `selected` items chosen: "You have selected %d too many" beyond
// 20, otherwise "Select up to %d shows" (or `noun` in place of "shows").
std::string CountingText(int selected, std::string_view noun = "shows");

// The lines of a picks file for Edit My Picks, without their CR LF. A last line without a line
// end is a line too, so that rewriting the file keeps it.
std::vector<std::string> PicksFileLines(std::string_view picks);
// Rewrites "%s.pck" from `lines`, each followed by CR LF (through a temporary file that is renamed
// over the old one, so that a failed write leaves the old picks). False when it could not write.
bool WritePickLines(const GuidePaths& paths, const std::vector<std::string>& lines);

// --- Removing past picks ------------------------------------------------------------------------

// "xxx DEC 23 11:59 PM" for the day before `now` (local time).
std::string PurgeKeyText(std::time_t now);
// The picks text without the lines before the first pick later than `keyText`; empty with the
// error number 1 (a zero byte), 2 (no position found) or 3 (a line without a valid key).
std::optional<std::string> PurgedPicksText(std::string_view picks, std::string_view keyText, int* error);
struct PurgeProblem {
    std::string file; // the picks file's name
    int error = 0;    // 1, 2 or 3: "Error #<n> found in My Picks data."
};
// For every "*.pck" in `dir`: drops the picks of yesterday and earlier. A file that fails the
// checks is set aside as "<name>.bad" (so it is no longer merged) and reported; an empty file is
// left alone.
std::vector<PurgeProblem> PurgeOldPicks(const std::string& dir, std::time_t now);

} // namespace zlvo::guide
