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
#include "ui/zoom_rules.h"
#include "vidparse.h"
#include "vidparse_names.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

using namespace zlvo;
using namespace zlvo::conn;
using routing::FrameAction;
using routing::FrameActions;

// --- Phases --------------------------------------------------------------------------------------

struct PhaseRow {
    std::int16_t phase;
    Event event;
    int scriptFlag;
    bool accepted;
    std::int16_t after;
};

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
        EXPECT_EQ(t.accepted, row.accepted) << "phase " << row.phase << " event " << static_cast<int>(row.event);
        EXPECT_EQ(t.phase, row.after) << "phase " << row.phase << " event " << static_cast<int>(row.event);
    }
}

TEST(ConnectionPhases, CloseAsksLogoffFromSessionStart) {
    for (std::int16_t phase = 0; phase <= 5; ++phase) EXPECT_EQ(CloseNeedsLogoff(phase), phase >= 3) << phase;
}

// --- Timer ---------------------------------------------------------------------------------------

TEST(ConnectionTimer, Steps) {
    struct Row {
        std::int16_t phase, count;
        TimerAction action;
        std::int16_t after;
    };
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

TEST(ConnectionTimer, DialTimeoutFiresAfter55Seconds) {
    std::int16_t count = 5;
    int ticks = 0;
    for (;;) {
        const TimerStep step = OnTimerTick(kDialling, count);
        count = step.timerCount;
        ++ticks;
        if (step.action == TimerAction::PostDialTimeout) break;
        ASSERT_LT(ticks, 100);
    }
    EXPECT_EQ(ticks, 55);
}

// --- Modem scanner -------------------------------------------------------------------------------

namespace {
struct ScanLog {
    std::vector<std::string> lines;
    int connects = 0;
};
ScanLog Scan(const std::string& bytes) {
    ModemScanner scanner;
    ScanLog log;
    for (unsigned char c : bytes) {
        const ModemScanner::Result r = scanner.Feed(c);
        if (r.lineEnded) log.lines.push_back(r.line);
        if (r.connect) ++log.connects;
    }
    return log;
}
} // namespace

TEST(ModemScanner, Lines) {
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        int connects;
    };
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
        bool initAnswers;
        std::string transcript;
        bool connects;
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
        scanner.Reset(row.initAnswers);
        bool connected = false;
        std::vector<ModemResult> failures;
        for (unsigned char c : row.transcript) {
            const ModemScanner::Result r = scanner.Feed(c);
            connected = connected || r.connect;
            if (r.failure != ModemResult::None) failures.push_back(r.failure);
        }
        EXPECT_EQ(connected, row.connects) << row.name;
        EXPECT_EQ(failures.size(), row.failure == ModemResult::None ? 0u : 1u) << row.name;
        if (!failures.empty()) {
            EXPECT_EQ(failures.front(), row.failure) << row.name;
        }
    }
    // Every result that ends an attempt names what happened.
    for (ModemResult r : {ModemResult::Busy, ModemResult::NoCarrier, ModemResult::NoDialtone, ModemResult::NoAnswer,
                          ModemResult::Error})
        ASSERT_NE(DialFailureMessage(r), nullptr);
    EXPECT_EQ(std::string(DialFailureMessage(ModemResult::Busy)).rfind("The line is busy", 0), 0u);
    EXPECT_EQ(DialFailureMessage(ModemResult::Ok), nullptr);
}

// A quiet modem: the carrier rising while dialling connects on the second tick after, unless the
// modem spoke meanwhile.
TEST(ModemScanner, QuietModemConnectsOnCarrier) {
    ModemScanner scanner;
    scanner.Reset(true);
    EXPECT_FALSE(scanner.DialTick());
    scanner.CarrierRose();
    EXPECT_FALSE(scanner.DialTick());
    EXPECT_TRUE(scanner.DialTick());
    EXPECT_FALSE(scanner.DialTick());

    scanner.Reset(true);
    scanner.CarrierRose();
    for (unsigned char c : std::string("\r\nCONNECT 9600\r\n")) scanner.Feed(c);
    EXPECT_FALSE(scanner.DialTick());
    EXPECT_FALSE(scanner.DialTick());
}

