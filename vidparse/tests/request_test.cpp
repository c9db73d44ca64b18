// The request encoder: the gate, function keys, request types, keywords, service commands, form
// submission with the form filler, list selection and long texts in pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "state.h"
#include "transcript.h"

using namespace vpt;

namespace {

// Marks the parser as awaiting no reply. A request that expects an answer closes the gate, and the
// next one would be dropped without a log line, as the AwaitedReplyDropsSilently case shows.
Action Idle() { return P([] { vp::g.nReplyWait = -1; }); }
// These helpers write parser state into the same log as the callbacks, at the moment the action
// runs, so a case can check a value and its place in the sequence together.
Action Title() { return P([] { Note(std::string("title ") + vp::g.szTitle); }); }
Action Field(int i) { return P([i] { Note("field " + std::to_string(i) + " " + vp::g.aszFormField[i]); }); }
Action Fields() { return P([] { Note("fields " + std::to_string(vp::g.nFormFields)); }); }

// A list block holding the given codes, in list mode `mode`.
Action List(std::vector<std::string> codes, int mode, bool storeTitle = false) {
    // Everything is captured by value because the action runs long after this function has
    // returned, and again for each split of the case.
    return P([codes, mode, storeTitle] {
        // AppendListCode adds to what is there, so the count has to go back to zero first.
        vp::g.nListCount = 0;
        for (const auto& c : codes)
            vp::AppendListCode(c.c_str(), c.size());
        vp::g.nListMode = static_cast<std::int16_t>(mode);
        vp::g.bStoreTitle = storeTitle ? 1 : 0;
    });
}

Log Repeat(const std::string& line, int n) { return Log(static_cast<std::size_t>(n), line); }
// Takes the left side by value and extends that copy, so shared logs such as kResetLog stay
// unchanged when cases build on them.
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The alphabet repeats every 26 characters, which divides neither 230 nor 110. Pieces therefore
// begin with different letters (the second piece of 230 starts at 'w'), and a piece cut at the
// wrong place shows up in the log.
const std::string kText500 = [] {
    std::string s;
    for (int i = 0; i < 500; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}();
// Fed in as the host's answer to a piece of a long text; the parser goes on to the next piece when
// it arrives.
const std::string kAck = "\x7f\x7f\x7f";
const Log kResetLog = {"status ResetBegin (1014)", "status ClosePanes (1003)", "ready"};

// Each case goes through ExpectTranscript, so one that receives bytes is also repeated with them
// split at every inner position.
class RequestCase : public ::testing::TestWithParam<Case> {};
TEST_P(RequestCase, Transcript) { ExpectTranscript(GetParam()); }

// "key" in a log stands for the four-byte escape form and "key0" for the two-byte letter form. The
// letter form lasts until INITSESSION, which also runs the reset and so logs its three lines
// before the key.
INSTANTIATE_TEST_SUITE_P(
    Keys, RequestCase,
    ::testing::Values(
        Case{"EscapeForm", {Q(ReqSendKey)}, {"key Send"}},
        Case{"LetterFormAfter1060", {Q(ReqUseMinitelKeys), Q(ReqSendKey), Q(ReqDisconnect)}, {"key0 Send", "key0 ConnectEnd"}},
        Case{"InitSessionRestoresEscape", {Q(ReqUseMinitelKeys), P([] { INITSESSION(); }), Q(ReqSendKey)},
             kResetLog + Log{"key Send"}}),
    [](const auto& info) { return info.param.name; });

// Two things close the gate. Under a hold, three requests in a row send nothing and leave a single
// beep in the log; while a reply is awaited, requests vanish without a beep. Ticks are let through
// in a hold, and after 21 of them the parser sends * and Index by itself. A Disconnect made under
// hold sends no ConnectEnd key.
INSTANTIATE_TEST_SUITE_P(
    Gate, RequestCase,
    ::testing::Values(
        Case{"HoldRefusesAndBeeps", {Q(ReqGuideHold), Q(ReqStarIndex), Q(ReqDisconnect), Q(ReqIndex)},
             {"key Guide", "status Hold (1011)", "data Beep (1038) 0 null"}},
        Case{"HoldLiftedThenRequestsPass",
             {Q(ReqGuideHold1065), Q(ReqDisconnect), Idle(), Q(ReqStarIndex)},
             {"key Guide", "status Hold (1011)", "send *", "key Index", "busy", "status StarIndex (1049)"}},
        Case{"TickPassesDuringHold", {Q(ReqGuideHold), T(21)}, {"key Guide", "status Hold (1011)", "send *", "key Index", "ready"}},
        Case{"AwaitedReplyDropsSilently", {Q(ReqSendNumber, 4), Q(ReqResetParser), Q(ReqSendKey)},
             {"send 5", "key Send", "busy"}},
        Case{"UnknownTypesDoNothing", {Q(999), Q(1084), Q(ReqNone)}, {}}),
    [](const auto& info) { return info.param.name; });

// Item numbers count from 0 in the request and from 1 on the wire, so SendNumber 4 sends "5". For
// the text requests the value is a length: 3 of "abcdef" sends "abc", and 40 of "ab" stops at the
// end of the text. With ReqSendTextOrNext a length of 1 ends in Next instead of Send. Mail verb 7
// sends just the key. Form field 9 lands in the last field, 5, which makes the count 6. Null texts
// must leave both the log and the fields untouched.
INSTANTIATE_TEST_SUITE_P(
    Types, RequestCase,
    ::testing::Values(
        Case{"SendNumber", {Q(ReqSendNumber, 4)}, {"send 5", "key Send", "busy"}},
        Case{"Index", {P([] { vp::g.bAwayFromIndex = 1; }), Q(ReqIndex1040),
                       P([] { Note("away " + std::to_string(vp::g.bAwayFromIndex)); })},
             {"key Index", "busy", "away 0"}},
        Case{"Next", {Q(ReqNext1033)}, {"key Next", "busy"}},
        Case{"StarGuideLeavesListing", {P([] { vp::g.nListingState = 5; }), Q(ReqStarGuide)},
             {"key Index", "status ServicePage (1015)", "send *", "key Guide", "busy"}},
        Case{"StarGuide", {Q(ReqStarGuide)}, {"send *", "key Guide", "busy"}},
        Case{"SelectNumberTitled", {Q(ReqSelectNumberTitled, 2, "Movies"), Title()},
             {"send 3", "key Send", "busy", "title Movies"}},
        Case{"SendTextOrNextSends", {Q(ReqSendTextOrNext, 3, "abcdef")}, {"send abc", "key Send", "busy"}},
        Case{"SendTextOrNextNext", {Q(ReqSendTextOrNext, 1, "abcdef")}, {"send a", "key Next", "busy"}},
        Case{"SendTextNextStopsAtText", {Q(ReqSendTextNext, 40, "ab")}, {"send ab", "key Next", "busy"}},
        Case{"MailVerbs", {Q(ReqMailVerb, 2), Idle(), Q(ReqMailVerb, 7)},
             {"send answ", "key Send", "busy", "key Send", "busy"}},
        Case{"ChatGuide", {Q(ReqChatGuide)}, {"send *", "key Guide", "busy"}},
        Case{"MailGuide", {Q(ReqMailGuide)}, {"send mail", "key Send", "send *", "key Guide", "busy"}},
        Case{"EnterChat", {Q(ReqEnterChat)}, {"send chat", "key Send", "busy"}},
        Case{"ClearAutoIndex", {Q(ReqSetAutoReply, 0, "bob"), Q(ReqClearAutoIndex1052), Idle(),
                                R(Marker('?', '\''))},
             {"key Index", "busy", "ready", "dialog ScreenName (1005)"}},
        Case{"SendString", {Q(ReqSendString1058, 0, "hello world")}, {"send hello world", "key Send", "busy"}},
        Case{"AbortToIndexGrid", {P([] { vp::g.nGridState = 1; }), Q(ReqAbortToIndex)}, {"status GridPage (1058)", "key Index"}},
        Case{"AbortToIndex", {Q(ReqAbortToIndex)}, {"status ServicePage (1015)", "key Index"}},
        Case{"SmallKeyRequests",
             {Q(ReqStarRepeat), Q(ReqRepeatReset), Q(ReqNextKey), Q(ReqRepeatKey), Q(ReqBangBack), Q(ReqStarBack),
              Q(ReqBack1072), Q(ReqSendMarked), Q(ReqCancel)},
             {"send *", "key Repeat", "key Repeat", "key Next", "key Repeat", "send !", "key Back", "send *",
              "key Back", "key Back", "key Send", "key Cancel", "busy"}},
        Case{"SetTitleHoroscope", {Q(ReqSetTitle, HoroscopeAries), Title(), Q(ReqSetTitle, 5, "x"), Title()},
             {"title Horoscopes - Aries", "title Horoscopes - Aries"}},
        Case{"HoroscopeSignSubmits", {Q(ReqHoroscopeSign, HoroscopeBirthday), Field(0), Fields()},
             {"key Repeat", "busy", "field 0 Birthday", "fields 1"}},
        Case{"FormFieldCapped", {Q(ReqSetFormField, 9, "last"), Field(5), Fields()}, {"field 5 last", "fields 6"}},
        Case{"AutoReplyCutToField", {Q(ReqSetAutoReply, 0, "AVeryLongUserId"), R(Marker('?', '\''))},
             {"send AVeryLong", "key Send"}},
        Case{"NetworkText", {Q(ReqSetNetworkText, 0, "net|pw"), R(Marker('{', '\''))}, {"send net|pw", "key Send"}},
        Case{"NullTextsDoNothing",
             {Q(ReqSendString), Q(ReqSetFormField, 1), Q(ReqSendLongText110, 4), Q(ReqSubmitText),
              Q(ReqSelectNumberTitled, 1), Q(ReqGotoService, KeywordText), Fields()},
             {"fields 0"}}),
    [](const auto& info) { return info.param.name; });

// A keyword without a text of its own, such as 2000, sends just the Send key. A service command
// first gets the host to the index: at the index this is the local reset, away from it * and Index
// go out before the command. "undercon" and "dolocal 3" are answered locally and send nothing to
// the host; the 3 reaches the client as the index of the data call. A submenu that is not held
// leaves only the reset.
INSTANTIATE_TEST_SUITE_P(
    Keywords, RequestCase,
    ::testing::Values(
        Case{"MailList", {Q(ReqGotoService, KeywordMailList)}, {"send zlv_mlst", "key Send", "busy"}},
        Case{"Shop", {Q(ReqGotoService, KeywordShop)}, {"send zlv_shop", "key Send", "busy"}},
        Case{"SendOnly", {Q(ReqGotoService, KeywordSendOnly)}, {"key Send", "busy"}},
        Case{"Unknown", {Q(ReqGotoService, 2000)}, {"key Send", "busy"}},
        Case{"OwnText", {Q(ReqGotoService, KeywordText, "party")}, {"send party", "key Send", "busy"}},
        Case{"CommandAtIndexResets", {Q(ReqGotoService, KeywordServiceCommand, "news")},
             kResetLog + Log{"send news", "key Send", "busy"}},
        Case{"CommandAwayGoesToIndexFirst",
             {P([] { vp::g.bAwayFromIndex = 1; }), Q(ReqGotoService, KeywordServiceCommand, "news")},
             {"send *", "key Index", "busy", "send news", "key Send", "busy"}},
        Case{"UnderConstruction", {Q(ReqGotoService, KeywordServiceCommand, "undercon ")}, kResetLog + Log{"dialog UnderConstruction (1007)"}},
        Case{"DoLocal", {Q(ReqGotoService, KeywordServiceCommand, "dolocal 3")}, kResetLog + Log{"data LocalFeature (1082) 3 null"}},
        Case{"SubmenuNotHeldIgnored", {Q(ReqGotoService, KeywordServiceCommand, "submenu00-1")}, kResetLog}),
    [](const auto& info) { return info.param.name; });

// Form fields go out one per field row of the host's form page; a row beyond the stored fields
// sends nothing; the cursor back on row 8 submits.
const std::string kRowH = "S\x1fHN\x11", kRowI = "S\x1fIN\x11", kRowJ = "S\x1fJN\x11";
// Submitting sends Repeat to have the page drawn again, and the fields go out as its rows arrive.
// After that each "busy" stands for one received byte: a row string has 5 bytes, the final cursor
// move 3, and two rows beyond the stored field give 10. The 'z' after the cursor move sets off the
// Send key. From a listing, Index is sent first and no field goes out yet; the status differs
// between ReqSubmitForm and ReqSubmitText.
INSTANTIATE_TEST_SUITE_P(
    Forms, RequestCase,
    ::testing::Values(
        Case{"TwoFields",
             {Q(ReqSetFormField, 0, "alpha"), Q(ReqSetFormField, 1, "beta"), Q(ReqSubmitForm), R(kRowH), R(kRowI),
              R("\x1fHN"), R("z")},
             Log{"key Repeat", "busy"} + Repeat("busy", 5) + Log{"send alpha", "key Next"} + Repeat("busy", 5) +
                 Log{"send beta", "key Next"} + Repeat("busy", 3) + Log{"key Send"}},
        Case{"RowBeyondFieldsSendsNothing",
             {Q(ReqSetFormField, 0, "alpha"), Q(ReqSubmitForm), R(kRowH), R(kRowI), R(kRowJ)},
             Log{"key Repeat", "busy"} + Repeat("busy", 5) + Log{"send alpha", "key Next"} + Repeat("busy", 10)},
        Case{"SubmitFromListing",
             {P([] { vp::g.nListingState = 1; vp::g.nGridState = 1; }), Q(ReqSubmitForm)},
             {"key Index", "status GridPage (1058)", "busy"}},
        Case{"SubmitTextFromListing", {P([] { vp::g.nListingState = 1; vp::g.nGridState = 1; }), Q(ReqSubmitText, 0, "x")},
             {"key Index", "status ServicePage (1015)", "busy"}}),
    [](const auto& info) { return info.param.name; });

// Mode 0 sends the row's position plus one, mode 1 the code stored for the row. In {AAAAA, AAAAA,
// BBBBB} row 0 is a heading that shares its code with row 1, so choosing it sends nothing while
// row 1 sends AAAAA. Rows -1, 1024 and 2000, and any row of an empty list, must send nothing.
// FieldPair reads labels and values in turn, so pair 1 puts "s2" in field 0 and submits the form.
INSTANTIATE_TEST_SUITE_P(
    Lists, RequestCase,
    ::testing::Values(
        Case{"NumberMode", {List({}, 0, true), Q(ReqSelectItem, 2, "Third"), Title()},
             {"send 3", "key Send", "busy", "title Third"}},
        Case{"TextModeHeadingRowSendsNothing", {List({"AAAAA", "AAAAA", "BBBBB"}, 1), Q(ReqSelectItem, 0, "H")}, {}},
        Case{"TextModeEntry", {List({"AAAAA", "AAAAA", "BBBBB"}, 1, true), Q(ReqSelectItem, 1, "Entry"), Title()},
             {"send AAAAA", "key Send", "busy", "title Entry"}},
        Case{"TextModeLast", {List({"AAAAA", "BBBBB", "BBBBB"}, 1), Q(ReqSelectItem, 2)}, {"send BBBBB", "key Send", "busy"}},
        Case{"OutOfRange",
             {List({"AAAAA"}, 1), Q(ReqSelectItem, -1), Q(ReqSelectItem, 1024), Q(ReqSendItemText, -1),
              Q(ReqSendItemText1048, 1024), Q(ReqSendItemStar, 2000), List({}, 2), Q(ReqSelectItem, 0)},
             {}},
        Case{"ItemText", {List({"12345"}, 0), Q(ReqSendItemStar, 0)}, {"send 12345", "send *", "key Send", "busy"}},
        Case{"FieldPair",
             {P([] { vp::CopyText(vp::g.achTextB, vp::kTextSize, "News|n1|Sports|s2|"); }),
              Q(ReqSelectFieldPair, 1, "Sports"), Field(0)},
             {"key Repeat", "busy", "field 0 s2"}}),
    [](const auto& info) { return info.param.name; });

// CR and LF each become one '~', so a length of 6 still covers "ab\r\ncd". A text that fits in one
// piece ends with Send at once. A longer one has Correction after every piece and Send only after
// the last acknowledgement: 500 characters go as 230, 230 and 40, and 111 as 110 and 1.
// Overwriting buffer A between pieces checks that the text still to be sent is not kept there.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, RequestCase,
    ::testing::Values(
        Case{"OnePieceWithLineBreak", {Q(ReqSendLongText110, 6, "ab\r\ncd")}, {"send ab~~cd", "key Send"}},
        Case{"LengthBeyondTextSendsText", {Q(ReqSendLongText230, 200, "abc")}, {"send abc", "key Send"}},
        Case{"LengthCut", {Q(ReqSendLongText230, 2, "abc")}, {"send ab", "key Send"}},
        Case{"ThreePieces",
             {Q(ReqSendLongText230, 500, kText500), R(kAck),
              // A chat line arriving between pieces fills text buffer A; the pieces are unaffected.
              P([] { std::memset(vp::g.achTextA, 'Z', vp::kTextSize - 1); }), R(kAck), R(kAck), R(kAck)},
             {"send " + kText500.substr(0, 230), "key Correction", "busy", "send " + kText500.substr(230, 230),
              "key Correction", "send " + kText500.substr(460), "key Correction", "key Send", "ready"}},
        Case{"PiecesOf110", {Q(ReqSendLongText110, 111, kText500), R(kAck), R(kAck)},
             {"send " + kText500.substr(0, 110), "key Correction", "busy", "send " + kText500.substr(110, 1),
              "key Correction", "key Send", "ready"}}),
    [](const auto& info) { return info.param.name; });

// Every function key in both encodings, byte for byte.
TEST(Request, FunctionKeyBytes) {
    // Static because the lambda below must become a plain function pointer and so cannot capture a
    // local variable.
    static std::string sent;
    INITVIDPARSE();
    // The unary plus turns the lambda into a function pointer, which the cast to VidProc requires.
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(+[](const char* b, std::uint16_t n) {
        sent.assign(b, n);
        return 0;
    }));
    const char letters[] = "ABCDEFGHI";
    const char escapes[] = "!\"#$/&'()";
    // Both strings are indexed by the distance from KeySend, so the key ids must be consecutive
    // and in this order. Repeat, the third key, is DC3 'C' in mode 0 and ESC '#' '4' CR in mode 1.
    for (int k = KeySend; k <= KeyConnectEnd; ++k) {
        vp::g.nKeyMode = 0;
        vp::SendKey(k);
        EXPECT_EQ(sent, (std::string{'\x13', letters[k - KeySend]})) << k;
        vp::g.nKeyMode = 1;
        vp::SendKey(k);
        EXPECT_EQ(sent, (std::string{'\x1b', escapes[k - KeySend], '4', '\r'})) << k;
    }
    INITVIDPARSE();
}

