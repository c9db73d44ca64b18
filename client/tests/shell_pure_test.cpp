// Tests of the shell's pure logic: phases, timer, modem scanner, translation tables, session set-up
// requests, local upload follow-ups, and the text and bitmap helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "routing/local_actions.h"
#include "routing/session_start.h"
#include "routing/translate.h"
#include "session/connection_logic.h"
#include "ui/dib_util.h"
#include "ui/text_util.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

using namespace zlvo;
using namespace zlvo::conn;
using routing::FrameAction;
using routing::FrameActions;

// --- Phases --------------------------------------------------------------------------------------

struct PhaseRow {
    // The phase the event arrives in.
    std::int16_t phase;
    Event event;
    // 1 when a login script is configured; it decides where Connect leads from dialling.
    int scriptFlag;
    bool accepted;
    // Where the connection stands afterwards; in rows that refuse the event it equals the starting
    // phase.
    std::int16_t after;
};

TEST(ConnectionPhases, Transitions) {
    // The rows pair accepted events with the same events in a phase that refuses them.
    // DownloadStart, for example, moves kSessionUp to kDownload but leaves kOffline alone, and
    // LostConnection counts only once the session is up or downloading.
    const PhaseRow rows[] = {
        {kOffline, Event::Dial, 0, true, kDialling},
        {kDialling, Event::Connect, 0, true, kSessionStarting},   // no script: the parser starts
        {kDialling, Event::Connect, 1, true, kScript},            // script configured
        {kOffline, Event::Connect, 0, false, kOffline},           // CONNECT only counts while dialling
        {kSessionUp, Event::Connect, 0, false, kSessionUp},
        {kScript, Event::ScriptFinished, 1, true, kSessionStarting},
        {kDialling, Event::ScriptFinished, 1, false, kDialling},
        {kSessionStarting, Event::SessionUp, 0, true, kSessionUp},
        {kDialling, Event::SessionUp, 0, false, kDialling},
        {kDialling, Event::LostConnection, 0, false, kDialling},  // carrier changes while dialling
        {kScript, Event::LostConnection, 1, false, kScript},      // ... during the script
        {kSessionStarting, Event::LostConnection, 0, false, kSessionStarting},
        {kSessionUp, Event::LostConnection, 0, true, kOffline},
        {kDownload, Event::LostConnection, 0, true, kOffline},
        {kSessionUp, Event::DownloadStart, 0, true, kDownload},
        {kOffline, Event::DownloadStart, 0, false, kOffline},
        {kDownload, Event::DownloadEnd, 0, true, kSessionUp},
        {kSessionUp, Event::DownloadEnd, 0, false, kSessionUp},
        {kSessionUp, Event::Logoff, 0, true, kOffline},
        {kDialling, Event::Cancel, 0, true, kOffline},
        {kSessionStarting, Event::InvalidAccount, 0, true, kOffline},
        {kSessionUp, Event::SilentDrop, 0, true, kOffline},
        {kDialling, Event::Logon, 0, true, kOffline},
    };
    for (const PhaseRow& row : rows) {
        const Transition t = NextPhase(row.phase, row.event, row.scriptFlag);
        // A refused event and an accepted one that changes nothing would show the same phase, so
        // the flag is checked apart from it.
        EXPECT_EQ(t.accepted, row.accepted) << "phase " << row.phase << " event " << static_cast<int>(row.event);
        EXPECT_EQ(t.phase, row.after) << "phase " << row.phase << " event " << static_cast<int>(row.event);
    }
}

// Phases 0 to 2 close without a logoff; 3, 4 and 5 need one first.
TEST(ConnectionPhases, CloseAsksLogoffFromSessionStart) {
    for (std::int16_t phase = 0; phase <= 5; ++phase) EXPECT_EQ(CloseNeedsLogoff(phase), phase >= 3) << phase;
}

// --- Timer ---------------------------------------------------------------------------------------