// The far end's hang-up on a port without modem lines: a whole "NO CARRIER" line, and nothing else.
TEST(CarrierLineWatch, WholeLinesOnly) {
    struct Row {
        const char* name;
        bool active;
        std::vector<std::string> blocks;
        bool lost;
    };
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
        for (const std::string& b : row.blocks)
            lost = watch.Feed(reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<int>(b.size())) || lost;
        EXPECT_EQ(lost, row.lost) << row.name;
    }
}

// --- Translation tables --------------------------------------------------------------------------

namespace zlvo::routing {
// A frame action as people read it: "Send OpenHoroscope (2255) Zero 0".
void PrintTo(const FrameAction& a, std::ostream* os) {
    static const char* const kKinds[] = {"Send",       "Post",         "Beep",          "Busy",
                                         "Ready",      "DebugTitle",   "DebugData",     "DownloadBlocks",
                                         "SurveySent", "FaceFileDone", "OutboxEmptied", "OutboxMailSent"};
    static const char* const kParams[] = {"Zero",   "Text",      "Index",       "Fixed",
                                          "Handle", "IndexText", "PointerValue"};
    *os << kKinds[static_cast<int>(a.kind)];
    if (a.kind == FrameAction::Kind::Send || a.kind == FrameAction::Kind::Post)
        *os << " " << CommandLabel(a.command) << " " << kParams[static_cast<int>(a.param)] << " " << a.value;
}
} // namespace zlvo::routing

namespace {
FrameAction S(std::uint16_t c, FrameAction::Param p = FrameAction::Param::Zero, std::intptr_t v = 0) {
    return {FrameAction::Kind::Send, c, p, v};
}
FrameAction Po(std::uint16_t c, FrameAction::Param p = FrameAction::Param::Zero) {
    return {FrameAction::Kind::Post, c, p, 0};
}
FrameAction L(FrameAction::Kind k) {
    return {k, 0, FrameAction::Param::Zero, 0};
}
using P = FrameAction::Param;
using K = FrameAction::Kind;
} // namespace

TEST(TranslationTables, MenuPagesAndDialogs) {
    EXPECT_EQ(routing::TranslateMenuPage(MenuBeep), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateMenuPage(MenuFrames), FrameActions{Po(cmd::Welcome, P::Handle)});
    EXPECT_EQ(routing::TranslateMenuPage(MenuSubmenu), FrameActions{Po(cmd::DepartmentPage, P::Handle)});
    EXPECT_TRUE(routing::TranslateMenuPage(MenuTest).empty());
    const std::pair<std::uint16_t, FrameActions> dialogs[] = {
        {DialogTest, {L(K::Beep)}},
        {DialogNewUser, {Po(cmd::PromptNewUser)}},
        {DialogConfirmPassword, {Po(cmd::PromptConfirmPassword)}},
        {DialogPasswordMismatch, {Po(cmd::PromptPasswordMismatch)}},
        {DialogAlreadyOnline, {Po(cmd::PromptAlreadyOnline)}},
        {DialogScreenName, {Po(cmd::PromptScreenName)}},
        {DialogPassword, {Po(cmd::PromptPassword)}},
        {DialogUnderConstruction, {Po(cmd::UnderConstruction)}},
        {1008, {}},
        {999, {}}};
    for (const auto& [id, expected] : dialogs)
        EXPECT_EQ(routing::TranslateDialog(id), expected) << vid::DialogLabel(id);
}

