// The page decoder: every page-marker row's visible actions, text records, hit lists of every
// kind, the hold sequence and the shared text conventions.
#include <gtest/gtest.h>

#include <cstring>

#include "state.h"
#include "transcript.h"

using namespace vpt;

namespace {

// The left operand comes in by value, so the sum grows a copy and constants such as kTail stay
// unchanged for the next row. A bare braced list cannot be an operand of +, which is why the
// tables write Log{...} + kTail; only rows that add nothing can use plain braces.
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The state is captured by value because the lambda runs later, when the row's actions are
// executed and Form has long returned. It has to stand before the R(...) action it should
// influence. With -1, the rows expect fewer entries: FormBlock loses its page line and keeps
// kTail, while Calendar, Grid and Search6 log nothing at all.
Action Form(int state) { return P([state] { vp::g.nFormState = static_cast<std::int16_t>(state); }); }
// Works like Form, for the mode that changes two markers. Mode 1 makes Marker('!', '#') open
// ChatGuide (1025) instead of Guide (1008), and mode 2 makes Marker('#', '/') log nothing where it
// otherwise opens Mail or sends "read".
Action ChatMail(int mode) { return P([mode] { vp::g.nChatMailMode = static_cast<std::int16_t>(mode); }); }

// Many page markers end with these two entries, in this order. A marker that shows only one of
// them, or shows them elsewhere in its log, has to spell its entries out, as the ChatUserList and
// Forums rows do.
const Log kTail = {"status ServicePage (1015)", "status ServiceWindow (1047)"};
// A second home marker in the same run adds these three entries after those of the first. A
// ReqResetParser request logs the same three, so a change in the reset sequence affects both kinds
// of test.
const Log kReset = {"status ResetBegin (1014)", "status ClosePanes (1003)", "ready"};
// The leading blank and the runs of spaces are part of the expected text. Both mail list rows
// compare it as it stands, so realigning the columns here breaks them.
const std::string kHeading = " User:                Date:        Time:           Preview:";

// The fixture is empty because each row carries its own set-up as actions. The class exists to
// give this table its own suite name and its own parameter type.
class MarkerCase : public ::testing::TestWithParam<Case> {};
TEST_P(MarkerCase, Transcript) { ExpectTranscript(GetParam()); }

// Each row gives a name, the actions to run in order and the complete expected log; {} means the
// actions must log nothing. The last argument turns the row's name into the test name, so names
// must be unique and made of letters, digits and underscores. Some markers only prepare a later
// one: '{' '/' followed by '?' '_' gives GridHits (1032), while '?' '_' alone gives HitList
// (1002). In ListingKinds the kind set by '~' '/' is used by the next '?' '_', and the '{' '/'
// after it logs nothing by itself.
INSTANTIATE_TEST_SUITE_P(
    Markers, MarkerCase,
    ::testing::Values(
        Case{"Home", {R(Marker('_', '_'))}, {"status CoverPage (1004)", "ready"}},
        Case{"SecondHomeResets", {R(Marker('_', '_') + "x" + Marker('_', '_'))}, Log{"status CoverPage (1004)", "ready"} + kReset},
        Case{"RecordMute", {R(Marker('o', '!'))}, {}},
        Case{"Record", {R(Marker('_', '?'))}, {"key Next"}},
        Case{"PrivateChat", {R(Marker('_', '\''))}, {"page PrivateChat (1009)"}},
        Case{"ChatUserList", {R(Marker('_', '#'))}, {"page PrivateChat (1009)", "status ServiceWindow (1047)", "busy"}},
        Case{"PageDone", {R(Marker('_', '!'))}, {"status PageDone (1024)", "ready"}},
        Case{"ProfileReady", {R(Marker('~', '_'))}, {"status ProfilePage (1041)", "ready"}},
        Case{"ProfileView", {R(Marker('}', '_'))}, {"status ProfilePage (1041)"}},
        Case{"Listing", {R(Marker('?', '_'))}, {"status ServiceWindow (1047)", "page HitList (1002)"}},
        Case{"ListingSecondForm", {R(Marker('?', 'o'))}, {"status ServiceWindow (1047)", "page HitList (1002)"}},
        Case{"Horoscope", {R(Marker('?', '?'))}, Log{"ready", "page Horoscope (1004)"} + kTail},
        Case{"IdentificationAsks", {R(Marker('?', '\''))}, {"ready", "dialog ScreenName (1005)"}},
        Case{"LoginFrames", {R(Marker('?', '#'))}, {}},
        Case{"NetworkIdentification", {Q(ReqSetNetworkText, 0, "id|pw"), R(Marker('{', '\''))},
             {"send id|pw", "key Send"}},
        Case{"StarIndex", {R(Marker('o', '\''))}, {"send *", "key Index"}},
        Case{"FormBlock", {R(Marker('w', '\''))}, Log{"page FormBlock (1036)"} + kTail},
        Case{"FormBlockDuringForm", {Form(-1), R(Marker('w', '\''))}, kTail},
        Case{"InvalidAccount", {R(Marker('}', '\''))}, {}},
        Case{"ConfirmPassword", {Q(ReqSetAutoKeyword, 0, "pw"), R(Marker('/', '#') + "x" + Marker('?', '#') + "\x1fJA|\x1fz")},
             {"ready", "dialog ConfirmPassword (1002)", "busy", "ready", "dialog Password (1006)"}},
        Case{"MailWaiting", {R(Marker('/', '!'))},
             {"status MailWaiting (1001)", "data CommandText (1001) 0 \"You Have a New Message Waiting\"", "key Next"}},
        Case{"IdentSent", {R(Marker('\'', '_'))}, {"key Send", "status IdentSent (1002)"}},
        Case{"PasswordMismatch", {R(Marker('\'', '?'))}, {"ready", "dialog PasswordMismatch (1003)"}},
        Case{"ListSearch", {R(Marker('/', '/'))}, Log{"page ListSearch (1003)"} + kTail},
        Case{"MultiList2", {R(Marker('~', '#'))}, Log{"page MultiList2 (1038)"} + kTail},
        Case{"MultiList3", {R(Marker('}', '#'))}, Log{"page MultiList3 (1039)"} + kTail},
        Case{"MultiList4", {R(Marker('{', '#'))}, Log{"page MultiList4 (1040)"} + kTail},
        Case{"MultiList5DuringForm", {Form(-1), R(Marker('w', '#'))}, kTail},
        Case{"ComboSearch", {R(Marker('o', '?'))}, Log{"page ComboSearch (1027)"} + kTail},
        Case{"Calendar", {R(Marker('}', '/'))}, Log{"page Calendar (1030)"} + kTail},
        Case{"CalendarDuringForm", {Form(-1), R(Marker('}', '/'))}, {}},
        Case{"Forums", {R(Marker('?', '!'))}, {"status Forums (1030)", "status ListPage (1029)", "status ServicePage (1015)", "status ServiceWindow (1047)"}},
        Case{"MailList", {R(Marker('/', '_'))},
             {"page MailList (1037)", "data ColumnHeading (1008) 0 \"" + kHeading + "\"", "status MailList (1018)", "status MailListPage (1033)", "status ListPage (1029)"}},
        Case{"SecondMailList", {R(Marker('#', 'o'))},
             {"page MailList (1037)", "data ColumnHeading (1008) 0 \"" + kHeading + "\"", "status MailList (1018)", "status MailListPage (1033)", "status ListPage (1029)"}},
        Case{"Message", {R(Marker('/', '?'))},
             {"page Message (1023)", "status ServicePage (1015)", "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)", "data MessageTitle (1030) 0 \"\""}},
        Case{"MailThenSecondMessage", {R(Marker('#', '/') + "x" + Marker('{', '?'))},
             {"page Mail (1012)", "status ServiceWindow (1047)", "status ListPage (1029)", "send write", "key Send", "page SecondMessage (1024)", "status ServicePage (1015)",
              "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)", "data MessageTitle (1030) 0 \"Online Mail Message\""}},
        Case{"SendOne", {R(Marker('\'', '\''))}, {"send 1", "key Send"}},
        Case{"SendOneDirect", {R(Marker('\'', '#'))}, {"send 1", "key Send"}},
        Case{"SearchOff", {R(Marker('\'', '!'))}, {}},
        Case{"ChatRooms", {R(Marker('#', '_'))}, {"page ChatRooms (1010)", "status ChatRooms (1026)", "status ChatRoomsPage (1060)"}},
        Case{"GroupChat", {R(Marker('#', '?'))}, {"page GroupChat (1011)", "status ChatPage (1028)"}},
        Case{"TalkShow", {R(Marker('~', '\''))}, {"page TalkShow (1035)", "status ChatPage (1028)"}},
        Case{"GroupChatSecondEntry", {R(Marker('w', '?'))}, {"page GroupChat (1011)", "status GroupChatEntry (1048)", "page GroupChat (1011)", "status ChatPage (1028)"}},
        Case{"MailReadsWaitingMessage", {R(Marker('/', '!') + "x" + Marker('#', '/'))},
             {"status MailWaiting (1001)", "data CommandText (1001) 0 \"You Have a New Message Waiting\"", "key Next", "status MailRead (1059)",
              "send read", "key Send"}},
        Case{"MailFromMailGuide", {ChatMail(2), R(Marker('#', '/'))}, {}},
        Case{"BackKey", {R(Marker('#', '\''))}, {"key Back"}},
        Case{"UserListEnd", {R(Marker('#', '#'))}, {"page UserListEnd (1016)", "ready"}},
        Case{"MailWrite", {R(Marker('#', '!'))}, {"page MailWrite (1013)", "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)"}},
        Case{"MailProfile", {R(Marker('!', '_'))}, {"key Next", "page MailProfile (1015)", "status PaneButtons1036 (1036)", "status PaneButtons1037 (1037)", "status PaneButtons (1035)"}},
        Case{"UserList", {R(Marker('!', '?'))}, {"page UserList (1014)", "status PaneButtons1036 (1036)"}},
        Case{"Search1", {R(Marker('?', '/'))}, Log{"page Search1 (1005)"} + kTail},
        Case{"Search2", {R(Marker('!', '/'))}, Log{"page Search2 (1018)"} + kTail},
        Case{"Search3", {R(Marker('!', '\''))}, Log{"page Search3 (1019)"} + kTail},
        Case{"Search4", {R(Marker('o', '_'))}, Log{"page Search4 (1020)"} + kTail},
        Case{"Search5", {R(Marker('~', '?'))}, Log{"page Search5 (1021)"} + kTail},
        Case{"Search6DuringForm", {Form(-1), R(Marker('}', '?'))}, {}},
        Case{"Guide", {R(Marker('!', '#'))},
             {"page Guide (1008)", "status GuidePage (1045)", "status GuidePage1046 (1046)", "status ChatPage (1028)", "status MailListPage (1033)", "status PaneButtons (1035)", "busy"}},
        Case{"ChatGuide", {ChatMail(1), R(Marker('!', '#'))},
             {"page ChatGuide (1025)", "status GuidePage (1045)", "status GuidePage1046 (1046)", "status ChatPage (1028)", "status MailListPage (1033)", "status PaneButtons (1035)", "busy"}},
        Case{"Download", {R(Marker('!', '!'))}, {}},
        Case{"ListingsSearch", {R(Marker('_', '/'))}, {"ready", "page ListingsSearch (1001)", "status ListingsSearch (1020)", "status ServiceWindow (1047)"}},
        Case{"PersonalGuideSearch", {R(Marker('o', '/'))}, {"ready", "page PersonalGuideSearch (1034)", "status ListingsSearch (1020)", "status ServiceWindow (1047)"}},
        Case{"Blank", {R(Marker('{', '_'))}, {"page Blank (1017)"}},
        Case{"ListingKinds", {R(Marker('~', '/') + "x" + Marker('?', '_') + "x" + Marker('{', '/'))}, {"status ServiceWindow (1047)", "page ListingsHits (1031)"}},
        Case{"GridListing", {R(Marker('{', '/') + "x" + Marker('?', '_'))}, {"status ServiceWindow (1047)", "page GridHits (1032)"}},
        Case{"Grid", {R(Marker('w', '/'))}, {"ready", "page Grid (1033)", "status GridPage (1058)", "status ServiceWindow (1047)"}},
        Case{"GridDuringForm", {Form(-1), R(Marker('w', '/'))}, {}},
        Case{"NotAMarker", {R("\x0e!x!\x0e" "a")}, {}}),
    [](const auto& info) { return info.param.name; });

// Record pages: marker, title, text; the text starts after the second ESC 'G'.
const std::string kRecordStart = Marker('_', '?') + "\x1bGTitle\x1f" "A\x1bG";

// Both ends are included, so Lines(1, 14) gives fourteen lines and Lines(15, 15) gives one; from
// greater than to gives an empty string. Adding 100 and dropping the first digit pads the number
// to two places: 1 becomes "101" and then "line01". This works up to 99, since 100 would become
// "200" and come out as "00".
std::string Lines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "line" + std::to_string(100 + i).substr(1) + "\r\n";
    return s;
}
// The same lines as Lines, but with CR and LF spelled the way the transcript prints them. The two
// functions must keep the same numbering and padding, or the expected log no longer matches the
// bytes that were fed in.
std::string RenderLines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "line" + std::to_string(100 + i).substr(1) + "<CR><LF>";
    return s;
}