TEST(ConnectionTimer, Steps) {
    struct Row {
        // The count as the tick finds it; the last field is the count the tick leaves behind.
        std::int16_t phase, count;
        TimerAction action;
        std::int16_t after;
    };
    // The count means something different in each phase. Offline it steps through the start-up: -1
    // draws the logo and becomes 3, 3 posts the logon and becomes 4, and 4 stays put. While
    // dialling it climbs by one a tick from 5. The timeout is posted only by the tick that finds
    // 59, so a count of 60 moves on to 61 without posting it again. Phases 2 to 5 leave the count
    // as it was.
    const Row rows[] = {
        {0, -1, TimerAction::DrawLogo, 3},
        {0, 3, TimerAction::PostLogon, 4},
        {0, 4, TimerAction::None, 4},
        {1, 4, TimerAction::None, 4},        // dialling not started yet: no watchdog
        {1, 5, TimerAction::None, 6},
        {1, 58, TimerAction::None, 59},
        {1, 59, TimerAction::PostDialTimeout, 60},
        {1, 60, TimerAction::None, 61},
        {2, 30, TimerAction::ScriptTick, 30},
        {3, 10, TimerAction::ParserTick, 10},
        {4, 10, TimerAction::ParserTick, 10},
        {5, 10, TimerAction::None, 10},
    };
    for (const Row& row : rows) {
        const TimerStep step = OnTimerTick(row.phase, row.count);
        EXPECT_EQ(step.action, row.action) << row.phase << "/" << row.count;
        EXPECT_EQ(step.timerCount, row.after) << row.phase << "/" << row.count;
    }
}

// Starts at 5, the lowest count at which the dialling watchdog runs. The first tick makes it 6 and
// the 55th finds 59 and makes it 60, which is the one that posts the timeout.
TEST(ConnectionTimer, DialTimeoutFiresAfter55Seconds) {
    std::int16_t count = 5;
    int ticks = 0;
    for (;;) {
        const TimerStep step = OnTimerTick(kDialling, count);
        // The returned count has to be fed back in: OnTimerTick gets all it knows from its
        // arguments.
        count = step.timerCount;
        ++ticks;
        if (step.action == TimerAction::PostDialTimeout) break;
        // Ends the test at tick 100 if the timeout never comes, where the loop would otherwise run
        // for ever.
        ASSERT_LT(ticks, 100);
    }
    EXPECT_EQ(ticks, 55);
}

// --- Modem scanner -------------------------------------------------------------------------------

namespace {
// What a run of modem bytes produced: the finished lines in order, and how many of them counted as
// CONNECT.
struct ScanLog {
    std::vector<std::string> lines;
    int connects = 0;
};
// Feeds the bytes one at a time to a new scanner, so a half-filled line from one row can't leak
// into the next.
ScanLog Scan(const std::string& bytes) {
    ModemScanner scanner;
    ScanLog log;
    // Taken as unsigned char so that a byte such as 0x80 reaches the scanner as 128 even where
    // plain char is signed.
    for (unsigned char c : bytes) {
        const ModemScanner::Result r = scanner.Feed(c);
        // The line is read only when its carriage return has arrived; bytes after the last return
        // are not logged.
        if (r.lineEnded) log.lines.push_back(r.line);
        if (r.connect) ++log.connects;
    }
    return log;
}
} // namespace

// A carriage return ends a line, even an empty one, so the doubled return after the echoed dial
// command gives a "" line. Line feeds, control bytes and bytes from 0x80 up are dropped without
// splitting the word around them, which is why "CON", 0x80, "NECT" still connects.
TEST(ModemScanner, Lines) {
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        int connects;
    };
    // 63 characters fill the line; the next one starts again at the front. In the last row A is
    // the 64th character and lands at position 0, B follows it, and the line that ends is "AB".
    // With 70 characters, 63 fill the line and 7 go to the front, so CONNECT follows them and, not
    // being at the start, doesn't count.
    const std::string long63(63, 'x');
    const Row rows[] = {
        {"connect with speed", "CONNECT 9600\r", {"CONNECT 9600"}, 1},
        {"line feeds dropped", "\nOK\r\n", {"OK"}, 0},
        {"lower case does not connect", "connect 9600\r", {"connect 9600"}, 0},
        {"no carrier is only shown", "NO CARRIER\r", {"NO CARRIER"}, 0},
        {"echo then connect", "ATDT5551234\r\r\nCONNECT\r", {"ATDT5551234", "", "CONNECT"}, 1},
        {"high bytes dropped", "CON\x80NECT\r", {"CONNECT"}, 1},
        {"control bytes dropped", std::string("CO\x01NNECT\r"), {"CONNECT"}, 1},
        {"connect too short", "CONNEC\r", {"CONNEC"}, 0},
        // 70 characters then CONNECT: the line wrapped, CONNECT starts at position 7.
        {"connect after position 62", std::string(70, 'x') + "CONNECT\r",
         {std::string(7, 'x') + "CONNECT"}, 0},
        {"64 characters overwrite the start", long63 + "AB\r", {"AB"}, 0},
    };
    for (const Row& row : rows) {
        const ScanLog log = Scan(row.bytes);
        EXPECT_EQ(log.lines, row.lines) << row.name;
        EXPECT_EQ(log.connects, row.connects) << row.name;
    }
}