TEST(TranslationTables, Pages) {
    const std::pair<std::uint16_t, std::uint16_t> single[] = {{PageListingsSearch, cmd::OpenListingsSearch},
                                                              {PageHitList, cmd::OpenHitList},
                                                              {PageListSearch, cmd::OpenListSearch},
                                                              {PageHoroscope, cmd::OpenHoroscope},
                                                              {PageSearch1, cmd::OpenSearch},
                                                              {PageGuide, cmd::OpenGuide},
                                                              {PagePrivateChat, cmd::OpenChatEdit},
                                                              {PageChatRooms, cmd::OpenChatRooms},
                                                              {PageGroupChat, cmd::OpenGroupChat},
                                                              {PageMail, cmd::OpenMail},
                                                              {PageMailWrite, cmd::OpenMailWrite},
                                                              {PageUserList, cmd::UserList},
                                                              {PageMailProfile, cmd::OpenMailProfile},
                                                              {PageUserListEnd, cmd::UserListEnd},
                                                              {PageSearch2, cmd::OpenSearch2},
                                                              {PageSearch3, cmd::OpenSearch3},
                                                              {PageSearch4, cmd::OpenSearch4},
                                                              {PageSearch5, cmd::OpenSearch5},
                                                              {PageSearch6, cmd::OpenSearch6},
                                                              {PageMessage, cmd::OpenMessage},
                                                              {PageChatGuide, cmd::OpenChatGuide},
                                                              {PageMailGuide, cmd::OpenMailGuide},
                                                              {PageComboSearch, cmd::OpenComboSearch},
                                                              {PageDownload, cmd::OpenDownload},
                                                              {PageCalendar, cmd::OpenCalSearch},
                                                              {PageListingsHits, cmd::OpenListingsHitList},
                                                              {PageGridHits, cmd::GridHits},
                                                              {PageGrid, cmd::OpenGrid},
                                                              {PagePersonalGuideSearch, cmd::OpenGuideSearch},
                                                              {PageTalkShow, cmd::OpenTalkShow},
                                                              {PageMailList, cmd::OpenMailHitList}};
    for (const auto& [page, cmd] : single)
        EXPECT_EQ(routing::TranslatePage(page), FrameActions{S(cmd)}) << vid::PageLabel(page);
    EXPECT_EQ(routing::TranslatePage(PageTest), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslatePage(PageSecondMessage),
              (FrameActions{S(cmd::MailSeen), S(cmd::OpenSecondMessage)}));
    for (std::uint16_t page = PageMultiList2; page <= PageMultiList5; ++page)
        EXPECT_EQ(routing::TranslatePage(page), FrameActions{S(cmd::OpenMultiCombo, P::Fixed, page)}) << vid::PageLabel(page);
    for (std::uint16_t page :
         std::initializer_list<std::uint16_t>{1006, 1007, PageBlank, 1029, PageFormBlock, 1042, 999})
        EXPECT_TRUE(routing::TranslatePage(page).empty()) << vid::PageLabel(page);
}