// Looks directly into the record block at the moment the action runs, so its place in the row
// decides what it sees. It can show text that was stored but not yet delivered:
// ShortTextWithHashIsKept logs "ab#c" here with no RecordText entry before it. The length comes
// from strlen, so the block must be terminated.
Action RecordText() {
    return P([] { Note("record \"" + Render(vp::rt.lpRecord, std::strlen(vp::rt.lpRecord)) + "\""); });
}

class RecordCase : public ::testing::TestWithParam<Case> {};
TEST_P(RecordCase, Transcript) { ExpectTranscript(GetParam()); }

// The rows follow a record from its title to RecordComplete. The closing END_RECORD# is not in the
// delivered text, but the ESC 'G' and '!' before it in OnePage are. FifteenLines arrives in two
// pieces and gives two RecordText entries, the first with fourteen lines and the second with the
// last line. RecordFromHitListHolds interleaves requests with bytes because each step of the hold
// waits for the one before, so its actions cannot be reordered.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordCase,
    ::testing::Values(
        Case{"OnePage", {R(kRecordStart + "Hello\r\nworld\x1bG!END_RECORD#"), T(30)},
             {"key Next", "status RecordOpen (1010)", "ready", "data RecordText (1005) 0 \"Hello<CR><LF>world<ESC>G!\"", "status RecordComplete (1012)"}},
        Case{"FifteenLines",
             {R(kRecordStart + Lines(1, 14)), R("\x1bG\x1bG" + Lines(15, 15) + "END_RECORD#")},
             {"key Next", "status RecordOpen (1010)", "key Next", "data RecordText (1005) 0 \"" + RenderLines(1, 14) + "\"", "ready",
              "data RecordText (1005) 0 \"" + RenderLines(15, 15) + "\"", "status RecordComplete (1012)"}},
        Case{"ShortTextWithHashIsKept", {R(kRecordStart + "ab#c"), RecordText()},
             {"key Next", "status RecordOpen (1010)", "record \"ab#c\""}},
        Case{"MutedPartSkipped",
             {R(kRecordStart + "a" + Marker('o', '!') + "hidden#\n~B\r\nb\x0e" "END_RECORD#")},
             // The record step runs before the markers: the marker's bytes are kept; the mute ends with
             // the LF of LF '~' 'B' CR LF.
             {"key Next", "status RecordOpen (1010)", "ready", "data RecordText (1005) 0 \"a<SO>o<SO>!b<SO>\"", "status RecordComplete (1012)"}},
        Case{"RecordFromHitListHolds",
             {P([] {
                  // No listing is decoded in this run, so the state that a hit list would have
                  // left behind is set by hand. It must be in place before the record bytes
                  // arrive, because the hold begins as that record ends.
                  vp::g.nListingState = -1;
                  vp::g.bDirectRecord = 0;
                  // This number returns in the expected log as "send 20", the answer given when
                  // the listing is redrawn. Changing one means changing the other.
                  vp::g.nEntriesSeen = 20;
              }),
              R(kRecordStart + "text" + "END_RECORD#"), Q(ReqStarIndex),
              // Step 2: the listing is redrawn; the parser answers with the entries it has seen.
              R(Marker('?', '_') + "x"),
              // Step 3: the record page again: Guide.
              R(Marker('_', '?') + "x"),
              // Step 4 and 5: the listing start, then DC2 'A' US.
              R(Marker('?', 'o') + "\x12" "A\x1fx"), Q(ReqSendKey)},
             {"key Next", "status RecordOpen (1010)", "ready", "data RecordText (1005) 0 \"text\"", "key Guide", "status Hold (1011)", "status RecordComplete (1012)",
              "data Beep (1038) 0 null", "send 20", "key Send", "key Guide", "status ResetBegin (1014)", "key Send"}}),
    [](const auto& info) { return info.param.name; });