// --- Translation tables --------------------------------------------------------------------------

namespace {
// Builds the expected action for a command that is sent; without further arguments its parameter
// is zero.
FrameAction S(std::uint16_t c, FrameAction::Param p = FrameAction::Param::Zero, std::intptr_t v = 0) {
    return {FrameAction::Kind::Send, c, p, v};
}
// The same for a command that is posted; none of the expected posts needs a fixed value, so it is
// left at 0.
FrameAction Po(std::uint16_t c, FrameAction::Param p = FrameAction::Param::Zero) {
    return {FrameAction::Kind::Post, c, p, 0};
}
// Builds an action that is told by its kind alone, such as a beep or the busy cursor, with no
// command number.
FrameAction L(FrameAction::Kind k) { return {k, 0, FrameAction::Param::Zero, 0}; }
using P = FrameAction::Param;
using K = FrameAction::Kind;
} // namespace

// An id without a translation gives an empty list, not an error. That holds inside the range (menu
// page 1000, dialog 1008) as well as below it (dialog 999).
TEST(TranslationTables, MenuPagesAndDialogs) {
    EXPECT_EQ(routing::TranslateMenuPage(1002), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateMenuPage(1003), FrameActions{Po(2128, P::Handle)});
    EXPECT_EQ(routing::TranslateMenuPage(1004), FrameActions{Po(2127, P::Handle)});
    EXPECT_TRUE(routing::TranslateMenuPage(1000).empty());
    // Dialogs 1001 to 1006 run in step with their commands, 2102 apart: 1001 gives 3103 and 1006
    // gives 3108. Dialog 1007 breaks the step with 2300.
    const std::pair<std::uint16_t, FrameActions> dialogs[] = {
        {1000, {L(K::Beep)}}, {1001, {Po(3103)}}, {1002, {Po(3104)}}, {1003, {Po(3105)}}, {1004, {Po(3106)}},
        {1005, {Po(3107)}}, {1006, {Po(3108)}}, {1007, {Po(2300)}}, {1008, {}}, {999, {}}};
    for (const auto& [id, expected] : dialogs) EXPECT_EQ(routing::TranslateDialog(id), expected) << id;
}

TEST(TranslationTables, Pages) {
    // Each of these pages gives one sent command with a zero parameter. The numbers follow no
    // formula, so every pair is spelled out.
    const std::pair<std::uint16_t, std::uint16_t> single[] = {
        {1001, 2258}, {1002, 3043}, {1003, 2256}, {1004, 2255}, {1005, 3057}, {1008, 3088}, {1009, 3033},
        {1010, 3000}, {1011, 3004}, {1012, 3048}, {1013, 3052}, {1014, 2220}, {1015, 3053}, {1016, 2219},
        {1018, 3066}, {1019, 3067}, {1020, 3068}, {1021, 3069}, {1022, 3070}, {1023, 3083}, {1025, 3094},
        {1026, 3095}, {1027, 2257}, {1028, 2271}, {1030, 2259}, {1031, 3119}, {1032, 2283}, {1033, 2282},
        {1034, 2287}, {1035, 3128}, {1037, 2345}};
    for (const auto& [page, cmd] : single) EXPECT_EQ(routing::TranslatePage(page), FrameActions{S(cmd)}) << page;
    EXPECT_EQ(routing::TranslatePage(1000), FrameActions{L(K::Beep)});
    // One page can give two commands; 3169 is expected ahead of 3084.
    EXPECT_EQ(routing::TranslatePage(1024), (FrameActions{S(3169), S(3084)}));
    // These four pages share command 2346, and the page number travels along as the fixed value so
    // the receiver can tell them apart.
    for (std::uint16_t page = 1038; page <= 1041; ++page)
        EXPECT_EQ(routing::TranslatePage(page), FrameActions{S(2346, P::Fixed, page)}) << page;
    // Gaps within the table, plus one id on either side of it: 999 below and 1042 above.
    for (std::uint16_t page : {1006, 1007, 1017, 1029, 1036, 1042, 999})
        EXPECT_TRUE(routing::TranslatePage(page).empty()) << page;
}

