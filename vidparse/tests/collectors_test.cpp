// The service page collectors: one page per kind, drawn as the host draws it, checked as a
// transcript of deliveries and statuses.
#include <gtest/gtest.h>

#include "state.h"
#include "transcript.h"
#include "vidparse_names.h"

using namespace vpt;

namespace {

// Joins expected logs in order, so that shared runs such as kTail and kNoMatchLog can stand
// between the lines of one page. The left log is taken by value, so the constants are not changed.
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Drawing helpers: a field ended by US (the next byte releases the US from the framer).
std::string F(const std::string& text) { return text + "\x1f"; }
std::string Esc(char c) { return std::string{'\x1b', c}; }
// The bytes '@', 'A', CAN, 'N' complete NoMatchSequence at the 'N'. The letters after it must
// leave no trace in the transcript, and the US and 'z' close the text.
const std::string kNoMatch = "\x1f@A\x18Nothing\x1fz";
// The order is that of the calls in NoMatch: ready, the beep with a null text, then the status.
const Log kNoMatchLog = {"ready", "data Beep (1038) 0 null", "status NoMatch (1016)"};
// The search, calendar and form pages report these two statuses straight after their page line and
// before their first text, so cases add this log between the two.
const Log kTail = {"status ServicePage (1015)", "status ServiceWindow (1047)"};
// Builds the transcript line of a text delivery: label, index, then the text in quotes. Deliveries
// that carry null, a number or a block have another ending and are written out in the cases.
std::string D(int id, int index, const std::string& text) {
    return "data " + vid::DataLabel(id) + " " + std::to_string(index) + " \"" + text + "\"";
}

// One fixture and one test body serve the Chat, Mail and Pages suites below. The lambda closing
// each suite makes the case name part of the test name, so names must be unique within a suite and
// hold only letters, digits and underscores.
class CollectorCase : public ::testing::TestWithParam<Case> {};
TEST_P(CollectorCase, Transcript) { ExpectTranscript(GetParam()); }

// The part after SOH is delivered first, as the header. In the part before it, the text up to CR
// is the name and the eight characters after CR are dropped, which leaves "bob: hello there".
const std::string kChatLine = "bob\r12345678hello there\x01header";

// R steps feed page bytes and P steps run code between them. The letter before the column sets the
// panel: 'A' gives 0, 'I' 2 and 'M' 3, while 'z' and '@' are held to 4 and 0 on the talk show
// page. A line as short as "hi" delivers a blank and ClearPanel with the panel in the high word.
// In ChatUserList the last step reads the codes back through ListItem in order of arrival.
// Literals such as "\x12" "A" are split because a hex escape would otherwise take the 'A' as a
// further digit.
INSTANTIATE_TEST_SUITE_P(
    Chat, CollectorCase,
    ::testing::Values(
        Case{"ChatRooms",
             {R(Marker('#', '_') + Esc('G') + "Rooms" + Esc('L') + F("About~~rooms") + "A" + Esc('T') +
                "Room one\x12" "A" + Esc('T') + "Room two\x12" + "\x1f\x1f\x1fz")},
             {"page ChatRooms (1010)", "status ChatRooms (1026)", "status ChatRoomsPage (1060)", D(DataChatRoomsTitle, 0, "Rooms"), D(DataRoomDescription, 0, "About<CR><LF>rooms"),
              D(DataRoomLine, 0, "Room one"), D(DataRoomLine, 0, "Room two"), "status ChatRoomsEnd (1027)", "ready"}},
        Case{"GroupChatPanelFromRow",
             {R(Marker('#', '?') + "\x1f\x1f" + F("Lobby") + "\x1fIA" + Esc('Q') + "x" + F(kChatLine) + "z")},
             {"page GroupChat (1011)", "status ChatPage (1028)", D(DataRoomName, 0, "Lobby"), "ready", D(DataChatHeader, 2, "header"),
              D(DataGroupChatLine, 2, "bob: hello there"), "ready"}},
        Case{"ShortLineClearsPanel",
             {R(Marker('#', '?') + "\x1f\x1f" + F("Lobby") + "\x1fMA" + Esc('Q') + "x" + F("hi") + "z")},
             {"page GroupChat (1011)", "status ChatPage (1028)", D(DataRoomName, 0, "Lobby"), "ready", D(DataGroupChatLine, 3, " "), "data ClearPanel (1061) 0 0x00030000"}},
        Case{"LineWithoutSohOrCr",
             {R(Marker('#', '?') + "\x1f\x1f" + F("L") + "\x1f" "AA" + Esc('Q') + "x" + F(" a long line without marks") + "z")},
             // No SOH: the whole line after its first character is the header; no CR: no message.
             {"page GroupChat (1011)", "status ChatPage (1028)", D(DataRoomName, 0, "L"), "ready", D(DataChatHeader, 0, "a long line without marks"),
              D(DataGroupChatLine, 0, ": "), "ready"}},
        Case{"TalkShowPanelsClamped",
             {R(Marker('~', '\'') + "\x7f\x7f" + F("First") + "VA" + F("Second") + "\x1f" + F("Show") +
                "\x1fzA" + Esc('Q') + "x" + F("hi") + "\x1f@A" + Esc('Q') + "x" + F("yo") + "z")},
             {"page TalkShow (1035)", "status ChatPage (1028)", D(DataTalkShowHeading, 1, "First"), D(DataTalkShowHeading, 2, "Second"), D(DataTalkShowTitle, 0, "Show"), "ready",
              D(DataTalkShowLine, 4, " "), "data ClearPanel (1061) 0 0x00040000", D(DataTalkShowLine, 0, " "), "data ClearPanel (1061) 0 0x00000000"}},
        Case{"ChatUserList",
             {R(Marker('_', '#') + "B" + Esc('C') + "A01xxxxBob" + Esc('G') + "\x1f" "W" + Esc('C') + "A02xxxxAl" +
                Esc('E') + "x\x1f" "\x0b" "abcd" + Esc('G') + ".z"),
              P([] { Note(std::string("codes ") + vp::ListItem(0) + " " + vp::ListItem(1)); })},
             {"page PrivateChat (1009)", "status ServiceWindow (1047)", "busy", D(DataChatUser, 0, "Bob *"), D(DataChatUser, 0, "Al  x"), "status ChatUserListEnd (1023)", "ready",
              "codes A01 A02"}},
        Case{"PrivateChat",
             {R(Marker('_', '\'') + "D" + Esc(']') + "Alice   " + "\\xCA" + F("Hi there") + "KA" + F("Reply?") + "z")},
             {"page PrivateChat (1009)", D(DataPrivateHeader, 0, "Message From .... Alice   "), D(DataPrivateMessage, 0, "Hi there"), D(DataPrivatePrompt, 0, "Reply?"),
              "status PeerOnline (1022)", "ready"}},
        Case{"PrivateChatSignedOffAndOffline",
             {R(Marker('_', '\'') + "D" + Esc(']') + Esc('x') + "\\xCA" + F("Bye\x0b") + "KA" + F("Gone") + "z")},
             {"page PrivateChat (1009)", D(DataPrivateHeader, 0, "Message From .... Signed Off User"), D(DataPrivateMessage, 0, "Bye<VT>"), D(DataPrivatePrompt, 0, "Gone"),
              "status PeerOffline (1021)", "ready"}}),
    [](const auto& info) { return info.param.name; });

// The parts are cut by position. Thirteen characters go before "Fromname" and seven after the
// first '|'. The next eight are the date, "2024-01-"; one is skipped and the rest, "1 10:00", is
// the time. After the second '|' eight more go, so "zzzzPreview text" leaves "iew text".
const std::string kMailLine = "M00001-xxxxxxFromname|yyyyyyy2024-01-01 10:00|zzzzPreview text";

// UserList drops the six characters of code and space and the last four; a '-' blanks itself and
// the character before it, so "Ann-Marie" becomes "An  Marie", and the "more..." row gives a
// status instead of an entry. In MailList the title waits for its second half, so the description
// comes first. In MailWrite and ProfileView raw CR and LF vanish or end a field, while "~~"
// becomes CR LF. MailWrite keeps eight characters of the recipient, padding included, and
// ProfileView nine of the name.
INSTANTIATE_TEST_SUITE_P(
    Mail, CollectorCase,
    ::testing::Values(
        Case{"UserList",
             {R(Marker('!', '?') + "\x1f" "BA" + F("CODE1 Bob Smith xyzw") + "CA" + F("CODE2 more...xyzw") +
                "DU" + F("CODE3 Ann-Marie xyzw") + "z" + Esc('x') + "\x11"),
              P([] { Note("count " + std::to_string(vp::g.nListCount)); })},
             {"page UserList (1014)", "status PaneButtons1036 (1036)", D(DataUserListEntry, 0, "Bob Smith "), "status UserListFirst (1043)", D(DataUserListEntry, 0, "An  Marie "), "ready",
              "count 0"}},
        Case{"MailList",
             {R(Marker('/', '_') + "Inbox\r" + "EA" + F("Desc") + "EA" + "More\n" + "`" + Esc(']') + F(kMailLine) +
                "G" + Esc('\x11'))},
             {"page MailList (1037)", "data ColumnHeading (1008) 0 \" User:                Date:        Time:           Preview:\"",
              "status MailList (1018)", "status MailListPage (1033)", "status ListPage (1029)", D(DataHitDescription, 0, "Desc"), D(DataHitTitle, 0, "Inbox - More"),
              D(DataHitEntry, 0, "Fromname<HT>2024-01-<HT>1 10:00<HT>iew text"), "status HitListStart (1005)", "ready"}},
        Case{"Message",
             {R(Marker('/', '?') + "G" + Esc('C') + "From: bob\n\r" + "\r" + Esc('G') + "Hello~~there \r" +
                "\x18\n\x0b" + F("footer") + "z")},
             {"page Message (1023)", "status ServicePage (1015)", "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)", "data MessageTitle (1030) 0 \"\"",
              D(DataSenderLine, 0, "From: bob<LF>"), D(DataMessageText, 0, "Hello<CR><LF>there"), "ready", D(DataMessageName, 0, "From: bo"),
              D(DataMessageFooter, 0, "footer")}},
        Case{"MailWrite",
             {R(Marker('#', '!') + "\r" + Esc('G') + "Original\r\n~~text\x1f" + "G" + Esc('C') + "\x18" +
                "bob     abcd\x1b" + F("XSubject") + "zz")},
             {"page MailWrite (1013)", "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)", D(DataMailWriteText, 0, "Original<CR><LF>text"),
              D(DataMailTo, 0, "To: bob     "), "ready", D(DataWriteName, 0, "bob     "), D(DataWriteText, 0, "Subject"), "ready"}},
        Case{"MailProfile", {R(Marker('!', '_') + "\r" + Esc('G') + F("Profile\r\n text\x01" "extra") + "z")},
             {"key Next", "page MailProfile (1015)", "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)", D(DataMailProfile, 0, "Profile text"),
              D(DataMailProfileExtra, 0, "extra"), "ready"}},
        Case{"ProfileView",
             {R(Marker('}', '_') + "Sx]" + Esc('E') + "alice12345678\n" + "\\xy" + Esc('G') +
                F("Header\x01Text~~more") + "z")},
             {"status ProfilePage (1041)", D(DataProfileText, 0, "Text<CR><LF>more"), D(DataProfileName, 0, "alice1234"),
              D(DataProfileTitle, 0, "User profile for: alice1234"), D(DataProfileHeader, 0, "Header"), "ready"}},
        Case{"InvalidAccount", {R(Marker('}', '\'') + F("Account invalid") + "z")},
             {D(DataInvalidAccount, 0, "Account invalid"), "ready"}}),
    [](const auto& info) { return info.param.name; });

// The same list "a|1|b|2|" gives only a and b on ListSearch but all four items on ComboSearch. In
// MultiListTwo the empty item in "z||w|" is passed over and does not end the list. The grid packs
// "12 345" into one value, 12 (0x000c) in the high word and 345 (0x0159) in the low. Download and
// FaceNumberReply use the same lead-in bytes; nFaceNumberState set to 2 beforehand, as StartUpload
// does after sending the face number, turns the reply into a face number. A forum topic made of
// dots is not delivered.
INSTANTIATE_TEST_SUITE_P(
    Pages, CollectorCase,
    ::testing::Values(
        Case{"Forums",
             {R(Marker('?', '!') + F("Forum title") + "A" + Esc('G') + "Forum desc" + "\x1b" "A" + Esc(']') +
                F("12345678Topic one ") + "D" + Esc(']') + F("1234567Topic two ") + "A" + Esc(']') +
                F("12345678....") + "\x19," + "\x1f" "BVab" + "c message \x19" + "G" + Esc('\x11'))},
             {"status Forums (1030)", "status ListPage (1029)", "status ServicePage (1015)", "status ServiceWindow (1047)", D(DataForumTitle, 0, "Forum title"),
              D(DataForumDescription, 0, "Forum desc"), D(DataForumTopic, 0, "Topic one"), D(DataForumTopic, 0, "Topic two"), "status ForumMessages (1031)",
              D(DataForumMessage, 0, " abc message"), "ready", "status ForumMessagesEnd (1032)"}},
        Case{"GuidePage", {R(Marker('!', '#') + "\x1f" "CA" + F("Guide title") + "DA" + F("Line one~~Line two") + "z")},
             {"page Guide (1008)", "status GuidePage (1045)", "status GuidePage1046 (1046)", "status ChatPage (1028)", "status MailListPage (1033)", "status PaneButtons (1035)", "busy",
              D(DataGuideTitle, 0, "Guide title"), D(DataGuideText, 0, "Line one<CR><LF>Line two"), "ready"}},
        Case{"SearchThreeLabels",
             {R(Marker('!', '\'') + F("Search title") + "\x12g" + F("Desc") + "GA" + F("Label1") + "IA" + F("Label2") +
                "JA" + F("Label3") + "z" + kNoMatch)},
             Log{"page Search3 (1019)"} + kTail +
                 Log{D(DataSearchTitle, 0, "Search title"), D(DataSearchDescription, 0, "Desc"), D(DataSearchLabel, 1, "Label1"), D(DataSearchLabel, 2, "Label2"),
                     D(DataSearchLabel, 3, "Label3"), "ready", "status SearchReady (1052)"} +
                 kNoMatchLog},
        Case{"ListSearch",
             {R(Marker('/', '/') + F("Title") + "\x12g" + F("Desc") + "GA" + F("a|1|b|2|") + "z" + kNoMatch)},
             Log{"page ListSearch (1003)"} + kTail +
                 Log{D(DataListSearchTitle, 0, "Title"), D(DataListSearchDescription, 0, "Desc"), D(DataListSearchItem, 0, "a"), D(DataListSearchItem, 0, "b"), "ready", "status ListSearchReady (1050)"} +
                 kNoMatchLog},
        Case{"ComboSearch", {R(Marker('o', '?') + F("Title") + "\x12g" + F("Desc") + "HA" + F("a|1|b|2|") + "z")},
             Log{"page ComboSearch (1027)"} + kTail +
                 Log{D(DataComboSearchTitle, 0, "Title"), D(DataComboSearchDescription, 0, "Desc"), D(DataComboSearchItem, 0, "a"), D(DataComboSearchItem, 0, "1"), D(DataComboSearchItem, 0, "b"),
                     D(DataComboSearchItem, 0, "2"), "ready", "status ComboSearchReady (1051)"}},
        Case{"MultiListTwo",
             {R(Marker('~', '#') + F("Multi") + "\x12g" + F("Desc") + "_\x12g" + F("List A") + "_\x12g" + F("List B") +
                "GA" + F("x|y|") + "HA" + F("z||w|") + "z")},
             Log{"page MultiList2 (1038)"} + kTail +
                 Log{D(DataMultiListTitle, 0, "Multi"), D(DataMultiListDescription, 0, "Desc"), D(DataMultiListLabel, 0, "List A"), D(DataMultiListLabel, 1, "List B"),
                     D(DataMultiListItem, 0, "x"), D(DataMultiListItem, 0, "y"), D(DataMultiListItem, 1, "z"), D(DataMultiListItem, 1, "w"), "ready", "status MultiListReady (1066)"}},
        Case{"Calendar", {R(Marker('}', '/') + F("Cal") + "\x12g" + F("Desc") + "z" + kNoMatch)},
             Log{"page Calendar (1030)"} + kTail + Log{D(DataCalendarTitle, 0, "Cal"), D(DataCalendarDescription, 0, "Desc"), "ready", "status CalendarReady (1053)"} + kNoMatchLog},
        Case{"FormBlock", {R(Marker('w', '\'') + F("BSEARCH|1|Head|Text|0|3|L|D|cmd|") + "z")},
             Log{"page FormBlock (1036)"} + kTail + Log{"ready", "data FormBlock (1074) 0 block"}},
        Case{"ListingsGrid", {R(Marker('w', '/') + F("12 345") + "EA" + F("Grid text") + "z" + kNoMatch)},
             Log{"ready", "page Grid (1033)", "status GridPage (1058)", "status ServiceWindow (1047)", "data GridValue (1058) 0 0x000c0159", D(DataGridText, 0, "Grid text")} +
                 kNoMatchLog},
        Case{"Download", {R(Marker('!', '!') + "\x1f@A*\x1b" + F("12    file.zip") + "z")},
             {D(DataDownloadFile, 12, "file.zip"), "status DownloadStart (1019)"}},
        Case{"FaceNumberReply", {P([] { vp::g.nFaceNumberState = 2; }), R("\x1f@A*\x1b" + F("7     ok") + "z")},
             {D(DataFaceNumberReply, 7, "ok"), "status FaceNumber (1072)"}}),
    [](const auto& info) { return info.param.name; });

// The transcript shows a form block only as "block", so the FormBlock case cannot see a wrong
// field. This test feeds the same page and checks the contents recorded by the run.
TEST(Collectors, FormBlockFields) {
    vpt::Run run = Execute({R(Marker('w', '\'') + F("BSEARCH|1|Head|Text|0|3|L|D|cmd|") + "z")});
    // Has to be an ASSERT: with no block recorded, the next line would index an empty vector.
    ASSERT_EQ(run.formBlocks.size(), 1u);
    // The leading "BSEARCH" is not part of the recorded text. The first four fields after it are
    // joined by '|', the remaining ones by commas.
    EXPECT_EQ(run.formBlocks[0], "1|Head|Text|0,3,L,D,cmd");
}

} // namespace