TEST(TranslationTables, Statuses) {
    const std::pair<std::uint16_t, std::uint16_t> single[] = {
        {StatusMailWaiting, cmd::MailWaiting},
        {StatusClosePanes, cmd::ClosePanes},
        {StatusCoverPage, cmd::CoverPage},
        {StatusHitListStart, cmd::HitListShown},
        {StatusListingsStart, cmd::HitListShown},
        {StatusHitListEnd, cmd::HitListDone},
        {StatusListingsEnd, cmd::HitListDone},
        {StatusSurveySending, cmd::OpenSurveyNotice},
        {StatusRecordOpen, cmd::OpenHostViewer},
        {StatusRecordComplete, cmd::ViewerRecordComplete},
        {StatusServicePage, cmd::CloseHitList},
        {StatusDownloadStart, cmd::StartDownload},
        {StatusPeerOffline, cmd::ChatPageReceived},
        {StatusPeerOnline, cmd::ChatConversation},
        {StatusPageDone, cmd::ChatCompose},
        {StatusHitListClear, cmd::HitListClear},
        {StatusChatRooms, cmd::CloseGroupChat},
        {StatusChatRoomsEnd, cmd::ChatRoomsEnd},
        {StatusChatPage, cmd::CloseChatRooms},
        {StatusForums, cmd::OpenForums},
        {StatusForumMessages, cmd::ForumMessages},
        {StatusForumMessagesEnd, cmd::ForumMessagesEnd},
        {StatusMailListPage, cmd::CloseForums},
        {StatusPaneButtons, cmd::PaneButtons},
        {StatusPaneButtons1036, cmd::MailListButtons1},
        {StatusPaneButtons1037, cmd::MailListButtons2},
        {StatusSessionUp, cmd::SessionUp},
        {StatusProfilePage, cmd::ChatMessageOnly},
        {StatusForumTopicsEnd, cmd::ForumTopicsEnd},
        {StatusUserListFirst, cmd::UserListFirst},
        {StatusUserListClear, cmd::UserListClear},
        {StatusGuidePage, cmd::GuidePage},
        {StatusGuidePage1046, cmd::CloseChatEdit},
        {StatusServiceWindow, cmd::CloseGuide},
        {StatusGroupChatEntry, cmd::GroupChatEntry},
        {StatusListSearchReady, cmd::ListSearchReady},
        {StatusComboSearchReady, cmd::ComboSearchReady},
        {StatusSearchReady, cmd::SearchReady},
        {StatusCalendarReady, cmd::CalSearchReady},
        {StatusGridListEnd, cmd::GridListEnd},
        {StatusGridPage, cmd::GridPage},
        {StatusMailRead, cmd::OpenMail},
        {StatusChatRoomsPage, cmd::CloseTalkShow},
        {StatusTalkShow1, cmd::TalkShow1},
        {StatusTalkShow2, cmd::TalkShow2},
        {StatusTalkShow3, cmd::TalkShow3},
        {StatusTalkShow4, cmd::TalkShowMaySpeak},
        {StatusTalkShow5, cmd::TalkShowMayNotSpeak},
        {StatusMultiListReady, cmd::MultiComboReady},
        {StatusOutboxStart, cmd::OpenOutboxNotice},
        {StatusPagesWaiting, cmd::PagesWaiting}};
    for (const auto& [code, cmd] : single)
        EXPECT_EQ(routing::TranslateStatus(code), FrameActions{S(cmd)}) << vid::StatusLabel(code);
    EXPECT_EQ(routing::TranslateStatus(StatusTest), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateStatus(StatusBusy), FrameActions{L(K::Busy)});
    EXPECT_EQ(routing::TranslateStatus(StatusReady), FrameActions{L(K::Ready)});
    EXPECT_EQ(routing::TranslateStatus(StatusNoMatch), FrameActions{Po(cmd::NoMatch)});
    EXPECT_EQ(routing::TranslateStatus(StatusChatUserListEnd),
              (FrameActions{S(cmd::PartnerGone), S(cmd::ChatPager)}));
    EXPECT_EQ(routing::TranslateStatus(StatusListPage),
              (FrameActions{S(cmd::MessageListPage), S(cmd::CloseMessage)}));
    EXPECT_EQ(routing::TranslateStatus(StatusChatUserListPage),
              (FrameActions{S(cmd::PartnerGone), S(cmd::ChatUserListClear)}));
    EXPECT_EQ(routing::TranslateStatus(StatusSurveySent),
              (FrameActions{L(K::SurveySent), S(cmd::CloseSurveyNotice)}));
    EXPECT_EQ(routing::TranslateStatus(StatusAnswerSent),
              (FrameActions{L(K::FaceFileDone), S(cmd::CloseSurveyNotice)}));
    EXPECT_EQ(routing::TranslateStatus(StatusOutboxDone),
              (FrameActions{L(K::OutboxEmptied), S(cmd::CloseOutboxNotice)}));
    for (std::uint16_t code : std::initializer_list<std::uint16_t>{
             StatusIdentSent, StatusHold, 1013, StatusResetBegin, 1017, StatusMailList, StatusListingsSearch,
             1034, 1038, StatusStarIndex, StatusGridListStart, StatusAnswerUpload, StatusFaceNumber, 1074,
             999})
        EXPECT_TRUE(routing::TranslateStatus(code).empty()) << vid::StatusLabel(code);
}