TEST(TranslationTables, Statuses) {
    // Several codes can lead to one command: 1005 and 1055 both give 3074, 1006 and 1054 both give
    // 3075.
    const std::pair<std::uint16_t, std::uint16_t> single[] = {
        {1001, 3168}, {1003, 3013}, {1004, 3023}, {1005, 3074}, {1055, 3074}, {1006, 3075}, {1054, 3075},
        {1009, 3174}, {1010, 3102}, {1012, 1109}, {1015, 3076}, {1019, 2275}, {1021, 3026}, {1022, 3027},
        {1024, 3025}, {1025, 3077}, {1026, 3006}, {1027, 3002}, {1028, 3005}, {1030, 3036}, {1031, 3042},
        {1032, 3040}, {1033, 3080}, {1035, 3085}, {1036, 3086}, {1037, 3087}, {1039, 3022}, {1041, 3029},
        {1042, 3039}, {1043, 3050}, {1044, 3051}, {1045, 3091}, {1046, 3093}, {1047, 3092}, {1048, 3115},
        {1050, 2262}, {1051, 2263}, {1052, 3118}, {1053, 2277}, {1056, 2285}, {1058, 2284}, {1059, 3048},
        {1060, 3142}, {1061, 3132}, {1062, 3133}, {1063, 3143}, {1064, 3130}, {1065, 3131}, {1066, 2350},
        {1070, 3176}, {1073, 3182}};
    for (const auto& [code, cmd] : single) EXPECT_EQ(routing::TranslateStatus(code), FrameActions{S(cmd)}) << code;
    EXPECT_EQ(routing::TranslateStatus(1000), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateStatus(1007), FrameActions{L(K::Busy)});
    EXPECT_EQ(routing::TranslateStatus(1008), FrameActions{L(K::Ready)});
    // The only status here that is posted; the other commands are sent.
    EXPECT_EQ(routing::TranslateStatus(1016), FrameActions{Po(3109)});
    EXPECT_EQ(routing::TranslateStatus(1023), (FrameActions{S(2292), S(3024)}));
    EXPECT_EQ(routing::TranslateStatus(1029), (FrameActions{S(2295), S(3081)}));
    EXPECT_EQ(routing::TranslateStatus(1040), (FrameActions{S(2292), S(3035)}));
    // For 1067, 1069 and 1071 the local follow-up is listed ahead of the command.
    EXPECT_EQ(routing::TranslateStatus(1067), (FrameActions{L(K::SurveySent), S(3175)}));
    EXPECT_EQ(routing::TranslateStatus(1069), (FrameActions{L(K::FaceFileDone), S(3175)}));
    EXPECT_EQ(routing::TranslateStatus(1071), (FrameActions{L(K::OutboxEmptied), S(3177)}));
    for (std::uint16_t code : {1002, 1011, 1013, 1014, 1017, 1018, 1020, 1034, 1038, 1049, 1057, 1068, 1072, 1074, 999})
        EXPECT_TRUE(routing::TranslateStatus(code).empty()) << code;
}

