// Tests of the connection's decision logic as tables: phases, timer steps, the modem-response
// scanner and the "NO CARRIER" line watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/connection_logic.h"

using namespace zlvo;
using namespace zlvo::conn;

// --- Phases --------------------------------------------------------------------------------------

struct PhaseRow {
    std::int16_t phase;
    Event event;
    // Decides where a Connect accepted while dialling leads: 0 goes to kSessionStarting, 1 to
    // kScript.
    int scriptFlag;
    bool accepted;
    // In the rows where accepted is false this equals phase: a refused event must leave the phase
    // as it was.
    std::int16_t after;
};

// Runs each row through NextPhase on its own, so no row depends on the result of an earlier one.
// The refused rows matter as much as the accepted ones: they pin down which events must be ignored
// in a phase.
TEST(ConnectionPhases, Transitions) {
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
        // The phase and event numbers in the message identify the failing row, as the rows have no
        // names.
        EXPECT_EQ(t.accepted, row.accepted) << "phase " << row.phase << " event " << static_cast<int>(row.event);
        EXPECT_EQ(t.phase, row.after) << "phase " << row.phase << " event " << static_cast<int>(row.event);
    }
}

TEST(ConnectionPhases, CloseAsksLogoffFromSessionStart) {
    // Phases 0 to 2 must close without a logoff, 3 to 5 must ask for one.
    for (std::int16_t phase = 0; phase <= 5; ++phase) EXPECT_EQ(CloseNeedsLogoff(phase), phase >= 3) << phase;
}

// --- Timer ---------------------------------------------------------------------------------------