// More than 24000 characters end the record at the block's size with the last ten dropped;
// nothing is written beyond the block (run under the sanitizers).
TEST(Records, LongerThanTheBlock) {
    // The run of 24100 letters passes the 24000 limit before the end mark is reached, so the
    // record has to end because of its size and not because of END_RECORD#.
    std::string bytes = kRecordStart + std::string(24100, 'a') + "END_RECORD#";
    // The whole string is a little over 24100 bytes, so substr(0, 30000) passes all of it; the
    // bound only matters if the test text grows. RecordText comes last so that it reads the block
    // after the decoder has finished with it.
    vpt::Run run = Execute({P([] { vp::g.nDownloadState = 0; }), R(bytes.substr(0, 30000)), RecordText()});
    // An ASSERT and not an EXPECT, because the next lines index up to run.log[4]. With a shorter
    // log the test must stop here instead of reading past the end.
    ASSERT_GE(run.log.size(), 5u);
    EXPECT_EQ(run.log[2], "ready");
    // Two limits are checked apart. What is delivered is cut to kTextSize - 1 characters, which
    // leaves room for the terminator, while the last check looks at what the block itself holds,
    // up to kRecordLimit - 10.
    EXPECT_EQ(run.log[3], "data RecordText (1005) 0 \"" + std::string(vp::kTextSize - 1, 'a') + "\"");
    EXPECT_EQ(run.log[4], "status RecordComplete (1012)");
    EXPECT_EQ(run.log.back(), "record \"" + std::string(vp::kRecordLimit - 10, 'a') + "\"");
}