TEST(TranslationTables, DataTexts) {
    // These ids pass their text on with the command. Some share one: 1007 and 1011 both give 3072,
    // 1064 and 1066 both give 2299.
    const std::pair<std::uint16_t, std::uint16_t> text[] = {
        {1001, 3079}, {1003, 3073}, {1004, 3120}, {1005, 1108}, {1007, 3072}, {1011, 3072}, {1008, 3071},
        {1009, 3046}, {1010, 2272}, {1012, 3090}, {1013, 3089}, {1014, 3030}, {1015, 3031}, {1016, 3032},
        {1017, 3003}, {1021, 3041}, {1022, 3054}, {1023, 3056}, {1027, 3014}, {1028, 3034}, {1029, 3038},
        {1030, 3047}, {1031, 3045}, {1032, 3049}, {1033, 3055}, {1034, 3058}, {1036, 3064}, {1037, 3078},
        {1054, 3078}, {1039, 3111}, {1040, 3113}, {1041, 2291}, {1042, 3114}, {1043, 2298}, {1044, 2264},
        {1045, 2265}, {1046, 2266}, {1047, 2267}, {1048, 2268}, {1049, 2269}, {1050, 2273}, {1052, 2278},
        {1053, 2279}, {1056, 2286}, {1062, 2294}, {1063, 2293}, {1064, 2299}, {1066, 2299}, {1065, 2297},
        {1067, 2296}, {1069, 3136}, {1071, 2304}, {1072, 3144}, {1075, 2334}, {1076, 2342}, {1077, 2348},
        {1078, 2349}, {1083, 2358}};
    for (const auto& [id, cmd] : text) EXPECT_EQ(routing::TranslateData(id, 0), FrameActions{S(cmd, P::Text)}) << id;
    EXPECT_EQ(routing::TranslateData(1058, 0), FrameActions{S(3123, P::PointerValue)});
    EXPECT_EQ(routing::TranslateData(1061, 0), FrameActions{S(2289, P::PointerValue)});
    EXPECT_EQ(routing::TranslateData(1073, 0), FrameActions{Po(2340, P::Text)});
    // From here the index matters to some ids: it becomes part of the parameter while the command
    // stays the same. DataByIndex covers the ids where the index picks the command.
    EXPECT_EQ(routing::TranslateData(1055, 3), FrameActions{S(1025, P::IndexText)});
    EXPECT_EQ(routing::TranslateData(1059, 12), FrameActions{S(3125, P::Index)});
    // One item gives two commands here, the first carrying the index and the second the text.
    EXPECT_EQ(routing::TranslateData(1060, 2), (FrameActions{S(2356, P::Index), S(2288, P::Text)}));
    EXPECT_EQ(routing::TranslateData(1082, 1), FrameActions{S(3181, P::Index)});
    EXPECT_EQ(routing::TranslateData(1000, 0), FrameActions{L(K::DebugTitle)});
    EXPECT_EQ(routing::TranslateData(1026, 0), FrameActions{L(K::DebugData)});
    EXPECT_EQ(routing::TranslateData(1038, 0), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateData(1051, 40), FrameActions{L(K::DownloadBlocks)});
    for (std::uint16_t id : {1002, 1006, 1018, 1019, 1024, 1025, 1057, 1074, 1081, 999})
        EXPECT_TRUE(routing::TranslateData(id, 0).empty()) << id;
}

// The index chooses the command, and an index outside an id's range gives nothing. The rows sit on
// the edges of each range, where an off-by-one would show.
TEST(TranslationTables, DataByIndex) {
    struct Row {
        std::uint16_t id, index;
        int command; // 0: nothing
    };
    // For 1020 the command is 3007 plus the index, so 5 gives 3012 and 6 is out of range. For 1035
    // and 1068 the index starts at 1, so 0 gives nothing. The run of 1035 also has a gap: 5 gives
    // 3063 but 6 gives 3065, as 3064 belongs to data id 1036.
    const Row rows[] = {
        {1020, 0, 3007}, {1020, 5, 3012}, {1020, 6, 0},
        {1035, 0, 0}, {1035, 1, 3059}, {1035, 5, 3063}, {1035, 6, 3065}, {1035, 7, 0},
        {1068, 0, 0}, {1068, 1, 3134}, {1068, 2, 3135}, {1068, 3, 0},
        {1070, 0, 3137}, {1070, 4, 3141}, {1070, 5, 0},
        {1079, 0, 2351}, {1079, 4, 2355}, {1079, 5, 0},
        {1080, 0, 3162}, {1080, 4, 3166}, {1080, 5, 0},
    };
    for (const Row& row : rows) {
        const FrameActions actions = routing::TranslateData(row.id, row.index);
        if (row.command == 0) {
            EXPECT_TRUE(actions.empty()) << row.id << "/" << row.index;
        } else {
            EXPECT_EQ(actions, FrameActions{S(static_cast<std::uint16_t>(row.command), P::Text)})
                << row.id << "/" << row.index;
        }
    }
}

// --- Session set-up requests ---------------------------------------------------------------------

