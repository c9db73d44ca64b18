// Tests of the routing's Qt-free part as tables: the translation tables, the session set-up
// requests and the local follow-ups of finished uploads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "routing/local_actions.h"
#include "routing/session_start.h"
#include "routing/translate.h"
#include "vidparse.h"
#include "vidparse_names.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

using namespace zlvo;
using routing::FrameAction;
using routing::FrameActions;

// --- Translation tables --------------------------------------------------------------------------

namespace zlvo::routing {
// A frame action as people read it: "Send OpenHoroscope (2255) Zero 0".
void PrintTo(const FrameAction& a, std::ostream* os) {
    // The enum value indexes this array without a range check, so the names must stand in the
    // order of FrameAction::Kind and a new kind needs its name here too.
    static const char* const kKinds[] = {"Send",       "Post",         "Beep",          "Busy",
                                         "Ready",      "DebugTitle",   "DebugData",     "DownloadBlocks",
                                         "SurveySent", "FaceFileDone", "OutboxEmptied", "OutboxMailSent"};
    // Same rule as for the kinds: one name per FrameAction::Param value, in the order of the enum.
    static const char* const kParams[] = {"Zero",   "Text",      "Index",       "Fixed",
                                          "Handle", "IndexText", "PointerValue"};
    *os << kKinds[static_cast<int>(a.kind)];
    // Beep, Busy and the other local kinds print their name alone, because command, param and
    // value are just filler zeros in them (see L below).
    if (a.kind == FrameAction::Kind::Send || a.kind == FrameAction::Kind::Post)
        *os << " " << CommandLabel(a.command) << " " << kParams[static_cast<int>(a.param)] << " " << a.value;
}
} // namespace zlvo::routing

namespace {
// Builds an expected Send. With the defaults it stands for a command without any argument; v is
// needed where the table itself fixes the value, as for the multi list pages.
FrameAction S(std::uint16_t c, FrameAction::Param p = FrameAction::Param::Zero, std::intptr_t v = 0) {
    return {FrameAction::Kind::Send, c, p, v};
}
// Builds an expected Post. It takes no value, because the posted commands in these tables carry
// nothing, a handle or a text.
FrameAction Po(std::uint16_t c, FrameAction::Param p = FrameAction::Param::Zero) {
    return {FrameAction::Kind::Post, c, p, 0};
}
FrameAction L(FrameAction::Kind k) {
    return {k, 0, FrameAction::Param::Zero, 0};
}
using P = FrameAction::Param;
using K = FrameAction::Kind;
} // namespace

// Checks that menu pages and dialogs come out as posted commands or as a beep, and that the
// remaining ids give an empty list. Whole lists are compared, so an extra action fails the test as
// surely as a missing one.
TEST(TranslationTables, MenuPagesAndDialogs) {
    EXPECT_EQ(routing::TranslateMenuPage(MenuBeep), FrameActions{L(K::Beep)});
    EXPECT_EQ(routing::TranslateMenuPage(MenuFrames), FrameActions{Po(cmd::Welcome, P::Handle)});
    EXPECT_EQ(routing::TranslateMenuPage(MenuSubmenu), FrameActions{Po(cmd::DepartmentPage, P::Handle)});
    EXPECT_TRUE(routing::TranslateMenuPage(MenuTest).empty());
    // Each row holds the whole expected list. The last two ids, 1008 and 999, have an empty one:
    // an id without an action must yield an empty list.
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
    // Pages that do one thing: each is expected as a Send of its command with Param::Zero and
    // value 0. Pages with another shape are checked one by one after the loop.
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
    // The list is ordered: MailSeen goes out before OpenSecondMessage. The outer parentheses are
    // needed because the preprocessor ignores braces and would split the macro arguments at the
    // comma between the two actions.
    EXPECT_EQ(routing::TranslatePage(PageSecondMessage),
              (FrameActions{S(cmd::MailSeen), S(cmd::OpenSecondMessage)}));
    // This loop needs PageMultiList2 to PageMultiList5 to be consecutive ids. All of them open
    // through one command, so the page id goes along as a fixed value to tell the handler which
    // page is meant.
    for (std::uint16_t page = PageMultiList2; page <= PageMultiList5; ++page)
        EXPECT_EQ(routing::TranslatePage(page), FrameActions{S(cmd::OpenMultiCombo, P::Fixed, page)}) << vid::PageLabel(page);
    // Ids that open nothing. The element type is written out because a bare braced list cannot mix
    // int literals with constants of another type.
    for (std::uint16_t page :
         std::initializer_list<std::uint16_t>{1006, 1007, PageBlank, 1029, PageFormBlock, 1042, 999})
        EXPECT_TRUE(routing::TranslatePage(page).empty()) << vid::PageLabel(page);
}