// Hit lists: eight entries a page, a count line, Next until the count is used up.
std::string Entry(const std::string& text) { return "A\x1bG" + text + "\x1f" "A"; }
// The number is sent as decimal text, so CountLine(20) is "UK", ESC, "G20", US, "A". The literal
// is split before the 'A' because a hex escape takes every hex digit that follows: "\x1fA" in one
// piece would be read as the single value 0x1FA.
std::string CountLine(int n) { return "UK\x1bG" + std::to_string(n) + "\x1f" "A"; }
// Builds one screen of a list: the listing marker, the entries and the count line. hits is the
// total for the whole list and not for this page, so HitPage(17, 4, 20) holds entries 17 to 20 and
// still announces 20.
std::string HitPage(int first, int count, int hits) {
    std::string s = Marker('?', '_');
    // Entry 1 becomes "C1001xyzHit 1". The code "C1001" is what the list block keeps, "Hit 1" is
    // what gets delivered, and "xyz" shows up in neither. Counting from 1000 keeps the code five
    // characters wide.
    for (int i = first; i < first + count; ++i)
        s += Entry("C" + std::to_string(1000 + i) + "xyzHit " + std::to_string(i));
    return s + CountLine(hits);
}
// The deliveries expected for the entries of HitPage with the same first and count. It covers
// nothing else, so the start, count and Next entries are added around it in the table.
Log HitLog(int first, int count) {
    Log log;
    for (int i = first; i < first + count; ++i)
        log.push_back("data HitEntry (1003) 0 \"Hit " + std::to_string(i) + "\"");
    return log;
}
// The counterpart of HitLog for the listing kind chosen by Marker('~', '/'): the same names, but
// delivered as ListingEntry (1004).
Log Listed(int first, int count) {
    Log log;
    for (int i = first; i < first + count; ++i)
        log.push_back("data ListingEntry (1004) 0 \"Hit " + std::to_string(i) + "\"");
    return log;
}
// Writes the codes in the form that Codes() logs, each with a blank before it: AllCodes(1, 3) is
// "codes C1001 C1002 C1003". Unlike the first and count of the helpers above, last is included.
std::string AllCodes(int first, int last) {
    std::string s = "codes";
    for (int i = first; i <= last; ++i)
        s += " C" + std::to_string(1000 + i);
    return s;
}
// Logs the stored codes as one entry, since the transcript otherwise shows only names. It reads
// the list when it runs, so it belongs after the last R(...) of a row. An empty list gives just
// "codes".
Action Codes() {
    return P([] {
        std::string s = "codes";
        // nListCount is the bound because ListItem returns a null pointer past the end, and
        // appending that to a string is undefined.
        for (int i = 0; i < vp::g.nListCount; ++i)
            s += std::string(" ") + vp::ListItem(i);
        Note(s);
    });
}