TEST(SessionSetup, RequestsInOrder) {
    // Holds only the account fields; each case below copies it and changes just what it is about.
    routing::SessionStartInput in;
    in.userId = "viewer1";
    in.userPassword = "secret9";
    in.networkId = "12345";
    in.networkPassword = "acct";
    using R = routing::ParserRequest;
    // These four requests open every list, in this order. The network id and its password travel
    // as one text joined by "|".
    const std::vector<R> base = {{1042, 0, ""}, {1011, 0, "viewer1"}, {1012, 0, "secret9"}, {1074, 0, "12345|acct"}};

    // Appends a case's own requests to a copy of the base and compares the whole list, so a
    // request out of order fails as surely as a missing one.
    auto expect = [&](const routing::SessionStartInput& input, std::vector<R> tail, const char* name) {
        std::vector<R> expected = base;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(routing::SessionSetupRequests(input), expected) << name;
    };
    // Without a face file, request 1000 still goes out, with "0" in place of the file's first
    // line.
    expect(in, {{1000, 0, "0"}}, "no face file");
    routing::SessionStartInput survey = in;
    // -1 marks a finished survey; its two requests go ahead of 1000.
    survey.surveyPoint = -1;
    expect(survey, {{1078, 0, "zlvoqest.ans"}, {1079, 0, "surveyid"}, {1000, 0, "0"}}, "survey done");
    routing::SessionStartInput face = in;
    face.faceFile = std::string("3 4 5 6\r\n1\r\nI like\r\n soaps\r\n");
    expect(face, {{1080, 0, "I like soaps"}, {1000, 0, "3 4 5 6"}}, "face with answer text");
    routing::SessionStartInput sent = in;
    // With the flag at 0 request 1080 is left out, but the first line is sent as before.
    sent.faceFile = std::string("3 4 5 6\r\n0\r\nI like\r\n");
    expect(sent, {{1000, 0, "3 4 5 6"}}, "face text already sent");
    routing::SessionStartInput outbox = in;
    // Two bytes is the smallest outbox that is announced; the same input with one byte sends
    // nothing extra. The announcement follows request 1000.
    outbox.outboxSize = 2;
    expect(outbox, {{1000, 0, "0"}, {1081, 0, "outbox.msg"}}, "outbox waiting");
    outbox.outboxSize = 1;
    expect(outbox, {{1000, 0, "0"}}, "outbox of one byte");
    routing::SessionStartInput guide = in;
    guide.guideUpdate = true;
    // The area number is added to the end of the name: area 2 gives "zlv_ptv2".
    guide.listingArea = 2;
    expect(guide, {{1000, 0, "0"}, {1082, 0, "zlv_ptv2"}}, "guide update");
}

namespace {
// A scratch working directory for the tests that read and write files there.
class WorkDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the directory's real name over the X's, so this has to be a writable
        // array and not a pointer to a literal.
        char name[] = "/tmp/zlvo-shell-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
        // Noted before the move, since TearDown has to go back there.
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        // Leaves the directory before deleting it; otherwise the process would be left in a
        // working directory that no longer exists.
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    // A failed assertion returns only from this helper; the failure is recorded, but the calling
    // test runs on.
    static void Write(const std::string& name, const std::string& content) { ASSERT_TRUE(zlv::WriteFileAtomic(name, content)); }
    static std::string Read(const std::string& name) {
        std::string content;
        zlv::ReadWholeFile(name, content);
        return content;
    }
    std::filesystem::path m_dir, m_old;
};

// The user id ReadSetting hands out. The reader is a plain function with no captured state, so a
// test sets this before it calls ReadSessionStartInput.
std::string g_userId;
// Stands in for the settings: two keys have values and the others read as empty.
std::string ReadSetting(const char* key) {
    // Wrapped in std::string so that the characters are compared, not the two pointers.
    if (std::string(key) == "UserID") return g_userId;
    if (std::string(key) == "MyListingArea") return "1";
    return {};
}
std::string ReadPassword(const char*) { return "pw"; }
} // namespace

using SessionSetupFiles = WorkDir;

TEST_F(SessionSetupFiles, ReadsFaceFileOutboxAndSurvey) {
    g_userId = "viewer1";
    // The face file is looked up in the working directory as the user id plus ".fce".
    Write("viewer1.fce", "7\r\n1\r\nhello\r\n");
    Write("outbox.msg", "mail");
    ASSERT_TRUE(zlv::profile::WriteString("./quest.ini", "quest", "SurveyPoint", "-1"));
    const routing::SessionStartInput in = routing::ReadSessionStartInput(true, &ReadSetting, &ReadPassword);
    ASSERT_TRUE(in.faceFile.has_value());
    // The text is kept whole, flag and line breaks included; SessionSetupRequests is what takes it
    // apart.
    EXPECT_EQ(*in.faceFile, "7\r\n1\r\nhello\r\n");
    // The size in bytes of "mail".
    EXPECT_EQ(in.outboxSize, 4);
    EXPECT_EQ(in.surveyPoint, -1);
    EXPECT_EQ(in.listingArea, 1);
    EXPECT_EQ(in.userPassword, "pw");
}

