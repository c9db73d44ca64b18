// Page writers of the community pages: chat rooms, group chat lines, talk show, the pager and its
// one-on-one messages, member profiles, the mail pages (options, user list, writer, profile, list,
// message) and the forums, drawn with the sequences the client's page-stream parser collects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zlvhost/page_writer.h"

namespace zlvhost::pages {

inline constexpr Marker kChatRooms{'#', '_'};
inline constexpr Marker kGroupChat{'#', '?'};
inline constexpr Marker kTalkShow{'~', '\''};
inline constexpr Marker kChatUserList{'_', '#'};
inline constexpr Marker kOneOnOne{'_', '\''};
inline constexpr Marker kProfileView{'}', '_'};
inline constexpr Marker kMail{'#', '/'};
inline constexpr Marker kMailNameEntry{'#', '#'};
inline constexpr Marker kMailUserList{'!', '?'};
inline constexpr Marker kMailWrite{'#', '!'};
inline constexpr Marker kMailProfile{'!', '_'};
inline constexpr Marker kMailList{'#', 'o'};
inline constexpr Marker kMessage{'/', '?'};
inline constexpr Marker kMailboxMessage{'{', '?'}; // a message of the reader's own mailbox: Delete, the notice goes
inline constexpr Marker kForums{'?', '!'};
inline constexpr Marker kGuide{'!', '#'};

// Talk-show modes and the other command codes of the community pages.
inline constexpr int kCodeViewerQuestion = 56; // the viewers' question area opens
inline constexpr int kCodeMaySpeakSendOnly = 60;
inline constexpr int kCodePagesWaiting = 61;
inline constexpr int kCodeYouHaveMail = 62;

// The face vector of an empty seat; members without a valid face of their own are shown with it.
inline constexpr std::string_view kEmptyFace = "-1,0,0,0,0,0,0,0,0,0,0,0,0,";
// The member's stored face when it is a face vector (decimal numbers each followed by a comma).
std::string FaceVector(std::string_view stored);

// "Name SOH"-free, control-free, marker-free member text for a field that ends on `stop`.
std::string MemberText(std::string_view text, std::size_t limit);

// --- Chat rooms --------------------------------------------------------------------------------
struct RoomLine {
    std::string name;
    int members = 0;
    int seats = 0;
};
// Lines are chosen by their number (from 1).
void WriteChatRooms(vtx::PageWriter& w, std::string_view title, std::string_view description,
                    const std::vector<RoomLine>& rooms, std::string_view extraLine);

// --- Group chat and talk show lines ------------------------------------------------------------
// The group chat page: its marker and the room name; the seats follow as chat lines.
void WriteGroupChatStart(vtx::PageWriter& w, std::string_view room);
// One chat line in panel `panel` (0..4): the speaker, the message and the speaker's face.
void WriteChatLine(vtx::PageWriter& w, int panel, std::string_view speaker, std::string_view message, std::string_view face);
// Empties panel `panel` and its seat.
void WriteClearPanel(vtx::PageWriter& w, int panel);
// Ends a batch of lines: the cursor to the input row (ending the last field) and the client released.
void WriteChatEnd(vtx::PageWriter& w);

inline constexpr int kShowHostPanel = 0;
inline constexpr int kShowGuestPanel = 1;
inline constexpr int kShowViewerPanel = 3;
void WriteTalkShowStart(vtx::PageWriter& w, std::string_view hostName, std::string_view guestName, std::string_view title);

// --- Pager and one-on-one chat -----------------------------------------------------------------
// The members to page: codes of three characters, names shown after them.
struct PagerEntry {
    std::string code;
    std::string name;
};
void WritePager(vtx::PageWriter& w, const std::vector<PagerEntry>& members);
// A one-on-one message received from `from` (empty: the sender has signed off), with what the reader
// said before it in the conversation; `conversation` false shows it as a first message.
void WriteOneOnOne(vtx::PageWriter& w, std::string_view from, std::string_view said, std::string_view message,
                   bool conversation);
// A member's profile with the face.
void WriteProfileView(vtx::PageWriter& w, std::string_view name, std::string_view profile, std::string_view face);

// --- Mail ----------------------------------------------------------------------------------------
// The mail page; the client answers it with "write" or "read" by itself.
void WriteMailPage(vtx::PageWriter& w);
// Screen-name entry for a new message.
void WriteMailNameEntry(vtx::PageWriter& w);
// Members to write to: codes of five characters.
struct MailUser {
    std::string code;
    std::string name;
};
void WriteMailUserList(vtx::PageWriter& w, const std::vector<MailUser>& users, bool more);
// The writer addressed to `to`, with the recipient's profile and face.
// The writer addressed to `to` (eight columns), the prompt after the name, the recipient's profile.
void WriteMailWriter(vtx::PageWriter& w, std::string_view to, std::string_view profile, std::string_view face,
                     std::string_view prompt = " - type a subject and your message");
// The profile editor: first its page (the client asks for the rest with Next), then the text.
void WriteMailProfileStart(vtx::PageWriter& w);
void WriteMailProfileText(vtx::PageWriter& w, std::string_view profile, std::string_view face);

struct MailLine {
    std::string code; // six characters
    std::string from;
    std::string date; // "MM/DD/YY"
    std::string time; // "HH:MMAM"
    std::string preview;
};
void WriteMailList(vtx::PageWriter& w, std::string_view title, std::string_view description, const std::vector<MailLine>& lines);
// A message in the reader; `mailbox` for the member's own mail (the reader offers Delete and the
// client clears its mail notice).
void WriteMessage(vtx::PageWriter& w, std::string_view from, std::string_view header, std::string_view text,
                  std::string_view face, std::string_view footer, bool mailbox = true);

// --- Forums --------------------------------------------------------------------------------------
// The forum list (first stage), or a forum's topics (second stage) when `topics` is true.
void WriteForumPage(vtx::PageWriter& w, std::string_view title, std::string_view description,
                    const std::vector<std::string>& lines, bool topics);

// --- Help texts ----------------------------------------------------------------------------------
// A help text; the client shows it in the general, chat or mail guide pane, whichever it asked for.
void WriteGuidePage(vtx::PageWriter& w, std::string_view title, std::string_view text);

// Date and time of a message as the lists show them.
std::string MailDate(long long seconds);
std::string MailTime(long long seconds);

} // namespace zlvhost::pages