class ListingCase : public ::testing::TestWithParam<Case> {};
TEST_P(ListingCase, Transcript) { ExpectTranscript(GetParam()); }

// With 20 hits, pages of 8, 8 and 4 use up the count and HitListEnd follows the last one. With 30
// counted hits, the third page brings the total to 24 and the log stops at "ready", without
// another Next or HitListEnd. In GroupHeadings, "Grp~A" gives two entries, "Grp" and "~A", both
// stored under code AAAAA; "Grp~B" repeats the heading and adds only "~B". In GridEntries, "07"
// arrives as the number 7, CR and LF each become a blank, and an entry too short for a name is
// delivered empty but keeps its code.
INSTANTIATE_TEST_SUITE_P(
    Listings, ListingCase,
    ::testing::Values(
        Case{"ThreePagesOfTwentyWithoutCount",
             {R(Marker('?', '_') + "Results\x1f" "AEADesc~~ription\x1f" "A"), R(HitPage(1, 8, 20)),
              R(HitPage(9, 8, 20)), R(HitPage(17, 4, 20))},
             Log{"status ServiceWindow (1047)", "page HitList (1002)", "data HitTitle (1007) 0 \"Results\"", "data HitDescription (1037) 0 \"Desc<CR><LF>ription\""} +
                 HitLog(1, 8) +
                 Log{"status HitListStart (1005)", "data CommandText (1001) 0 \"Receiving list...please wait\"", "key Next"} + HitLog(9, 8) +
                 Log{"key Next"} + HitLog(17, 4) + Log{"status HitListEnd (1006)", "ready"}},
        Case{"ListingsOverThreePagesWithCodes",
             {R(Marker('~', '/') + "x" + Marker('?', '_') + "Movies\x1f" "A"), R(HitPage(1, 8, 20)), R(HitPage(9, 8, 20)),
              R(HitPage(17, 4, 20)), Codes()},
             Log{"status ServiceWindow (1047)", "page ListingsHits (1031)", "data ListingsTitle (1011) 0 \"Movies\""} + Listed(1, 8) +
                 Log{"status ListingsStart (1055)", "data CommandText (1001) 0 \"Receiving list...please wait\"", "key Next"} + Listed(9, 8) +
                 Log{"key Next"} + Listed(17, 4) + Log{"status ListingsEnd (1054)", "ready", AllCodes(1, 20)}},
        Case{"CountedHitsStopAfterTwentyOne",
             {P([] { vp::g.bCountHits = 1; }), R(Marker('?', '_') + "T\x1f" "A"), R(HitPage(1, 8, 30)),
              R(HitPage(9, 8, 30)), R(HitPage(17, 8, 30))},
             Log{"status ServiceWindow (1047)", "page HitList (1002)", "data HitTitle (1007) 0 \"T\""} + HitLog(1, 8) +
                 Log{"status HitListStart (1005)", "data HitCount (1059) 30 null", "key Next"} + HitLog(9, 8) + Log{"key Next"} +
                 HitLog(17, 8) + Log{"ready"}},
        Case{"CountOfEight",
             {P([] { vp::g.bCountHits = 1; }), R(Marker('?', '_') + "T\x1f" "A"), R(HitPage(1, 8, 8))},
             Log{"status ServiceWindow (1047)", "page HitList (1002)", "data HitTitle (1007) 0 \"T\""} + HitLog(1, 8) +
                 Log{"status HitListStart (1005)", "data HitCount (1059) 8 null", "status HitListEnd (1006)", "ready"}},
        Case{"StoredTitleReplacesTitle",
             {Q(ReqSetTitle, 0, "My title"), P([] { vp::g.bStoreTitle = 1; }), R(Marker('?', '_') + "Host\x1f" "A"),
              P([] { Note(std::string("record title ") + vp::g.szRecordTitle); })},
             {"status ServiceWindow (1047)", "page HitList (1002)", "data HitTitle (1007) 0 \"My title\"", "record title My title"}},
        Case{"ServiceKeywordForgetsTheStoredTitle", // a horoscope's title does not name the next area's list
             {P([] { vp::g.bStoreTitle = 1; }), Q(ReqSetTitle, 1042, ""), Q(ReqGotoService, KeywordServiceCommand, "grapevi"),
              R(Marker('?', '_') + "Grapevine\x1f" "A")},
             {"status ResetBegin (1014)", "status ClosePanes (1003)", "ready", "send grapevi", "key Send", "busy",
              "status ServiceWindow (1047)", "page HitList (1002)", "data HitTitle (1007) 0 \"Grapevine\""}},
        Case{"GroupHeadings",
             {R(Marker('~', '/') + "x" + Marker('?', '_') + "Listings\x1f" "A" + Entry("AAAAAxyzGrp~A") +
                Entry("BBBBBxyzGrp~B") + Entry("CCCCCxyzOther~C") + Entry("DDDDDxyzPlain")),
              Codes()},
             {"status ServiceWindow (1047)", "page ListingsHits (1031)", "data ListingsTitle (1011) 0 \"Listings\"", "data ListingEntry (1004) 0 \"Grp\"", "data ListingEntry (1004) 0 \"~A\"",
              "data ListingEntry (1004) 0 \"~B\"", "data ListingEntry (1004) 0 \"Other\"", "data ListingEntry (1004) 0 \"~C\"", "data ListingEntry (1004) 0 \"Plain\"",
              "codes AAAAA AAAAA BBBBB CCCCC CCCCC DDDDD"}},
        Case{"GridEntries",
             {R(Marker('{', '/') + "x" + Marker('?', '_') + "Grid\x1f" "AEAAbout\x1f" "A" + Entry("G0001xxxxx07Show\r\nname") +
                Entry("short") + CountLine(2)),
              Codes()},
             {"status ServiceWindow (1047)", "page GridHits (1032)", "data GridDescription (1057) 0 \"About\"", "data GridEntry (1055) 7 \"Show  name\"", "data GridEntry (1055) 0 \"\"",
              "status GridListStart (1057)", "status GridListEnd (1056)", "ready", "codes G0001 short"}}),
    [](const auto& info) { return info.param.name; });