TEST_F(SessionSetupFiles, ScreenNameThatIsNoFileNameReadsNoFaceFile) {
    Write("x.fce", "9\r\n");
    // None of these is a plain run of letters and digits: the first two would name a path, "x y"
    // holds a space, and the empty name would leave only ".fce".
    for (const char* name : {"../x", "a/b", "x y", ""}) {
        g_userId = name;
        EXPECT_FALSE(routing::ReadSessionStartInput(false, &ReadSetting, &ReadPassword).faceFile.has_value()) << name;
    }
}

using UploadFollowUps = WorkDir;

TEST_F(UploadFollowUps, SurveyFaceAndOutbox) {
    Write("zlvoqest.ans", "answers");
    ASSERT_TRUE(zlv::profile::WriteString("./quest.ini", "quest", "SurveyPoint", "-1"));
    routing::MarkSurveySent();
    EXPECT_EQ(Read("zlvoqest.ans"), "");
    // The default of 99 tells a stored 0 from a missing key.
    EXPECT_EQ(zlv::profile::GetInt("./quest.ini", "quest", "SurveyPoint", 99), 0);

    Write("viewer1.fce", "3 4\r\n1\r\ntext\r\n");
    routing::MarkFaceTextSent("viewer1");
    // Only the flag line changes, from 1 to 0. With it at 0 SessionSetupRequests leaves request
    // 1080 out, so the text isn't sent again at the next session start.
    EXPECT_EQ(Read("viewer1.fce"), "3 4\r\n0\r\ntext\r\n");
    Write("flat.fce", "3 4");
    routing::MarkFaceTextSent("flat");
    EXPECT_EQ(Read("flat.fce"), "3 4"); // no line feed: unchanged

    Write("outbox.msg", "queued mail");
    // Once empty, the outbox is below the two bytes at which SessionSetupRequests announces it.
    routing::EmptyOutbox();
    EXPECT_EQ(Read("outbox.msg"), "");
}

// --- Text and file helpers -----------------------------------------------------------------------

TEST(TextHelpers, LettersAndDigits) {
    // Empty text passes, as it holds no wrong character. Only ASCII letters count: 0xe9 is refused
    // though it is a letter in Latin-1.
    const std::pair<const char*, bool> rows[] = {{"", true},       {"abc123", true}, {"ABCxyz09", true},
                                                 {"a b", false},   {"a-b", false},   {"\xe9t\xe9", false},
                                                 {"a.fce", false}, {"../", false}};
    for (const auto& [text, ok] : rows) EXPECT_EQ(IsLettersAndDigits(text), ok) << text;
}

TEST(TextHelpers, ExtensionsAndLineBreaks) {
    EXPECT_TRUE(HasExtension("show.vur", "VUR"));
    EXPECT_TRUE(HasExtension("SHOW.Ptv", "PTV"));
    EXPECT_FALSE(HasExtension("show.wav", "VUR"));
    // Text shorter than the extension is simply no match.
    EXPECT_FALSE(HasExtension("ur", "VUR"));
    // Only the CR LF pair turns into "~~"; a lone line feed stays.
    EXPECT_EQ(LineBreaksToTildes("a\r\nb\nc\r\n"), "a~~b\nc~~");
    // Pairs are taken from the left, so of three tildes the first two become a line break and the
    // third stays, as does a single one.
    EXPECT_EQ(TildesToLineBreaks("a~~b~c~~~"), "a\r\nb~c\r\n~");
    // A code runs from its tilde through the next space or line feed, which goes with it. "~b1 ",
    // "~~ ", "~x" with its line feed and the final "~" are removed, leaving "bold ", "text" and
    // "end".
    EXPECT_EQ(StripTildeCodes("~b1 bold ~~ text~x\nend~"), "bold text" "end");
}