TEST(TranslationTables, DataTexts) {
    const std::pair<std::uint16_t, std::uint16_t> text[] = {
        {DataCommandText, cmd::SystemMessage},
        {DataHitEntry, cmd::HitEntry},
        {DataListingEntry, cmd::ListingEntry},
        {DataRecordText, cmd::ViewerRecordText},
        {DataHitTitle, cmd::HitListPageTitle},
        {DataListingsTitle, cmd::HitListPageTitle},
        {DataColumnHeading, cmd::HitColumnHeading},
        {DataMessageText, cmd::MessageText},
        {DataDownloadRecord, cmd::DownloadRecord},
        {DataGuideText, cmd::GuideText},
        {DataGuideTitle, cmd::GuideTitle},
        {DataPrivateHeader, cmd::PrivateHeader},
        {DataPrivateMessage, cmd::PrivateMessage},
        {DataPrivatePrompt, cmd::PrivatePrompt},
        {DataRoomLine, cmd::RoomLine},
        {DataForumMessage, cmd::ForumMessage},
        {DataMailWriteText, cmd::MailWriteText},
        {DataMailProfile, cmd::MailProfileText},
        {DataRoomName, cmd::PageTitle},
        {DataChatUser, cmd::ChatUser},
        {DataForumTopic, cmd::ForumTopic},
        {DataMessageTitle, cmd::MessageTitle},
        {DataSenderLine, cmd::SenderLine},
        {DataUserListEntry, cmd::UserListEntry},
        {DataMailTo, cmd::MailTo},
        {DataSearchTitle, cmd::SearchTitle},
        {DataSearchDescription, cmd::SearchDescription},
        {DataHitDescription, cmd::HitDescription},
        {DataListingsDescription, cmd::HitDescription},
        {DataForumTitle, cmd::ForumTitle},
        {DataProfileTitle, cmd::ProfileTitle},
        {DataProfileText, cmd::ProfileText},
        {DataProfileHeader, cmd::ProfileHeader},
        {DataMailProfileExtra, cmd::MailProfileExtra},
        {DataListSearchTitle, cmd::ListSearchTitle},
        {DataComboSearchTitle, cmd::ComboSearchTitle},
        {DataListSearchDescription, cmd::ListSearchDescription},
        {DataComboSearchDescription, cmd::ComboSearchDescription},
        {DataListSearchItem, cmd::ListSearchItem},
        {DataComboSearchItem, cmd::ComboSearchItem},
        {DataDownloadTitle, cmd::DownloadTitle},
        {DataCalendarTitle, cmd::CalSearchTitle},
        {DataCalendarDescription, cmd::CalSearchDescription},
        {DataGridText, cmd::GridTitle},
        {DataMessageName, cmd::MessageName},
        {DataMessageFooter, cmd::MessageFooter},
        {DataWriteName, cmd::WriteName},
        {DataSecondMessageName, cmd::WriteName},
        {DataWriteText, cmd::WriteText},
        {DataSecondMessageFooter, cmd::SecondMessageFooter},
        {DataTalkShowTitle, cmd::TalkShowTitle},
        {DataCaption, cmd::SystemMessageCaption},
        {DataChatRoomsTitle, cmd::ChatRoomsTitle},
        {DataProfileName, cmd::ProfileName},
        {DataRoomDescription, cmd::RoomDescription},
        {DataMultiListTitle, cmd::MultiComboTitle},
        {DataMultiListDescription, cmd::MultiComboDescription},
        {DataForumDescription, cmd::ForumDescription}};
    for (const auto& [id, cmd] : text)
        EXPECT_EQ(routing::TranslateData(id, 0), FrameActions{S(cmd, P::Text)}) << vid::DataLabel(id);
    EXPECT_EQ(routing::TranslateData(DataGridValue, 0), FrameActions{S(cmd::GridValue, P::PointerValue)});
    EXPECT_EQ(routing::TranslateData(DataClearPanel, 0), FrameActions{S(cmd::ClearPanel, P::PointerValue)});
    EXPECT_EQ(routing::TranslateData(DataInvalidAccount, 0), FrameActions{Po(cmd::InvalidAccount, P::Text)});
    EXPECT_EQ(routing::TranslateData(DataGridEntry, 3), FrameActions{S(cmd::GridEntry, P::IndexText)});
    EXPECT_EQ(routing::TranslateData(DataHitCount, 12), FrameActions{S(cmd::HitCount, P::Index)});
    EXPECT_EQ(routing::TranslateData(DataChatHeader, 2),
              (FrameActions{S(cmd::ChatHeaderPanel, P::Index), S(cmd::ChatHeaderText, P::Text)}));
    EXPECT_EQ(routing::TranslateData(DataLocalFeature, 1), FrameActions{S(cmd::LocalFeature, P::Index)});
    EXPECT_EQ(routing::TranslateData(DataTest, 0), FrameActions{L(K::DebugTitle)});
    EXPECT_EQ(routing::TranslateData(DataDebugValue, 0), FrameActions{L(K::DebugData)});
    EXPECT_EQ(routing::TranslateData(DataBeep, 0), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateData(DataDownloadFile, 40), FrameActions{L(K::DownloadBlocks)});
    for (std::uint16_t id :
         std::initializer_list<std::uint16_t>{1002, 1006, 1018, 1019, 1024, 1025, DataGridDescription,
                                              DataFormBlock, DataFaceNumberReply, 999})
        EXPECT_TRUE(routing::TranslateData(id, 0).empty()) << vid::DataLabel(id);
}

