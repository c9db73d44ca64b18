// Virtual modem: command answers, dialling results and the "+++" escape, as tables of steps.
#include <gtest/gtest.h>

#include "zlvhost/modem.h"

namespace zlvhost {
namespace {

// These tests drive a Modem the way a terminal program would: bytes and a time go in through Feed
// or Tick, and the bytes for the client, the bytes for the service and the call events are
// compared with what is expected. The settings here feed each Modem built below, so the dialled
// numbers in the tests have to agree with them. A table covers command lines answered in order,
// and separate tests cover what needs timing, events or line signals. Each case or table row
// starts with a fresh Modem, so echo, registers and call state never carry over.
ModemConfig Config() {
    ModemConfig c;
    // The position in this list is what numberIndex reports, counted from 0: dialling 2125550150
    // gives 1.
    c.numbers = {{"(212) 555-0100", "", false}, {"(212) 555-0150", "zelvonet", true}};
    c.busyNumbers = {"555-0199"};
    c.connectSpeed_bps = 9600;
    return c;
}

// Input is raw, so a command line needs its own "\r"; "A/" is the exception and answers without
// one. The answer includes the echo while echo is on.
struct Step {
    const char* input;   // bytes from the client
    const char* answer;  // what the modem writes back
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Case {
    const char* name;
    std::vector<Step> steps;
    Modem::Mode mode; // after the last step
};

class ModemTable : public ::testing::TestWithParam<Case> {};

// One Modem takes all the steps of a case, so a step depends on the settings left by those before
// it. The answer is compared exactly, and an empty one means the modem stayed silent.
TEST_P(ModemTable, AnswersAsExpected) {
    Modem m(Config());
    std::uint32_t t = 0;
    for (const auto& s : GetParam().steps) {
        t += 10;
        EXPECT_EQ(m.Feed(s.input, t).toClient, s.answer) << "input " << s.input;
    }
    EXPECT_EQ(m.CurrentMode(), GetParam().mode);
}

// Echo is on at the start, so "ATE0\r" is itself echoed before its OK and only later lines come
// back without echo. "ATJ\bE0" works as ATE0 because the backspace removes the J, while a plain
// ATJ is an ERROR. With X0 a busy number answers NO CARRIER and a connection is reported without
// its speed.
INSTANTIATE_TEST_SUITE_P(
    Commands, ModemTable,
    ::testing::Values(
        Case{"PlainAt", {{"AT\r", "AT\r\r\nOK\r\n"}}, Modem::Mode::Command},
        Case{"LoneCrIsSilent", {{"\r", "\r"}}, Modem::Mode::Command},
        Case{"DefaultInitString", {{"ATZV1E1&C1&D2\r", "ATZV1E1&C1&D2\r\r\nOK\r\n"}}, Modem::Mode::Command},
        Case{"DatabaseInitString", {{"AT&S1E1Q0V1&D2X4&C1&Q6S8=2S7=30\r", "AT&S1E1Q0V1&D2X4&C1&Q6S8=2S7=30\r\r\nOK\r\n"}}, Modem::Mode::Command},
        Case{"EchoOff", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"AT\r", "\r\nOK\r\n"}}, Modem::Mode::Command},
        Case{"NumericResults", {{"ATE0V0\r", "ATE0V0\r0\r"}, {"ATQ\r", "0\r"}, {"ATFOO\r", "4\r"}}, Modem::Mode::Command},
        Case{"QuietSaysNothing", {{"ATE0Q1\r", "ATE0Q1\r"}, {"AT\r", ""}}, Modem::Mode::Command},
        Case{"UnknownCommand", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATJ\r", "\r\nERROR\r\n"}}, Modem::Mode::Command},
        Case{"OutOfRange", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATX9\r", "\r\nERROR\r\n"}, {"AT&D7\r", "\r\nERROR\r\n"}}, Modem::Mode::Command},
        Case{"NotACommand", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"hello\r", "\r\nERROR\r\n"}}, Modem::Mode::Command},
        Case{"RegisterSetAndRead", {{"ATE0S7=45\r", "ATE0S7=45\r\r\nOK\r\n"}, {"ATS7?\r", "\r\n045\r\n\r\nOK\r\n"}}, Modem::Mode::Command},
        Case{"BackspaceEdits", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATJ\bE0\r", "\r\nOK\r\n"}}, Modem::Mode::Command},
        Case{"RepeatLastLine", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATJ\r", "\r\nERROR\r\n"}, {"A/", "\r\nERROR\r\n"}}, Modem::Mode::Command},
        Case{"DialAccessNumber", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATDT5550100\r", "\r\nCONNECT 9600\r\n"}}, Modem::Mode::Online},
        Case{"DialFullNumberWithPrefixes", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATDT*70,9,1(212)555-0150\r", "\r\nCONNECT 9600\r\n"}}, Modem::Mode::Online},
        Case{"DialPulse", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATDP2125550100\r", "\r\nCONNECT 9600\r\n"}}, Modem::Mode::Online},
        Case{"DialUnknownNumber", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATDT5551234\r", "\r\nNO CARRIER\r\n"}}, Modem::Mode::Command},
        Case{"DialBusyNumber", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATDT5550199\r", "\r\nBUSY\r\n"}}, Modem::Mode::Command},
        Case{"BusyWithoutDetection", {{"ATE0X0\r", "ATE0X0\r\r\nOK\r\n"}, {"ATDT5550199\r", "\r\nNO CARRIER\r\n"}}, Modem::Mode::Command},
        Case{"ConnectWithoutSpeed", {{"ATE0X0\r", "ATE0X0\r\r\nOK\r\n"}, {"ATDT5550100\r", "\r\nCONNECT\r\n"}}, Modem::Mode::Online},
        Case{"OnlineDataIsNotCommands", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATDT5550100\r", "\r\nCONNECT 9600\r\n"}, {"ATH\r", ""}}, Modem::Mode::Online},
        Case{"ReturnOnlineWithoutCall", {{"ATE0\r", "ATE0\r\r\nOK\r\n"}, {"ATO\r", "\r\nNO CARRIER\r\n"}}, Modem::Mode::Command}),
    [](const auto& info) { return std::string(info.param.name); });

// The command ends at "\r" in the middle of the input. The rest of the same Feed call must reach
// the service as data, or a client that sends right after dialling would lose its first bytes.
TEST(Modem, DialReportsWhichNumberAndPassesLaterBytesOnline) {
    Modem m(Config());
    auto out = m.Feed("ATDT2125550150\rhello", 0);
    ASSERT_EQ(out.events.size(), 1u);
    EXPECT_EQ(out.events[0], ModemOutput::Event::Connected);
    EXPECT_EQ(out.numberIndex, 1);
    EXPECT_EQ(out.toService, "hello");
}

// A number that would otherwise connect answers BUSY while the service is full. E0 and the dial
// command share one line, which is still echoed because it arrived before E0 took effect.
TEST(Modem, FullServiceAnswersBusy) {
    Modem m(Config());
    m.SetServiceFull(true);
    EXPECT_EQ(m.Feed("ATE0DT5550100\r", 0).toClient, "ATE0DT5550100\r\r\nBUSY\r\n");
    EXPECT_FALSE(m.InCall());
}

// The times are chosen around a guard of one second: each silence meant to count lasts 1100, and
// the one meant to be too short lasts 500.
TEST(Modem, EscapeNeedsGuardTimeOnBothSides) {
    Modem m(Config());
    m.Feed("ATE0\rATDT5550100\r", 0);
    // Pluses inside data are data.
    auto inData = m.Feed("a+++b", 100);
    EXPECT_EQ(inData.toService, "a+++b");
    // After a second of silence, three pluses and another second: command mode.
    auto pluses = m.Feed("+++", 1200);
    // The pluses are held back until the silence after them decides whether they are an escape or
    // data.
    EXPECT_TRUE(pluses.toService.empty());
    // Only 500 after the pluses, so there is no answer yet; at 2300 the gap is 1100 and OK comes.
    EXPECT_TRUE(m.Tick(1700).toClient.empty());
    auto escaped = m.Tick(2300);
    EXPECT_EQ(escaped.toClient, "\r\nOK\r\n");
    // The call is still up in this mode, which is why ATO can return to it without dialling.
    EXPECT_EQ(m.CurrentMode(), Modem::Mode::OnlineCommand);
    // Back online, then escape again and hang up.
    auto back = m.Feed("ATO\r", 2400);
    EXPECT_EQ(back.toClient, "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(m.CurrentMode(), Modem::Mode::Online);
    // The guard before the pluses is met again: 3500 is 1100 after the ATO at 2400.
    m.Feed("+++", 3500);
    m.Tick(4600);
    auto hang = m.Feed("ATH\r", 4700);
    EXPECT_EQ(hang.toClient, "\r\nOK\r\n");
    ASSERT_EQ(hang.events.size(), 1u);
    EXPECT_EQ(hang.events[0], ModemOutput::Event::HungUp);
    EXPECT_FALSE(m.InCall());
}

// Data arriving 100 after the pluses breaks the guard, so the held pluses are released ahead of
// the new byte. The service sees "+++x", with nothing lost or reordered.
TEST(Modem, PlusesFollowedByDataSoonAreData) {
    Modem m(Config());
    m.Feed("ATE0\rATDT5550100\r", 0);
    EXPECT_TRUE(m.Feed("+++", 1500).toService.empty());
    EXPECT_EQ(m.Feed("x", 1600).toService, "+++x");
    EXPECT_EQ(m.CurrentMode(), Modem::Mode::Online);
}

// &D0 ignores the drop, &D1 keeps the call but goes to command mode, and &D2 ends the call.
TEST(Modem, DtrDropFollowsAndD) {
    struct Row {
        const char* setting;
        Modem::Mode after;
        const char* answer;
    };
    for (const Row& r : {Row{"AT&D0\r", Modem::Mode::Online, ""}, Row{"AT&D1\r", Modem::Mode::OnlineCommand, "\r\nOK\r\n"},
                         Row{"AT&D2\r", Modem::Mode::Command, "\r\nNO CARRIER\r\n"}}) {
        Modem m(Config());
        m.Feed("ATE0\r", 0);
        m.Feed(r.setting, 0);
        m.Feed("ATDT5550100\r", 0);
        EXPECT_EQ(m.DropDtr().toClient, r.answer) << r.setting;
        EXPECT_EQ(m.CurrentMode(), r.after) << r.setting;
    }
}

// The result code comes from the RemoteHangUp call itself, with no further input from the client
// needed.
TEST(Modem, RemoteHangUpReportsNoCarrier) {
    Modem m(Config());
    m.Feed("ATE0\rATDT5550100\r", 0);
    EXPECT_EQ(m.RemoteHangUp().toClient, "\r\nNO CARRIER\r\n");
    EXPECT_FALSE(m.InCall());
}

// The dialled digits may leave out the area code or put a 1 before it. The empty string needs its
// own check, since a plain comparison of endings would let it match any number.
TEST(Modem, DialReachesLocalAndLongDistanceForms) {
    EXPECT_TRUE(DialReaches("5550100", "(212) 555-0100"));
    EXPECT_TRUE(DialReaches("12125550100", "(212) 555-0100"));
    EXPECT_FALSE(DialReaches("5550101", "(212) 555-0100"));
    EXPECT_FALSE(DialReaches("", "(212) 555-0100"));
}

} // namespace
} // namespace zlvhost
