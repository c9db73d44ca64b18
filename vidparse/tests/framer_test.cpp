// Framer, command codes, reply watchdog, callback registration and the diagnostic.
#include <gtest/gtest.h>

#include <cstring>

#include "state.h"
#include "transcript.h"

using namespace vpt;

namespace {

// The decoder history, positions 1..n, most recent first: shows which bytes reached the decoder.
Action History(int n) {
    // Position 0 is skipped because the history starts at 1. The length is passed explicitly,
    // since the history can contain NUL bytes: CodeFiveCutsAndDelivers expects exactly one.
    return P([n] { Note("history " + Render(reinterpret_cast<const char*>(vp::g.achHistory + 1), n)); });
}

// Wraps a text in the five introducer bytes and the closing CR. Rows that test a damaged
// introducer or an early end write their bytes out instead.
std::string Cmd(const std::string& text) { return std::string("\x1f@A\x18\x07") + text + "\r"; }
std::string Delivered(const std::string& text) { return "data CommandText (1001) 0 \"" + text + "\""; }

class FramerCase : public ::testing::TestWithParam<Case> {};
TEST_P(FramerCase, Transcript) { ExpectTranscript(GetParam()); }

// Fifty characters fill a command. In the row that uses this, the 'Z' after them ends the command
// and is lost, and the 'y' that follows already goes to the decoder.
const std::string k50(50, 'q');

// In "abc 05" the blank and the code are cut off and the code acts, while "xyz70" and "hello" have
// no known code and are delivered whole. ReqSendNumber sends the number plus one, so 4 gives "send
// 5". In WatchdogRestartsOnByte the byte after 15 ticks starts the count again, so 20 more ticks
// do nothing. The request sent then is ignored because a reply is still awaited; one further tick
// is the 21st and asks for the index, and only then does the next request go out as "send 2".
INSTANTIATE_TEST_SUITE_P(
    Framer, FramerCase,
    ::testing::Values(
        Case{"CodeFiveCutsAndDelivers", {R(Cmd("abc 05")), History(1)}, {"ready", Delivered("abc"), "history <NUL>"}},
        Case{"BrokenIntroducerReleasedInOrder", {R("\x1f@A\x18x"), History(5)}, {"history x<CAN>A@<US>"}},
        Case{"BrokenAfterTwo", {R("\x1f@z"), History(3)}, {"history z@<US>"}},
        Case{"SecondUsOpensCommand", {R("\x1f\x1f@A\x18\x07hi"), History(1), R("\r")},
             {"history <US>", Delivered("hi")}},
        Case{"SendBecomesRead", {R(Cmd("abcSEND"))}, {"status PagesWaiting (1073)", Delivered("abcRead")}},
        Case{"SeventyIsNotACode", {R(Cmd("xyz70"))}, {Delivered("xyz70")}},
        Case{"TwoDigitsOnly", {R(Cmd("05"))}, {"ready", Delivered("")}},
        Case{"NoDigitsDeliverWhole", {R(Cmd("hello"))}, {Delivered("hello")}},
        Case{"FiftyCharactersThenLostByte", {R("\x1f@A\x18\x07" + k50 + "Zy"), History(1)},
             {Delivered(k50), "history y"}},
        Case{"HighByteEndsCommand", {R("\x1f@A\x18\x07" "ab 40\x81" "c"), History(1)},
             {Delivered("ab"), "ready", "history c"}},
        Case{"Code8SendsMenu", {R(Cmd("x 08"))}, {"send menu"}},
        Case{"Code14Nothing", {R(Cmd("x 14"))}, {}},
        Case{"Code48Nothing", {R(Cmd("x 48"))}, {}},
        Case{"Code16StarIndex", {R(Cmd("t 16"))}, {"ready", "send *", "key Index", Delivered("t")}},
        Case{"Code22Repeat", {R(Cmd("t 22"))}, {Delivered("t"), "key Repeat"}},
        Case{"Code38AlreadyOnline", {R(Cmd("t 38"))}, {"ready", "dialog AlreadyOnline (1004)"}},
        Case{"Code40DeliverThenReady", {R(Cmd("t 40"))}, {Delivered("t"), "ready"}},
        Case{"Code42", {R(Cmd("t 42"))}, {"ready", Delivered("t"), "key Repeat"}},
        Case{"Code47ReadyOnly", {R(Cmd("t 47"))}, {"ready"}},
        Case{"Code50Send", {R(Cmd("t 50"))}, {Delivered("t"), "key Send"}},
        Case{"Code55Caption", {R(Cmd("Title 55"))}, {"data Caption (1071) 0 \"Title\""}},
        Case{"Code56TalkShow", {R(Cmd("t 56"))}, {"status TalkShow1 (1061)", Delivered("t")}},
        Case{"Code60TalkShow", {R(Cmd("t 60"))}, {"status TalkShow5 (1065)", Delivered("t")}},
        Case{"Code61PagesWaiting", {R(Cmd("t 61"))}, {"status PagesWaiting (1073)", Delivered("t")}},
        Case{"Code62Mail", {R(Cmd("t 62"))}, {"status MailWaiting (1001)", Delivered("t")}},
        Case{"ReadyCodes", {R(Cmd("a 15") + Cmd("b 54"))}, {"ready", Delivered("a"), "ready", Delivered("b")}},
        // The watchdog: 20 ticks count up, the 21st asks for the index page.
        Case{"WatchdogTwentyTicksNothing", {Q(ReqSendNumber, 4), T(20)}, {"send 5", "key Send", "busy"}},
        Case{"WatchdogTwentyFirstTick", {Q(ReqSendNumber, 4), T(21)},
             {"send 5", "key Send", "busy", "send *", "key Index", "ready"}},
        Case{"WatchdogRestartsOnByte", {Q(ReqSendNumber, 4), T(15), R("x"), T(20), Q(ReqSendNumber, 1), T(1), Q(ReqSendNumber, 1)},
             {"send 5", "key Send", "busy", "send *", "key Index", "ready", "send 2", "key Send", "busy"}},
        Case{"WatchdogIdleIgnoresTicks", {T(30)}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(Framer, ExportsFixedTestData) {
    struct Row {
        std::uint16_t id;
        Log log;
    };
    // Each known id calls one callback with built-in test values. The last row uses an id that
    // matches none and expects no call.
    const Row rows[] = {
        {ApiSendString, {"send Send String test"}},
        {ApiShowMenuPage, {"menu Test (1000)"}},
        {ApiShowPage, {"page Test (1000)"}},
        {ApiShowDialog, {"ready", "dialog Test (1000)"}},
        {ApiSetData, {"data Test (1000) 1000 \"This is a SetData Test\""}},
        {ApiSetStatus, {"status Test (1000)"}},
        {1001, {}},
    };
    for (const auto& row : rows) {
        std::size_t before = 0, after = 0;
        vpt::Run run = Execute({P([&] {
            // The blocks are counted inside the action, directly around the call, so that memory
            // which Execute uses for itself does not enter the comparison. Capturing by reference
            // works because the action runs before Execute returns.
            before = zlv::GlobalLiveBlocks();
            FORCECALLTO(row.id);
            after = zlv::GlobalLiveBlocks();
        })});
        EXPECT_EQ(run.log, row.log) << row.id;
        EXPECT_EQ(after, before) << "the test menu is freed after the call";
    }
}

TEST(Framer, DefaultCallbacksAndUnknownSlot) {
    INITVIDPARSE();
    // Defaults do nothing; a request through the default send slot must not crash.
    EXPECT_EQ(SENDDATA(ReqSendNumber, 1, nullptr), 0);
    // 1004 names no callback slot. The address is just something to offer and is not meant to be
    // called; the next line checks that the ShowPage slot still holds its default.
    EXPECT_EQ(SETAPIFUNCTION(1004, reinterpret_cast<VidProc>(&INITVIDPARSE)), 0);
    EXPECT_EQ(vp::rt.pfnShowPage, &SHOWPAGE);
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(INITSESSION(), 0);
    EXPECT_EQ(vp::g.nKeyMode, 1);
}

TEST(Framer, NothingDecodedWithoutBlocks) {
    INITVIDPARSE();
    CLOSEVIDPARSE();
    EXPECT_EQ(vp::rt.lpRecord, nullptr);
    // A complete command that would normally log "ready" and a delivery, so the return value of 0
    // does not come from input that had nothing to decode.
    std::string bytes = Cmd("abc 05");
    EXPECT_EQ(MINITELTOGUI(bytes.data(), static_cast<std::uint16_t>(bytes.size())), 0);
    // A null buffer with a length other than zero must be turned away before any byte is read.
    EXPECT_EQ(MINITELTOGUI(nullptr, 10), 0);
    // Brings the blocks back, which also leaves the library open for the test that runs next.
    INITVIDPARSE();
    EXPECT_NE(vp::rt.lpRecord, nullptr);
}

// A session that ended while a reply was awaited or during a hold must not block the next one.
TEST(Framer, InitReturnsEveryFieldToLoadTime) {
    INITVIDPARSE();
    // Each field gets a value that differs from its starting one. A wait left over from here would
    // swallow the ReqResetParser request below, and the log would be empty.
    vp::g.nReplyWait = 7;
    vp::g.nHoldState = 2;
    vp::g.nHomeCount = 3;
    vp::g.nKeyMode = 0;
    vp::g.fileAnswer = std::tmpfile();
    CLOSEVIDPARSE();
    EXPECT_EQ(vp::g.fileAnswer, nullptr) << "closing the library closes the upload file";
    // The second file is set after the close, so the check at the end covers the case where an
    // open file is still there when the next session begins.
    vp::g.fileAnswer = std::tmpfile();
    vpt::Run run = Execute({Q(ReqResetParser)});
    EXPECT_EQ(run.log, (Log{"status ResetBegin (1014)", "status ClosePanes (1003)", "ready"}));
    EXPECT_EQ(vp::g.fileAnswer, nullptr);
    EXPECT_EQ(vp::g.nKeyMode, 1);
    EXPECT_EQ(vp::g.nHomeCount, 0);
}

// Closing from inside a callback waits until the library returns, then frees the blocks.
TEST(Framer, CloseFromInsideCallback) {
    // The counter is static because the callback must be a plain function pointer and its lambda
    // cannot capture anything. It is set to 0 separately so that repeated runs in one process
    // start from the same value.
    static int calls = 0;
    calls = 0;
    INITVIDPARSE();
    // The unary plus converts the lambda to a function pointer, which reinterpret_cast can then
    // turn into VidProc. The parameters must match those that the SetData slot is called with.
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(+[](std::uint16_t, std::uint16_t, const char*) {
        ++calls;
        CLOSEVIDPARSE();
        return 0;
    }));
    // Both commands go in with one call, so the second is still waiting in the buffer when the
    // first delivery closes the library.
    std::string bytes = Cmd("a") + Cmd("b");
    MINITELTOGUI(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    EXPECT_EQ(calls, 1) << "bytes after the close are not decoded";
    EXPECT_EQ(vp::rt.lpRecord, nullptr);
    INITVIDPARSE();
}

} // namespace