TEST(TranslationTables, DataByIndex) {
    struct Row {
        std::uint16_t id, index;
        int command; // 0: nothing
    };
    const Row rows[] = {
        {DataGroupChatLine, 0, cmd::GroupChatLine0},
        {DataGroupChatLine, 5, cmd::GroupChatLine5},
        {DataGroupChatLine, 6, 0},
        {DataSearchLabel, 0, 0},
        {DataSearchLabel, 1, cmd::SearchLabel1},
        {DataSearchLabel, 5, cmd::SearchLabel5},
        {DataSearchLabel, 6, cmd::SearchLabel6},
        {DataSearchLabel, 7, 0},
        {DataTalkShowHeading, 0, 0},
        {DataTalkShowHeading, 1, cmd::TalkShowHeading1},
        {DataTalkShowHeading, 2, cmd::TalkShowHeading2},
        {DataTalkShowHeading, 3, 0},
        {DataTalkShowLine, 0, cmd::TalkShowLine0},
        {DataTalkShowLine, 4, cmd::TalkShowLine4},
        {DataTalkShowLine, 5, 0},
        {DataMultiListItem, 0, cmd::MultiComboItem1},
        {DataMultiListItem, 4, cmd::MultiComboItem5},
        {DataMultiListItem, 5, 0},
        {DataMultiListLabel, 0, cmd::MultiComboLabel1},
        {DataMultiListLabel, 4, cmd::MultiComboLabel5},
        {DataMultiListLabel, 5, 0},
    };
    for (const Row& row : rows) {
        const FrameActions actions = routing::TranslateData(row.id, row.index);
        if (row.command == 0) {
            EXPECT_TRUE(actions.empty()) << vid::DataLabel(row.id) << "/" << row.index;
        } else {
            EXPECT_EQ(actions, FrameActions{S(static_cast<std::uint16_t>(row.command), P::Text)})
                << vid::DataLabel(row.id) << "/" << row.index;
        }
    }
}

// --- Session set-up requests ---------------------------------------------------------------------

TEST(SessionSetup, RequestsInOrder) {
    routing::SessionStartInput in;
    in.userId = "viewer1";
    in.userPassword = "secret9";
    in.networkId = "12345";
    in.networkPassword = "acct";
    using R = routing::ParserRequest;
    const std::vector<R> base = {{1042, 0, ""}, {1011, 0, "viewer1"}, {1012, 0, "secret9"}, {1074, 0, "12345|acct"}};

    auto expect = [&](const routing::SessionStartInput& input, std::vector<R> tail, const char* name) {
        std::vector<R> expected = base;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(routing::SessionSetupRequests(input), expected) << name;
    };
    expect(in, {{1000, 0, "0"}}, "no face file");
    routing::SessionStartInput survey = in;
    survey.surveyPoint = -1;
    expect(survey, {{1078, 0, "zlvoqest.ans"}, {1079, 0, "surveyid"}, {1000, 0, "0"}}, "survey done");
    routing::SessionStartInput face = in;
    face.faceFile = std::string("3 4 5 6\r\n1\r\nI like\r\n soaps\r\n");
    expect(face, {{1080, 0, "I like\r\n soaps"}, {1000, 0, "3 4 5 6"}}, "face with answer text");
    routing::SessionStartInput sent = in;
    sent.faceFile = std::string("3 4 5 6\r\n0\r\nI like\r\n");
    expect(sent, {{1000, 0, "3 4 5 6"}}, "face text already sent");
    routing::SessionStartInput outbox = in;
    outbox.outboxSize = 2;
    expect(outbox, {{1000, 0, "0"}, {1081, 0, "outbox.msg"}}, "outbox waiting");
    outbox.outboxSize = 1;
    expect(outbox, {{1000, 0, "0"}}, "outbox of one byte");
    routing::SessionStartInput guide = in;
    guide.guideUpdate = true;
    guide.listingArea = 2;
    expect(guide, {{1000, 0, "0"}, {1082, 0, "zlv_ptv2"}}, "guide update");
}