TEST(TranslationTables, Statuses) {
    // Several codes may share a command: StatusHitListStart and StatusListingsStart both give
    // HitListShown, and their two end codes give HitListDone, so the window code handles the two
    // kinds of hit list alike.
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
    // The local follow-up stands first and the command that closes the notice second; the answer
    // and outbox statuses below follow the same pattern.
    EXPECT_EQ(routing::TranslateStatus(StatusSurveySent),
              (FrameActions{L(K::SurveySent), S(cmd::CloseSurveyNotice)}));
    EXPECT_EQ(routing::TranslateStatus(StatusAnswerSent),
              (FrameActions{L(K::FaceFileDone), S(cmd::CloseSurveyNotice)}));
    EXPECT_EQ(routing::TranslateStatus(StatusOutboxDone),
              (FrameActions{L(K::OutboxEmptied), S(cmd::CloseOutboxNotice)}));
    // An empty list does not mean that a code has no effect at all: StatusHold and
    // StatusResetBegin are here, yet routing::SETSTATUS starts and ends the request hold on them,
    // as routing_test.cpp checks. That hold lives outside this table.
    for (std::uint16_t code : std::initializer_list<std::uint16_t>{
             StatusIdentSent, StatusHold, 1013, StatusResetBegin, 1017, StatusMailList, StatusListingsSearch,
             1034, 1038, StatusStarIndex, StatusGridListStart, StatusAnswerUpload, StatusFaceNumber, 1074,
             999})
        EXPECT_TRUE(routing::TranslateStatus(code).empty()) << vid::StatusLabel(code);
}

TEST(TranslationTables, DataTexts) {
    // Records that hand their text to one command, marked P::Text. The index is 0 in this loop
    // because none of them is expected to depend on it. Some share a command: DataHitTitle and
    // DataListingsTitle both give HitListPageTitle.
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
    // Index 3 goes in, but the expected action has value 0: an action records where its argument
    // comes from, here P::IndexText, and not the argument itself. The hit count 12 below works the
    // same way.
    EXPECT_EQ(routing::TranslateData(DataGridEntry, 3), FrameActions{S(cmd::GridEntry, P::IndexText)});
    EXPECT_EQ(routing::TranslateData(DataHitCount, 12), FrameActions{S(cmd::HitCount, P::Index)});
    // One record becomes two commands, the index for the panel first and the text after it.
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

// Covers the records whose index picks the command. TranslateData must turn an index in range into
// the matching command and an index outside it into an empty list, so that no line lands in a
// neighbour's field.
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
    // Four fields are set and the rest keep their defaults, so none of the optional parts applies:
    // survey point 0, no face file, outbox size 0 and no guide update.
    routing::SessionStartInput in;
    in.userId = "viewer1";
    in.userPassword = "secret9";
    in.networkId = "12345";
    in.networkPassword = "acct";
    using R = routing::ParserRequest;
    // Plain numbers instead of the Req names pin the values themselves, so renumbering a constant
    // fails here. In order they are ReqResetParser, ReqSetAutoReply, ReqSetAutoKeyword and
    // ReqSetNetworkText, the four requests that go out for any input.
    const std::vector<R> base = {{1042, 0, ""}, {1011, 0, "viewer1"}, {1012, 0, "secret9"}, {1074, 0, "12345|acct"}};

    // Compares with the base requests plus the tail of the case, as one list, so a request in the
    // wrong place fails as well as a missing one.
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
    // Makes a fresh directory and moves the process into it, because the code under test opens
    // relative names such as "./quest.ini" and "outbox.msg". The working directory belongs to the
    // whole process, so tests of this fixture must not run beside others in the same process.
    void SetUp() override {
        // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X
        // characters.
        char name[] = "/tmp/zlvo-shell-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
    }
    // Leaves the directory first and removes it afterwards, so that the process does not stay in a
    // deleted directory and the next test starts from a valid path.
    void TearDown() override {
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    // A failed ASSERT returns from Write alone: the test is marked as failed but its body goes on.
    static void Write(const std::string& name, const std::string& content) { ASSERT_TRUE(zlv::WriteFileAtomic(name, content)); }
    static std::string Read(const std::string& name) {
        std::string content;
        zlv::ReadWholeFile(name, content);
        return content;
    }
    std::filesystem::path m_dir, m_old;
};

// A global because SettingReader is a plain function pointer, which cannot carry state; a test
// sets it before it calls ReadSessionStartInput.
std::string g_userId;
std::string ReadSetting(const char* key) {
    if (std::string(key) == "UserID") return g_userId;
    if (std::string(key) == "MyListingArea") return "1";
    return {};
}
std::string ReadPassword(const char*) { return "pw"; }
} // namespace

using SessionSetupFiles = WorkDir;

// Runs the reader on real files. SurveyPoint goes through the profile functions, the face file and
// the outbox through ReadWholeFile, the rest through the two function pointers.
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

// The empty name is stopped by the empty() check, the other three by IsLettersAndDigits on account
// of the dots, slash and blank.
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
    // After an upload the survey must not go out again: the answers are emptied and SurveyPoint
    // leaves -1, the one value for which SessionSetupRequests queues the survey.
    routing::MarkSurveySent();
    EXPECT_EQ(Read("zlvoqest.ans"), "");
    // The default of 99 differs from the expected 0, so the check passes only if 0 was really
    // stored.
    EXPECT_EQ(zlv::profile::GetInt("./quest.ini", "quest", "SurveyPoint", 99), 0);

    Write("viewer1.fce", "3 4\r\n1\r\ntext\r\n");
    routing::MarkFaceTextSent("viewer1");
    // Just the second line changes, from 1 to 0, which makes SessionSetupRequests skip the answer
    // text; the description and the text itself stay in the file.
    EXPECT_EQ(Read("viewer1.fce"), "3 4\r\n0\r\ntext\r\n");
    Write("flat.fce", "3 4");
    routing::MarkFaceTextSent("flat");
    EXPECT_EQ(Read("flat.fce"), "3 4"); // no line feed: unchanged

    Write("outbox.msg", "queued mail");
    routing::EmptyOutbox();
    // An empty outbox has size 0 and so fails the test outboxSize > 1 at the next session start.
    EXPECT_EQ(Read("outbox.msg"), "");
}