// The list block takes 1024 codes; further entries are delivered but not stored.
TEST(Listings, ListBlockStopsAtItsEntries) {
    std::string bytes = Marker('~', '/') + "x" + Marker('?', '_') + "T\x1f" "A";
    // Six entries more than the block takes. The number is padded to four digits in the same way
    // as in Lines, so the code matches its position: index 0 is E0000 and index 1023 is E1023.
    for (int i = 0; i < 1030; ++i)
        bytes += Entry("E" + std::to_string(10000 + i).substr(1) + "xyzName");
    // Keeps the input within a 16-bit length. Each entry takes 17 bytes, so 1030 of them come to
    // about 17500 and leave ample room.
    ASSERT_LT(bytes.size(), 65535u);
    vpt::Run run = Execute({R(bytes)});
    EXPECT_EQ(vp::g.nListCount, 1024);
    // The last slot must hold the entry with its own number, which shows that the six extra
    // entries neither overwrote it nor shifted the list.
    EXPECT_STREQ(vp::ListItem(1023), "E1023");
    EXPECT_EQ(vp::ListItem(1024), nullptr);
    // Three entries come from opening the page (ServiceWindow, ListingsHits and the title); the
    // remaining 1030 show that the entries that were not stored were still delivered.
    EXPECT_EQ(run.log.size(), 3u + 1030u);
}