TEST(Request, GotoServiceResult) {
    INITVIDPARSE();
    // A service command returns 1 and a plain keyword 0, so callers can tell the two apart.
    EXPECT_EQ(SENDDATA(ReqGotoService, KeywordServiceCommand, "undercon"), 1);
    EXPECT_EQ(SENDDATA(ReqGotoService, KeywordChat, nullptr), 0);
}

TEST(Request, QueuedUploadsStoreAndMarkPending) {
    INITVIDPARSE();
    // The string is a temporary that dies at the end of the statement, so the checks further down
    // also prove that the parser keeps its own copy. Of the 80 characters 60 are kept.
    SENDDATA(ReqQueueFaceText, 0, std::string(80, 'f').c_str());
    SENDDATA(ReqSetUploadFile, 0, "zlvoqest.ans");
    SENDDATA(ReqQueueSurveyUpload, 0, "surveyid-too-long");
    SENDDATA(ReqQueueAnswer, 0, "\r\nline\r\n");
    SENDDATA(ReqQueueOutbox, 0, "outbox.msg");
    SENDDATA(ReqQueueLocalCommand, 0, "zlv_ptv1");
    SENDDATA(ReqQueueFaceNumber, 12, nullptr);
    EXPECT_EQ(std::strlen(vp::g.szFaceText), 60u);
    EXPECT_STREQ(vp::g.szUploadFile, "zlvoqest.ans");
    // Ten characters of the id fit; the rest is cut without an error.
    EXPECT_STREQ(vp::g.szSurveyId, "surveyid-t");
    EXPECT_STREQ(vp::g.szAnswerText, "~~line~~");
    EXPECT_STREQ(vp::g.szOutboxFile, "outbox.msg");
    EXPECT_STREQ(vp::g.szLocalCommand, "zlv_ptv1");
    EXPECT_EQ(vp::g.nFaceNumber, 12);
    // The upload file has no state in this list: its request only stores a name, while the other
    // six each mark something as pending.
    for (auto s : {vp::g.nFaceTextState, vp::g.nSurveyState, vp::g.nAnswerState, vp::g.nOutboxState,
                   vp::g.nLocalCommandState, vp::g.nFaceNumberState})
        EXPECT_EQ(s, 1);
}

} // namespace