namespace {
// A scratch working directory for the tests that read and write files there.
class WorkDir : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zlvo-shell-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    static void Write(const std::string& name, const std::string& content) { ASSERT_TRUE(zlv::WriteFileAtomic(name, content)); }
    static std::string Read(const std::string& name) {
        std::string content;
        zlv::ReadWholeFile(name, content);
        return content;
    }
    std::filesystem::path m_dir, m_old;
};

std::string g_userId;
std::string ReadSetting(const char* key) {
    if (std::string(key) == "UserID") return g_userId;
    if (std::string(key) == "MyListingArea") return "1";
    return {};
}
std::string ReadPassword(const char*) { return "pw"; }
} // namespace

using SessionSetupFiles = WorkDir;

TEST_F(SessionSetupFiles, ReadsFaceFileOutboxAndSurvey) {
    g_userId = "viewer1";
    Write("viewer1.fce", "7\r\n1\r\nhello\r\n");
    Write("outbox.msg", "mail");
    ASSERT_TRUE(zlv::profile::WriteString("./quest.ini", "quest", "SurveyPoint", "-1"));
    const routing::SessionStartInput in = routing::ReadSessionStartInput(true, &ReadSetting, &ReadPassword);
    ASSERT_TRUE(in.faceFile.has_value());
    EXPECT_EQ(*in.faceFile, "7\r\n1\r\nhello\r\n");
    EXPECT_EQ(in.outboxSize, 4);
    EXPECT_EQ(in.surveyPoint, -1);
    EXPECT_EQ(in.listingArea, 1);
    EXPECT_EQ(in.userPassword, "pw");
}

TEST_F(SessionSetupFiles, ScreenNameThatIsNoFileNameReadsNoFaceFile) {
    Write("x.fce", "9\r\n");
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
    EXPECT_EQ(zlv::profile::GetInt("./quest.ini", "quest", "SurveyPoint", 99), 0);

    Write("viewer1.fce", "3 4\r\n1\r\ntext\r\n");
    routing::MarkFaceTextSent("viewer1");
    EXPECT_EQ(Read("viewer1.fce"), "3 4\r\n0\r\ntext\r\n");
    Write("flat.fce", "3 4");
    routing::MarkFaceTextSent("flat");
    EXPECT_EQ(Read("flat.fce"), "3 4"); // no line feed: unchanged

    Write("outbox.msg", "queued mail");
    routing::EmptyOutbox();
    EXPECT_EQ(Read("outbox.msg"), "");
}

// --- Text and file helpers -----------------------------------------------------------------------

TEST(TextHelpers, LettersAndDigits) {
    const std::pair<const char*, bool> rows[] = {{"", true},       {"abc123", true}, {"ABCxyz09", true},
                                                 {"a b", false},   {"a-b", false},   {"\xe9t\xe9", false},
                                                 {"a.fce", false}, {"../", false}};
    for (const auto& [text, ok] : rows) EXPECT_EQ(IsLettersAndDigits(text), ok) << text;
}

TEST(TextHelpers, ExtensionsAndLineBreaks) {
    EXPECT_TRUE(HasExtension("show.vur", "VUR"));
    EXPECT_TRUE(HasExtension("SHOW.Ptv", "PTV"));
    EXPECT_FALSE(HasExtension("show.wav", "VUR"));
    EXPECT_FALSE(HasExtension("ur", "VUR"));
    EXPECT_EQ(LineBreaksToTildes("a\r\nb\nc\r\n"), "a~~b\nc~~");
    EXPECT_EQ(TildesToLineBreaks("a~~b~c~~~"), "a\r\nb~c\r\n~");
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
    big[69999] = 'z';
    Write("source.bin", big);
    EXPECT_EQ(CopyFileBlocks("source.bin", "target.bin"), 0);
    EXPECT_EQ(Read("target.bin"), big);
    EXPECT_EQ(CopyFileBlocks("missing.bin", "t2.bin"), 1);
    EXPECT_EQ(CopyFileBlocks("source.bin", "no/such/dir/t.bin"), 2);
}