TEST(TextHelpers, BadgeLines) {
    struct Row {
        const char* line;
        const char* head;
        bool badge;
        const char* badgeText;
        const char* rest;
    };
    // The first "~" ends the head and the two characters after it are skipped. The badge runs to
    // the next "~" and the rest to the end, each without its last character: "NEW!" gives "NEW"
    // and "Rest of it." loses its full stop. In the last row the rest starts with the code "~b1 ",
    // which is stripped as well.
    const Row rows[] = {
        {"Plain line", "Plain line", false, "", ""},
        {"Head~xyonly", "Head", false, "", ""},        // one "~": no badge and no rest
        {"Head~xyNEW!~Rest of it.", "Head", true, "NEW", "Rest of it"},
        {"~abHOT ~~b1 Bold part!", "", true, "HOT", "Bold part"},
    };
    for (const Row& row : rows) {
        const BadgeLine line = SplitBadgeLine(row.line);
        EXPECT_EQ(line.head, row.head) << row.line;
        EXPECT_EQ(line.hasBadge, row.badge) << row.line;
        EXPECT_EQ(line.badge, row.badgeText) << row.line;
        EXPECT_EQ(line.rest, row.rest) << row.line;
    }
}

using FileCopies = WorkDir;

TEST_F(FileCopies, CopyFileBlocks) {
    std::string big(70000, 'q');
    // A different last byte shows that the copy reaches the very end; 70000 bytes is also more
    // than a 16-bit count can hold.
    big[69999] = 'z';
    Write("source.bin", big);
    EXPECT_EQ(CopyFileBlocks("source.bin", "target.bin"), 0);
    EXPECT_EQ(Read("target.bin"), big);
    // The result tells which side failed: 1 for the source, 2 for the target. The next line uses a
    // source that exists, so only the target can be at fault.
    EXPECT_EQ(CopyFileBlocks("missing.bin", "t2.bin"), 1);
    EXPECT_EQ(CopyFileBlocks("source.bin", "no/such/dir/t.bin"), 2);
}

// --- Bitmaps -------------------------------------------------------------------------------------

TEST(BitmapHelpers, PressedBitmap) {
    // The pressed picture is usually the next id, as 1205 gives 1206, but 1292 jumps to 1329. An
    // id without a pressed picture comes back unchanged, and so does 1206, which is one already.
    const std::pair<int, int> rows[] = {{1205, 1206}, {1207, 1208}, {1223, 1224}, {1206, 1206}, {1225, 1225},
                                        {1292, 1329}, {1449, 1450}, {1472, 1473}, {1478, 1479}, {1485, 1486},
                                        {1516, 1516}, {1203, 1203}};
    for (const auto& [id, pressed] : rows) EXPECT_EQ(PressedBitmap(id), pressed) << id;
}

TEST(BitmapHelpers, ColourTable) {
    // A 40-byte header, 4 bits per pixel, 2 colours used.
    std::vector<std::uint8_t> dib(40 + 8, 0);
    // The header's fields are little-endian and the buffer starts out as zeros, so setting the low
    // byte is enough: the header size at 0, the bits per pixel at 14 and the colours used at 32.
    dib[0] = 40;
    dib[14] = 4;
    dib[32] = 2;
    // Each entry is blue, green, red and an unused byte. The first byte becomes the lowest of the
    // result, so 0x10, 0x20, 0x30 gives 0x302010.
    const std::uint8_t table[] = {0x10, 0x20, 0x30, 0, 0xff, 0x00, 0x80, 0};
    std::copy(std::begin(table), std::end(table), dib.begin() + 40);
    EXPECT_EQ(DibColourTable(dib.data(), dib.size()), (std::vector<std::uint32_t>{0x302010, 0x8000ff}));
    // biClrUsed 0 at 1 bit: two entries; the table does not fit → empty.
    dib[14] = 1;
    dib[32] = 0;
    // Two entries of 4 bytes are exactly the 8 bytes that follow the header.
    EXPECT_EQ(DibColourTable(dib.data(), dib.size()).size(), 2u);
    // The colours used are still 0, so 8 bits call for 256 entries, or 1024 bytes, where only 8
    // follow.
    dib[14] = 8;
    EXPECT_TRUE(DibColourTable(dib.data(), dib.size()).empty());
    dib[14] = 24;
    EXPECT_TRUE(DibColourTable(dib.data(), dib.size()).empty()); // no palette above 8 bits
    // The old 12-byte header: 3-byte entries.
    std::vector<std::uint8_t> old(12 + 6, 0);
    // In this header the bits per pixel are at 10 and there is no count of colours, so 1 bit means
    // two entries, filling the 6 bytes after it.
    old[0] = 12;
    old[10] = 1;
    // Only the first entry is filled in; the second stays zero and comes out as 0.
    old[12] = 1; old[13] = 2; old[14] = 3;
    EXPECT_EQ(DibColourTable(old.data(), old.size()), (std::vector<std::uint32_t>{0x030201, 0}));
}