TEST(ConnectionTimer, Steps) {
    // One tick: the phase and counter going in, the action and the counter coming out.
    struct Row {
        std::int16_t phase, count;
        TimerAction action;
        std::int16_t after;
    };
    // The counter means different things by phase. In phase 0 it runs from -1 to 3 to 4 and then
    // rests. In phase 1 it rests at 4, counts from 5 on, and raises the timeout at exactly 59; at
    // 60 it goes on counting without a second timeout. In phases 2 to 5 the rows expect it back
    // unchanged.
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

// Feeds each returned counter into the next call, as a running timer would, to check the whole
// countdown and not just single steps.
TEST(ConnectionTimer, DialTimeoutFiresAfter55Seconds) {
    // 5 is the lowest count at which the table above shows the dialling watchdog moving; from 4 it
    // would stay put and the loop would run into the limit below.
    std::int16_t count = 5;
    int ticks = 0;
    for (;;) {
        const TimerStep step = OnTimerTick(kDialling, count);
        count = step.timerCount;
        ++ticks;
        if (step.action == TimerAction::PostDialTimeout) break;
        // Ends the test if the timeout does not come, where the loop would otherwise run forever.
        ASSERT_LT(ticks, 100);
    }
    // Counts 5 to 58 take 54 ticks, and the tick that finds 59 is the 55th.
    EXPECT_EQ(ticks, 55);
}

// --- Modem scanner -------------------------------------------------------------------------------

namespace {
// What a scan produced: the ended lines in order, empty ones included, and how often a connect was
// reported.
struct ScanLog {
    std::vector<std::string> lines;
    int connects = 0;
};
// Feeds the bytes one at a time to a fresh scanner without calling Reset, so these cases run on
// its initial state.
ScanLog Scan(const std::string& bytes) {
    ModemScanner scanner;
    ScanLog log;
    // Going through unsigned char keeps a byte such as 0x80 at 128 where plain char is signed.
    for (unsigned char c : bytes) {
        const ModemScanner::Result r = scanner.Feed(c);
        // Text without a closing carriage return leaves no entry here, since a line is recorded
        // only when the scanner reports its end.
        if (r.lineEnded) log.lines.push_back(r.line);
        if (r.connect) ++log.connects;
    }
    return log;
}
} // namespace

// Checks how bytes become lines: a carriage return ends a line, while line feeds, control bytes
// and high bytes drop out without splitting it. That is why "CON", 0x80, "NECT" still reads as
// CONNECT, and why two carriage returns in a row give an empty line.
TEST(ModemScanner, Lines) {
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        int connects;
    };
    // 63 characters fill the line; the next one goes back to position 0. So "AB" after these lands
    // at positions 0 and 1, and the line ends as just "AB". In the same way 70 characters wrap to
    // position 7, where the CONNECT that follows is shown but not counted.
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

// What the modem's answers mean for one dialling attempt: the initialisation string's answer comes
// first when it was a command, then the dial command's.
TEST(ModemScanner, DialAnswers) {
    struct Row {
        const char* name;
        // Passed to Reset. When true, the first result belongs to the initialisation and is not
        // taken as the outcome of the dialling: in "0\r7\r" the 0 is used up and the 7 means busy.
        // When false, the first result already counts.
        bool initAnswers;
        std::string transcript;
        bool connects;
        // None means that no failure may be reported, which holds both for a connect and for a
        // transcript that settles nothing, such as a ring.
        ModemResult failure;
    };
    const Row rows[] = {
        {"verbal with echo, connect", true, "ATZV1E1&C1&D2\r\r\nOK\r\nATDT5551234\r\r\nCONNECT 2400/ARQ/V42BIS\r\n", true,
         ModemResult::None},
        {"verbal with echo, busy", true, "ATZV1E1&C1&D2\r\r\nOK\r\nATDT5551234\r\r\nBUSY\r\n", false, ModemResult::Busy},
        {"no echo, no dial tone", true, "\r\nOK\r\n\r\nNO DIALTONE\r\n", false, ModemResult::NoDialtone},
        {"no echo, no answer", true, "\r\nOK\r\n\r\nNO ANSWER\r\n", false, ModemResult::NoAnswer},
        {"no echo, no carrier", true, "\r\nOK\r\n\r\nNO CARRIER\r\n", false, ModemResult::NoCarrier},
        {"dial command refused", true, "\r\nOK\r\n\r\nERROR\r\n", false, ModemResult::Error},
        // A modem that does not know part of the initialisation still dials.
        {"initialisation refused, then connect", true, "\r\nERROR\r\n\r\nCONNECT\r\n", true, ModemResult::None},
        {"initialisation refused, then busy", true, "\r\nERROR\r\n\r\nBUSY\r\n", false, ModemResult::Busy},
        // The dial command's echo ends the initialisation's answer even when it gave none.
        {"echo of the dial command", true, "ATDT5551234\r\r\nBUSY\r\n", false, ModemResult::Busy},
        {"no initialisation command", false, "\r\nBUSY\r\n", false, ModemResult::Busy},
        {"V0: OK then CONNECT 2400", true, "0\r10\r", true, ModemResult::None},
        {"V0: OK then CONNECT", true, "0\r1\r", true, ModemResult::None},
        {"V0: OK then CONNECT 1200", true, "0\r5\r", true, ModemResult::None},
        {"V0: OK then busy", true, "0\r7\r", false, ModemResult::Busy},
        {"V0: OK then no carrier", true, "0\r3\r", false, ModemResult::NoCarrier},
        {"V0: OK then no dial tone", true, "0\r6\r", false, ModemResult::NoDialtone},
        {"V0: OK then no answer", true, "0\r8\r", false, ModemResult::NoAnswer},
        {"V0 with echo", true, "ATZV0\r0\rATDT5551234\r12\r", true, ModemResult::None},
        {"ring is no answer to the dial", true, "0\r2\r", false, ModemResult::None},
        {"only the first failure counts", true, "0\r7\r3\r", false, ModemResult::Busy},
        {"lower case is no result", true, "0\rbusy\r", false, ModemResult::None},
        {"a word inside a line is no result", true, "0\rLINE BUSY NOW\r", false, ModemResult::None},
        {"a long number is no result", true, "0\r5551234\r", false, ModemResult::None},
    };
    for (const Row& row : rows) {
        ModemScanner scanner;
        // Must come before the first byte, as it tells the scanner whether to expect an answer to
        // the initialisation.
        scanner.Reset(row.initAnswers);
        bool connected = false;
        // Keeps every failure reported, not just the last, so that a second report for the same
        // attempt shows up in the size check. For "0\r7\r3\r" the list must hold Busy alone.
        std::vector<ModemResult> failures;
        for (unsigned char c : row.transcript) {
            const ModemScanner::Result r = scanner.Feed(c);
            // Stays true once set, as later bytes of the transcript return results without a
            // connect.
            connected = connected || r.connect;
            if (r.failure != ModemResult::None) failures.push_back(r.failure);
        }
        EXPECT_EQ(connected, row.connects) << row.name;
        EXPECT_EQ(failures.size(), row.failure == ModemResult::None ? 0u : 1u) << row.name;
        // The size check above does not stop the test when it fails, and front() on an empty
        // vector is undefined.
        if (!failures.empty()) {
            EXPECT_EQ(failures.front(), row.failure) << row.name;
        }
    }
    // Every result that ends an attempt names what happened.
    for (ModemResult r : {ModemResult::Busy, ModemResult::NoCarrier, ModemResult::NoDialtone, ModemResult::NoAnswer,
                          ModemResult::Error})
        ASSERT_NE(DialFailureMessage(r), nullptr);
    // rfind with position 0 can match only at the start, so this tests the opening words and
    // leaves the rest of the message free. The assertion before it has already ruled out a null
    // pointer, which std::string must not be given.
    EXPECT_EQ(std::string(DialFailureMessage(ModemResult::Busy)).rfind("The line is busy", 0), 0u);
    // Ok is not a failure, so there is no message and callers have to expect a null pointer.
    EXPECT_EQ(DialFailureMessage(ModemResult::Ok), nullptr);
}

// A quiet modem: the carrier rising while dialling connects on the second tick after, unless the
// modem spoke meanwhile.
TEST(ModemScanner, QuietModemConnectsOnCarrier) {
    ModemScanner scanner;
    scanner.Reset(true);
    // Without a carrier change a tick does nothing.
    EXPECT_FALSE(scanner.DialTick());
    scanner.CarrierRose();
    EXPECT_FALSE(scanner.DialTick());
    // The first tick after the rise only waits, giving the modem time to report in words; the
    // second connects.
    EXPECT_TRUE(scanner.DialTick());
    // The connect is reported once; later ticks must not repeat it.
    EXPECT_FALSE(scanner.DialTick());

    // Starts a new attempt on the same scanner, so nothing may carry over from the connect above.
    scanner.Reset(true);
    scanner.CarrierRose();
    // The results of Feed are ignored here: what counts is that the modem's words cancel the
    // pending connect by carrier, so both ticks below stay false.
    for (unsigned char c : std::string("\r\nCONNECT 9600\r\n")) scanner.Feed(c);
    EXPECT_FALSE(scanner.DialTick());
    EXPECT_FALSE(scanner.DialTick());
}

// The far end's hang-up on a port without modem lines: a whole "NO CARRIER" line, and nothing else.
TEST(CarrierLineWatch, WholeLinesOnly) {
    struct Row {
        const char* name;
        // Passed to Reset. When false the watch must stay silent even for a complete "NO CARRIER"
        // line.
        bool active;
        // Each string is one call to Feed, so a row with several checks that a partly matched line
        // survives from one call to the next.
        std::vector<std::string> blocks;
        bool lost;
    };
    // A match needs a line start before it and a line end after it. The start of the connection
    // counts as a line start, and a carriage return or a bare line feed will do as the end. Text
    // before or after the words, or a missing end, must not report a loss.
    const Row rows[] = {
        {"modem's line", true, {"page bytes\r\nNO CARRIER\r\n"}, true},
        {"first bytes of the connection", true, {"NO CARRIER\r"}, true},
        {"split across blocks", true, {"\x0c\x1f\x41\x41text\r\nNO CAR", "RIER", "\r\n"}, true},
        {"after a bare line feed", true, {"x\nNO CARRIER\n"}, true},
        {"not yet ended", true, {"\r\nNO CARRIER"}, false},
        {"inside a line", true, {"\r\nsaid NO CARRIER\r\n"}, false},
        {"longer word", true, {"\r\nNO CARRIERS\r\n"}, false},
        {"lower case", true, {"\r\nno carrier\r\n"}, false},
        {"followed by text", true, {"\r\nNO CARRIER here\r\n"}, false},
        {"port with modem lines", false, {"\r\nNO CARRIER\r\n"}, false},
    };
    for (const Row& row : rows) {
        CarrierLineWatch watch;
        watch.Reset(row.active);
        bool lost = false;
        // Feed stands to the left of ||, so each block still reaches the watch after a loss was
        // reported; the other way round, short-circuiting would skip the remaining blocks.
        for (const std::string& b : row.blocks)
            lost = watch.Feed(reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<int>(b.size())) || lost;
        EXPECT_EQ(lost, row.lost) << row.name;
    }
}