// --- Bitmaps -------------------------------------------------------------------------------------

TEST(BitmapHelpers, PressedBitmap) {
    const std::pair<int, int> rows[] = {{1205, 1206}, {1207, 1208}, {1223, 1224}, {1206, 1206}, {1225, 1225},
                                        {1292, 1329}, {1449, 1450}, {1472, 1473}, {1478, 1479}, {1485, 1486},
                                        {1516, 1516}, {1203, 1203}};
    for (const auto& [id, pressed] : rows) EXPECT_EQ(PressedBitmap(id), pressed) << id;
}

TEST(BitmapHelpers, ColourTable) {
    // A 40-byte header, 4 bits per pixel, 2 colours used.
    std::vector<std::uint8_t> dib(40 + 8, 0);
    dib[0] = 40;
    dib[14] = 4;
    dib[32] = 2;
    const std::uint8_t table[] = {0x10, 0x20, 0x30, 0, 0xff, 0x00, 0x80, 0};
    std::copy(std::begin(table), std::end(table), dib.begin() + 40);
    EXPECT_EQ(DibColourTable(dib.data(), dib.size()), (std::vector<std::uint32_t>{0x302010, 0x8000ff}));
    // biClrUsed 0 at 1 bit: two entries; the table does not fit → empty.
    dib[14] = 1;
    dib[32] = 0;
    EXPECT_EQ(DibColourTable(dib.data(), dib.size()).size(), 2u);
    dib[14] = 8;
    EXPECT_TRUE(DibColourTable(dib.data(), dib.size()).empty());
    dib[14] = 24;
    EXPECT_TRUE(DibColourTable(dib.data(), dib.size()).empty()); // no palette above 8 bits
    // The old 12-byte header: 3-byte entries.
    std::vector<std::uint8_t> old(12 + 6, 0);
    old[0] = 12;
    old[10] = 1;
    old[12] = 1; old[13] = 2; old[14] = 3;
    EXPECT_EQ(DibColourTable(old.data(), old.size()), (std::vector<std::uint32_t>{0x030201, 0}));
}

// --- Zoom --------------------------------------------------------------------------------------

TEST(Zoom, FitFollowsTheScreen) {
    const struct {
        int width, height, percent;
    } rows[] = {{800, 600, 100},   {1366, 768, 100},  {1920, 1080, 100}, {2560, 1440, 150},
                {3840, 2160, 200}, {5120, 2880, 300}, {7680, 4320, 300}, {3840, 1080, 100}};
    for (const auto& r : rows)
        EXPECT_EQ(zlvo::zoom::FitPercent(r.width, r.height), r.percent) << r.width << "x" << r.height;
}

TEST(Zoom, SettingsAndSteps) {
    using namespace zlvo::zoom;
    const struct {
        const char* text;
        int parsed;
    } settings[] = {{"100", 100}, {"150", 150}, {" 200 ", 200}, {"300%", 300}, {"Fit", kFit},
                    {"fit", kFit}, {"", kFit},   {"125", kFit},  {"2", kFit},   {"abc", kFit}};
    for (const auto& s : settings) EXPECT_EQ(ParseSetting(s.text), s.parsed) << '"' << s.text << '"';
    for (int percent : {100, 150, 200, 300, kFit}) EXPECT_EQ(ParseSetting(SettingText(percent)), percent);
    const struct {
        int from, up, down;
    } steps[] = {{100, 150, 100}, {150, 200, 100}, {200, 300, 150}, {300, 300, 200}};
    for (const auto& s : steps) {
        EXPECT_EQ(StepUp(s.from), s.up) << s.from;
        EXPECT_EQ(StepDown(s.from), s.down) << s.from;
    }
}