// The shared text conventions.
TEST(TextConventions, NextItemAndNextField) {
    struct Row {
        const char* list;
        std::vector<std::string> items;   // NextItem results until the list is exhausted, then ""
        std::vector<std::string> fields;  // NextField results
    };
    // The second row shows the difference between the two readers: NextItem turns "~~" into CR LF
    // and "~T" into a blank and a tab, while NextField leaves both as they are. In the third row
    // LF removes itself and the character before it, so "ab\ncd" reads as "acd"; at the start of
    // an item there is nothing before it to remove. Text without a closing bar, such as "tail", is
    // not returned.
    const Row rows[] = {
        {"a|b|", {"a", "b", ""}, {"a", "b", ""}},
        {"x~~y|~Tz|", {"x\r\ny", " \tz", ""}, {"x~~y", "~Tz", ""}},
        {"ab\ncd|\n|", {"acd", "", ""}, {"acd", "", ""}},
        {"one|tail", {"one", "", ""}, {"one", "", ""}},
        {"", {"", ""}, {"", ""}},
    };
    for (const auto& row : rows) {
        char out[16];
        // The position in the list lives in this global and not in the caller. It must go back to
        // 0 for each list, or the next one would be read from where the last one ended.
        vp::g.nItemCursor = 0;
        for (const auto& want : row.items) {
            // The length passed in counts the terminating NUL, so "a|b|" is given as 5.
            vp::NextItem(row.list, std::strlen(row.list) + 1, out, sizeof out);
            EXPECT_EQ(std::string(out), want) << row.list;
        }
        // NextField uses the same cursor, which the loop above has left at the end of the list.
        vp::g.nItemCursor = 0;
        for (const auto& want : row.fields) {
            vp::NextField(row.list, std::strlen(row.list) + 1, out, sizeof out);
            EXPECT_EQ(std::string(out), want) << row.list;
        }
    }
    // Items longer than the destination are cut, and the cursor still moves past them.
    char small[4];
    vp::g.nItemCursor = 0;
    // The list has 12 characters, and 13 includes its terminator. The four-byte destination holds
    // three characters and a NUL, hence "abc".
    vp::NextItem("abcdefgh|ij|", 13, small, sizeof small);
    EXPECT_STREQ(small, "abc");
    // The cursor has moved past the whole first item and its bar, not just past the three
    // characters copied, so this call returns "ij" and not "def".
    vp::NextItem("abcdefgh|ij|", 13, small, sizeof small);
    EXPECT_STREQ(small, "ij");
}

TEST(TextConventions, SohTrim) {
    struct Row {
        std::string text;
        const char* before;
        const char* after;
    };
    // The split is at the last SOH: the second row gives "a\x01" "b" and "c". When none is found
    // the split falls on position 0, so "none" loses its first letter and gives an empty first
    // part and "one".
    const Row rows[] = {
        {"name\x01header", "name", "header"},
        {"a\x01" "b\x01" "c", "a\x01" "b", "c"},
        {"\x01" "first", "", "first"},   // position 0 is not searched, but replaced all the same
        {"none", "", "one"},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        // Starting afresh for each row keeps the text of the row before out of the buffer, which
        // matters most for the empty last row.
        INITVIDPARSE();
        vp::CopyText(vp::g.achTextA, vp::kTextSize, row.text.c_str());
        // SohTrim has only the two output pointers as arguments and takes its input from the
        // globals, so the length has to be set along with the text.
        vp::g.nBufLen = static_cast<std::uint16_t>(row.text.size());
        const char* before = nullptr;
        const char* after = nullptr;
        vp::SohTrim(before, after);
        EXPECT_STREQ(before, row.before) << row.text;
        EXPECT_STREQ(after, row.after) << row.text;
    }
}

} // namespace
