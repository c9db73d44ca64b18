// End to end with the real page-stream parser: the community pages. The parser library keeps one
// global state, so one member at a time talks through it; the others type raw requests.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "../clocked_host.h"
#include "parser_client.h"
#include "zlvhost/faces.h"
#include "zlvhost/community_pages.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

using testing::ParserClient;

std::string Key(char escapeLetter, const std::string& text = {}) { return text + "\x1b" + escapeLetter + "4\r"; }

class Community : public testing::ClockedHost {
protected:
    void SetUp() override { OpenHost({"alice", "bob", "carol"}); }
    void TearDown() override {
        m_client.reset();
        ClockedHost::TearDown();
    }

    // A member behind the real parser (the others type raw requests: TypedSignOn); the previous parser client goes away first.
    ParserClient& Parser(Session& s) {
        m_client.reset();
        m_client = std::make_unique<ParserClient>([&s](const std::string& bytes) { return s.Feed(bytes).bytes; });
        return *m_client;
    }
    ParserClient& SignedOn(const std::string& name) {
        Session& s = NewSession();
        ParserClient& c = Parser(s);
        c.BeginSession(name, "pw1234");
        c.Receive(s.Start().bytes);
        EXPECT_EQ(s.CurrentPage(), Session::Page::Home);
        c.ClearLog();
        return c;
    }
    Session& Last() { return *m_sessions.back(); }

    // What one set-data id delivered for one index.
    static std::vector<std::string> At(const ParserClient& c, int id, int index) {
        std::vector<std::string> v;
        for (const auto& e : c.events)
            if (e.kind == 'T' && e.id == id && e.index == index) v.push_back(e.text);
        return v;
    }

    // Sends a long text the way the panes do (the encoder rewrites it in place).
    static void LongText(ParserClient& c, std::uint16_t type, const std::string& text) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        c.Request(type, static_cast<std::int16_t>(text.size()), buf.data());
    }

    std::unique_ptr<ParserClient> m_client;
};

TEST_F(Community, RoomsListThenTwoMembersSeeEachOthersLines) {
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordChat, "");
    EXPECT_TRUE(a.Saw('P', 1010));
    EXPECT_EQ(a.DataTexts(1072), std::vector<std::string>{"Chat Rooms"});
    const auto rooms = a.DataTexts(1017);
    ASSERT_EQ(rooms.size(), 6u);
    EXPECT_EQ(rooms[0], "Lobby\t0/5 seats ");
    EXPECT_EQ(rooms[5], "One on One Chat ");
    EXPECT_TRUE(a.Saw('S', 1027));

    a.ClearLog();
    a.Request(ReqSendNumber, 0);
    EXPECT_EQ(alice.CurrentPage(), Session::Page::GroupChat);
    EXPECT_TRUE(a.Saw('P', 1011));
    EXPECT_EQ(a.DataTexts(1027), std::vector<std::string>{"Lobby"});
    EXPECT_EQ(At(a, 1020, 0), std::vector<std::string>{"alice: is here"});
    // Alice's client sent no face of her own at sign-on: her seat shows the one made from her name.
    EXPECT_EQ(At(a, 1060, 0), std::vector<std::string>{GeneratedFace("alice")});

    // Bob comes in and speaks: alice's panel 1 shows him, with his face in seat 1.
    Session& bob = TypedSignOn("bob");
    bob.Feed(Send("chat"));
    bob.Feed(Send("1"));
    ASSERT_EQ(bob.CurrentPage(), Session::Page::GroupChat);
    bob.Feed(Send("hello alice\x7f\x01"));
    a.ClearLog();
    ASSERT_TRUE(alice.LivePending());
    a.Receive(alice.TakeLive().bytes);
    EXPECT_EQ(At(a, 1020, 1), (std::vector<std::string>{"bob: has entered the room", "bob: hello alice"}));
    EXPECT_EQ(At(a, 1060, 1).size(), 2u);
    EXPECT_EQ(At(a, 1060, 1).back(), GeneratedFace("bob")); // bob has no face of his own yet

    // The parser is free again: alice answers in her own panel, and bob receives it.
    a.ClearLog();
    LongText(a, ReqSendLongText110, "hi bob, welcome");
    EXPECT_EQ(At(a, 1020, 0), std::vector<std::string>{"alice: hi bob, welcome"});

    // Now bob behind the parser: the room is drawn again, then alice's next line arrives live.
    bob.TakeLive();
    ParserClient& b = Parser(bob);
    b.Receive(bob.Feed(Key('#')).bytes); // Repeat draws the room again
    EXPECT_EQ(b.DataTexts(1027), std::vector<std::string>{"Lobby"});
    EXPECT_EQ(At(b, 1020, 0), std::vector<std::string>{"alice: hi bob, welcome"});
    EXPECT_EQ(At(b, 1020, 1), std::vector<std::string>{"bob: hello alice"});
    b.ClearLog();
    alice.Feed(Send("how is the show?"));
    b.Receive(bob.TakeLive().bytes);
    EXPECT_EQ(At(b, 1020, 0), std::vector<std::string>{"alice: how is the show?"});

    // Alice leaves: her panel and seat are emptied for bob.
    b.ClearLog();
    alice.Feed(Key('&'));
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ChatRooms);
    b.Receive(bob.TakeLive().bytes);
    EXPECT_EQ(At(b, 1020, 0), std::vector<std::string>{" "});
    EXPECT_TRUE(b.Saw('T', 1061));
    EXPECT_TRUE(b.Saw('S', 1008));
}

TEST_F(Community, FullRoomTurnsTheNextMemberAway) {
    for (int i = 0; i < kRoomSeats; ++i) {
        const std::string name = "m" + std::to_string(i);
        m_host->AccountStore().CreateMember(name, "pw1234");
        Session& s = TypedSignOn(name);
        s.Feed(Send("chat"));
        s.Feed(Send("2"));
        ASSERT_EQ(s.CurrentPage(), Session::Page::GroupChat);
    }
    Session& late = TypedSignOn("carol");
    late.Feed(Send("chat"));
    const auto out = late.Feed(Send("2"));
    EXPECT_EQ(late.CurrentPage(), Session::Page::ChatRooms);
    EXPECT_NE(out.bytes.find("That room is full"), std::string::npos);
}

TEST_F(Community, MailSentByOneIsListedAndReadByTheOther) {
    m_host->AccountStore().SetProfile("bob", "I watch every soap.");
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordMail, "");
    // The parser asks for "write" by itself: the screen-name entry follows.
    EXPECT_TRUE(a.Saw('P', 1012));
    EXPECT_TRUE(a.Saw('P', 1016));
    EXPECT_EQ(alice.CurrentPage(), Session::Page::MailNameEntry);

    a.ClearLog();
    a.Request(ReqSendTextOrNext, 3, "bob");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::MailWrite);
    EXPECT_TRUE(a.Saw('P', 1013));
    EXPECT_EQ(a.DataTexts(1022), std::vector<std::string>{"I watch every soap."});
    EXPECT_EQ(a.DataTexts(1033), std::vector<std::string>{"To: bob      - type a subject and your message"});
    EXPECT_EQ(a.DataTexts(1064), std::vector<std::string>{"bob     "});

    a.ClearLog();
    LongText(a, ReqSendLongText230_1035, "Tonight~~Are you watching the finale?\r\nCall me.");
    EXPECT_EQ(a.DataTexts(1001).back(), "Message sent to bob");
    const auto box = m_host->AccountStore().Mailbox("bob");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].from, "alice");
    EXPECT_EQ(box[0].text, "Tonight~~Are you watching the finale?~~Call me.");

    // Bob signs on behind the parser: he is told about the mail, lists and reads it.
    ParserClient& b = SignedOn("bob");
    Session& bob = Last();
    b.Request(ReqGotoService, KeywordMail, "");
    b.ClearLog();
    b.Request(ReqMailVerb, 1, "");
    EXPECT_EQ(bob.CurrentPage(), Session::Page::MailList);
    EXPECT_TRUE(b.Saw('P', 1037));
    EXPECT_EQ(b.DataTexts(1007), std::vector<std::string>{"Mailbox of bob"});
    EXPECT_EQ(b.DataTexts(1037), std::vector<std::string>{"1 message, 1 new. Choose one to read it."});
    const auto lines = b.DataTexts(1003);
    ASSERT_EQ(lines.size(), 1u);
    const std::string date = pages::MailDate(kStart), clock = pages::MailTime(kStart);
    EXPECT_EQ(lines[0], "alice   \t" + date + "\t" + clock + "\tTonight");
    EXPECT_TRUE(b.Saw('S', 1005));

    b.ClearLog();
    b.Request(ReqSelectItem, 0, lines[0].c_str());
    EXPECT_EQ(bob.CurrentPage(), Session::Page::MailMessage);
    EXPECT_TRUE(b.Saw('P', 1024)); // his own mail: the client clears its notice and offers Delete
    EXPECT_EQ(b.DataTexts(1031), std::vector<std::string>{"alice    " + date + " " + clock + "\n"});
    EXPECT_EQ(b.DataTexts(1009), std::vector<std::string>{"Tonight\r\nAre you watching the finale?\r\nCall me."});
    EXPECT_EQ(b.DataTexts(1066), std::vector<std::string>{"alice   "});
    EXPECT_EQ(b.DataTexts(1067), std::vector<std::string>{GeneratedFace("alice")}); // she has not composed one
    EXPECT_TRUE(m_host->AccountStore().Mailbox("bob")[0].read);

    // The reply goes to alice's mailbox; alice, still online, is told.
    b.Request(ReqSendMarked, 0, "");
    LongText(b, ReqSendLongText230_1023, "Re: Tonight~~Yes!");
    EXPECT_EQ(b.DataTexts(1001).back(), "Reply sent to alice");
    ASSERT_EQ(m_host->AccountStore().Mailbox("alice").size(), 1u);
    EXPECT_NE(alice.TakeLive().bytes.find("You have new mail from bob"), std::string::npos);

    // Delete takes the message out of the mailbox.
    b.ClearLog();
    b.Request(ReqCancel, 0, "");
    EXPECT_TRUE(m_host->AccountStore().Mailbox("bob").empty());
    EXPECT_EQ(b.DataTexts(1037), std::vector<std::string>{"Your mailbox is empty."});
}

TEST_F(Community, DepartmentButtonsLeaveEveryCommunityPage) {
    // The pages below leave the parser at the index, so it sends the keywords without Index first.
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    struct Step {
        int keyword;
        Session::Page page;
    };
    const Step steps[] = {
        {KeywordMail, Session::Page::MailNameEntry}, {KeywordChat, Session::Page::ChatRooms},
        {KeywordForum, Session::Page::Forums},       {KeywordParty, Session::Page::GroupChat},
        {KeywordTalkShow, Session::Page::TalkShow},  {KeywordMail, Session::Page::MailNameEntry},
        {KeywordHoroscope, Session::Page::Horoscope},
    };
    for (const auto& s : steps) {
        a.Request(ReqGotoService, static_cast<std::int16_t>(s.keyword), "");
        EXPECT_EQ(alice.CurrentPage(), s.page) << s.keyword;
    }
}

TEST_F(Community, MailToAnUnknownNameAndTheUserList) {
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordMail, "");
    a.ClearLog();
    a.Request(ReqSendTextOrNext, 5, "nobod");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::MailNameEntry);
    EXPECT_EQ(a.DataTexts(1001).back(), "No member is called nobod");
    // One letter and List: the members from that letter.
    a.ClearLog();
    a.Request(ReqSendTextNext, 1, "b");
    EXPECT_TRUE(a.Saw('P', 1014));
    EXPECT_EQ(a.DataTexts(1032), (std::vector<std::string>{"bob"}));
    EXPECT_TRUE(a.Saw('S', 1043));
    a.ClearLog();
    a.Request(ReqSendItemText, 0, "");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::MailWrite);
    EXPECT_EQ(a.DataTexts(1064), std::vector<std::string>{"bob     "});
}

TEST_F(Community, ProfileIsEditedAndShownToOthers) {
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordMail, "");
    a.ClearLog();
    a.Request(ReqMailVerb, 2, "");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::MailProfile);
    EXPECT_TRUE(a.Saw('P', 1015));
    EXPECT_EQ(a.DataTexts(1023), std::vector<std::string>{""});
    LongText(a, ReqSendLongText230_1062, "Movie fan from Chicago. ");
    EXPECT_EQ(m_host->AccountStore().Profile("alice"), "Movie fan from Chicago.");

    // Bob sees it from the pager.
    m_client.reset();
    Session& bob = TypedSignOn("bob");
    ParserClient& b = Parser(bob);
    b.Receive(bob.Feed(Send("pager")).bytes);
    EXPECT_TRUE(b.Saw('P', 1009));
    EXPECT_EQ(b.DataTexts(1028), std::vector<std::string>{"alice"});
    EXPECT_TRUE(b.Saw('S', 1023));
    b.ClearLog();
    b.Request(ReqSendItemStar, 0, "");
    EXPECT_EQ(bob.CurrentPage(), Session::Page::MemberProfile);
    EXPECT_EQ(b.DataTexts(1075), std::vector<std::string>{"alice"});
    EXPECT_EQ(b.DataTexts(1040), std::vector<std::string>{"User profile for: alice"});
    EXPECT_EQ(b.DataTexts(1042), std::vector<std::string>{"Movie fan from Chicago."});
}

TEST_F(Community, PagerMessageAndReply) {
    Session& alice = TypedSignOn("alice");
    Session& bob = TypedSignOn("bob");
    ParserClient& b = Parser(bob);
    b.Receive(bob.Feed(Send("pager")).bytes);
    ASSERT_EQ(b.DataTexts(1028), std::vector<std::string>{"alice"});
    b.ClearLog();
    b.Request(ReqSendItemText1048, 0, "");
    EXPECT_EQ(bob.CurrentPage(), Session::Page::PagerCompose);
    EXPECT_TRUE(b.Saw('S', 1024));
    LongText(b, ReqSendLongText230, "Are you there?");
    EXPECT_EQ(b.DataTexts(1001).back(), "Message sent to alice");

    // Alice is told, then reads the page behind the parser.
    EXPECT_NE(alice.TakeLive().bytes.find("Pages waiting from bob"), std::string::npos);
    alice.Feed(Send("pager"));
    ParserClient& a = Parser(alice);
    a.Request(ReqSendEmpty, 0, "");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::OneOnOne);
    EXPECT_EQ(a.DataTexts(1014), std::vector<std::string>{"Message From .... bob     "});
    EXPECT_EQ(a.DataTexts(1016), std::vector<std::string>{"Are you there?"});
    EXPECT_TRUE(a.Saw('S', 1021)); // a first message: the reply mode
    LongText(a, ReqSendLongText230, "Yes, hi!");
    EXPECT_EQ(bob.TakeLive().bytes.find("Pages waiting from alice") != std::string::npos, true);

    // Bob, now in a chat room, opens his pager pane and reads alice's answer with Send alone.
    bob.Feed(Send("chat"));
    bob.Feed(Send("1"));
    ASSERT_EQ(bob.CurrentPage(), Session::Page::GroupChat);
    m_client.reset();
    ParserClient& b1 = Parser(bob);
    b1.Request(ReqSendEmpty, 0, "");
    EXPECT_EQ(bob.CurrentPage(), Session::Page::OneOnOne);
    EXPECT_EQ(b1.DataTexts(1016), std::vector<std::string>{"Yes, hi!"});
    EXPECT_TRUE(b1.Saw('S', 1022)); // he had said something to her: the conversation mode
    EXPECT_EQ(b1.DataTexts(1015), std::vector<std::string>{"Are you there?"});
    LongText(b1, ReqSendLongText230, "Good.");

    // Alice receives it as a conversation: what she said, then bob's answer.
    alice.TakeLive();
    m_client.reset();
    ParserClient& a2 = Parser(alice);
    a2.Receive(alice.Feed(Send("pager")).bytes);
    a2.Request(ReqSendEmpty, 0, "");
    EXPECT_EQ(a2.DataTexts(1015), std::vector<std::string>{"Yes, hi!"});
    EXPECT_EQ(a2.DataTexts(1016), std::vector<std::string>{"Good."});
    EXPECT_TRUE(a2.Saw('S', 1022));
}

TEST_F(Community, ForumsListTopicsPostAndRead) {
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordForum, "");
    EXPECT_TRUE(a.Saw('S', 1030));
    EXPECT_EQ(a.DataTexts(1039), std::vector<std::string>{"Forums"});
    const auto forums = a.DataTexts(1029);
    ASSERT_EQ(forums.size(), 4u);
    EXPECT_EQ(forums[1], "Movie Forum\t0 messages");
    EXPECT_TRUE(a.Saw('S', 1042));

    a.ClearLog();
    a.Request(ReqSelectNumberTitled, 1, forums[1].c_str());
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ForumTopics);
    EXPECT_EQ(a.DataTexts(1039), std::vector<std::string>{"Movie Forum"});
    EXPECT_TRUE(a.Saw('S', 1031));
    EXPECT_EQ(a.DataTexts(1021), std::vector<std::string>{" 01 Write a new topic"});
    EXPECT_TRUE(a.Saw('S', 1032));

    // The last line opens the mail writer addressed to the forum; its Send posts the topic.
    a.ClearLog();
    a.Request(ReqSelectNumberTitled, 0, " 01 Write a new topic");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ForumWrite);
    EXPECT_TRUE(a.Saw('P', 1013));
    EXPECT_EQ(a.DataTexts(1033), std::vector<std::string>{"To: Forum    - a new topic for Movie Forum"});
    a.ClearLog();
    LongText(a, ReqSendLongText230_1035, "Best western~~The one with the train, of course.");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ForumTopics);
    const std::string topic = " 01 Best western - alice " + pages::MailDate(kStart);
    EXPECT_EQ(a.DataTexts(1021), (std::vector<std::string>{topic, " 02 Write a new topic"}));
    EXPECT_EQ(a.DataTexts(1001).back(), "Your message has been posted");

    // Another member finds the topic in the same forum and reads it.
    ParserClient& b = SignedOn("bob");
    Session& bob = Last();
    b.Request(ReqGotoService, KeywordForum, "");
    EXPECT_EQ(b.DataTexts(1029)[1], "Movie Forum\t1 message");
    b.ClearLog();
    b.Request(ReqSelectNumberTitled, 1, forums[1].c_str());
    EXPECT_EQ(b.DataTexts(1021), (std::vector<std::string>{topic, " 02 Write a new topic"}));
    b.ClearLog();
    b.Request(ReqSelectNumberTitled, 0, topic.c_str());
    EXPECT_EQ(bob.CurrentPage(), Session::Page::Record);
    b.Request(ReqNextKey, 0, "");
    const auto text = b.DataTexts(1005);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back().find("The one with the train, of course."), std::string::npos);
}

// Member text that spells the structure of a record: the record's terminator, or the tilde codes
// of the reader's viewer (every '~' starts one, up to the next blank; a line that is just "~B" ends
// a muted part). The reader's record goes on to the end and holds no tilde of the member's.
TEST_F(Community, ForumPostSpellingRecordStructureIsReadAsText) {
    const struct {
        const char* body;
        const char* reads; // in the reader's record
    } rows[] = {
        {"Look END_RECORD# and after", "Look END_RECORD # and after"},
        {"END_RECORD#", "END_RECORD #"},
        {"Two END_RECORD#END_RECORD# then the end", "Two END_RECORD #END_RECORD # then"},
        {"Muted?~~~B~~still here", "-B"},
        {"Meet at ~5 pm", "Meet at -5 pm"},
        {"~SCAPTION Fake title~ ~SBOLD loud ~Z fixed", "-SCAPTION Fake title- -SBOLD loud -Z"},
    };
    ParserClient& a = SignedOn("alice");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        m_now += 61; // past the flood limit of posts
        a.Request(ReqGotoService, KeywordForum, "");
        const auto forums = a.DataTexts(1029);
        ASSERT_GE(forums.size(), 2u);
        a.ClearLog();
        a.Request(ReqSelectNumberTitled, 1, forums[1].c_str());
        a.ClearLog();
        LongText(a, ReqSendLongText230, std::string("Subject~~") + row.body + " LAST");
        const auto topics = a.DataTexts(1021);
        // The newest post is the last topic before the list's "Write a new topic" line.
        int topic = static_cast<int>(topics.size()) - 1;
        while (topic >= 0 && topics[static_cast<std::size_t>(topic)].find("Subject") == std::string::npos) --topic;
        ASSERT_GE(topic, 0);
        a.ClearLog();
        a.Request(ReqSelectNumberTitled, topic, topics[static_cast<std::size_t>(topic)].c_str());
        a.Request(ReqNextKey, 0, "");
        const auto pages = a.DataTexts(1005);
        ASSERT_FALSE(pages.empty());
        std::string text;
        for (const auto& page : pages) text += page;
        EXPECT_TRUE(a.Saw('S', StatusRecordComplete));
        EXPECT_NE(text.find(" LAST"), std::string::npos) << text;
        EXPECT_NE(text.find(row.reads), std::string::npos) << text;
        EXPECT_EQ(text.find('~'), std::string::npos) << text;
        a.Request(ReqStarIndex, 0, "");
        a.ClearLog();
    }

    // A mail preview ends at a tilde in the reader's list: the line shows the whole start.
    Session& bob = TypedSignOn("bob");
    bob.Feed(Send("mail"));
    bob.Feed(Send("write"));
    bob.Feed(Send("alice"));
    bob.Feed(Send("Dinner at ~8 pm~~see you"));
    a.Request(ReqGotoService, KeywordMail, "");
    a.ClearLog();
    a.Request(ReqMailVerb, 1, "");
    const auto lines = a.DataTexts(1003);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\tDinner at -8 pm"), std::string::npos) << lines[0];
}

// A member who floods the room, the pager or the mail is refused with a notice, and only that:
// what went before arrived, the session goes on, and a little later he may send again.
TEST_F(Community, FloodsAreRefusedWithANotice) {
    constexpr const char* kTooFast = "Sending too fast; wait, then try again";
    Session& bob = TypedSignOn("bob");
    bob.Feed(Send("party"));
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordParty, "");
    ASSERT_EQ(alice.CurrentPage(), Session::Page::GroupChat);
    bob.TakeLive();
    int said = 0;
    for (; said < 30; ++said) {
        a.ClearLog();
        LongText(a, ReqSendLongText110, "line " + std::to_string(said));
        if (!a.DataTexts(1001).empty()) break;
    }
    EXPECT_EQ(a.DataTexts(1001), std::vector<std::string>{kTooFast});
    EXPECT_GE(said, 5);
    EXPECT_LT(said, 30);
    const std::string heard = bob.TakeLive().bytes;
    EXPECT_NE(heard.find("line " + std::to_string(said - 1)), std::string::npos);
    EXPECT_EQ(heard.find("line " + std::to_string(said)), std::string::npos) << "the refused line reached the room";
    EXPECT_EQ(alice.CurrentPage(), Session::Page::GroupChat);
    m_now += 120;
    a.ClearLog();
    LongText(a, ReqSendLongText110, "back again");
    EXPECT_TRUE(a.DataTexts(1001).empty());
    EXPECT_NE(bob.TakeLive().bytes.find("back again"), std::string::npos);

    // The pager and the mail have limits of their own (a page waiting is replaced by the next one
    // from the same member, so the pages are counted by the notices their readers were given).
    m_client.reset();
    alice.TakeLive();
    bob.TakeLive();
    auto notices = [](Session& s) {
        const std::string live = s.TakeLive().bytes;
        std::size_t n = 0;
        for (auto at = live.find("Pages waiting from carol"); at != std::string::npos; at = live.find("Pages waiting from carol", at + 1)) ++n;
        return n;
    };
    const struct {
        const char* what;
        std::vector<std::string> setup; // once
        std::vector<std::string> open;  // before each message
        std::function<std::size_t()> count;
    } rows[] = {
        {"pages", {"pager"}, {"1"}, [&] { return notices(alice) + notices(bob); }},
        {"mail", {"mail", "write", "bob"}, {}, [&] { return m_host->AccountStore().Mailbox("bob").size(); }},
    };
    Session& carol = TypedSignOn("carol");
    for (const auto& r : rows) {
        for (const auto& step : r.setup) carol.Feed(Send(step));
        std::string last;
        int sent = 0;
        for (; sent < 30; ++sent) {
            for (const auto& step : r.open) carol.Feed(Send(step));
            last = carol.Feed(Send("message " + std::to_string(sent))).bytes;
            if (last.find(kTooFast) != std::string::npos) break;
        }
        EXPECT_LT(sent, 30) << r.what;
        EXPECT_EQ(r.count(), static_cast<std::size_t>(sent)) << r.what;
    }
}

TEST_F(Community, TalkShowQuestionReachesTheAudience) {
    Session& bob = TypedSignOn("bob");
    bob.Feed(Send("tlkshow0"));
    ASSERT_EQ(bob.CurrentPage(), Session::Page::TalkShow);
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordTalkShow, "");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::TalkShow);
    EXPECT_TRUE(a.Saw('P', 1035));
    EXPECT_EQ(At(a, 1068, 1), std::vector<std::string>{"Host: Dana"});
    EXPECT_EQ(At(a, 1068, 2), std::vector<std::string>{"Guest: the critic"});
    EXPECT_EQ(a.DataTexts(1069), std::vector<std::string>{"Tonight on the Zelvo Talk Show"});
    // The recorded show's host and guest have faces, not the empty silhouette.
    EXPECT_EQ(At(a, 1060, 0), std::vector<std::string>{GeneratedFace("Dana")});
    EXPECT_EQ(At(a, 1060, 1), std::vector<std::string>{GeneratedFace("Critic")});
    EXPECT_TRUE(a.Saw('S', 1065));
    EXPECT_TRUE(a.Saw('S', 1061));
    a.ClearLog();
    bob.Feed(Send("What should I watch?"));
    a.Receive(alice.TakeLive().bytes);
    EXPECT_EQ(At(a, 1070, 3), std::vector<std::string>{"bob: What should I watch?"});
    EXPECT_EQ(At(a, 1070, 1).size(), 1u);
}

// The live show: a member with the presenter role takes the host seat; viewers' questions wait for
// him alone; he takes them one by one, puts one on the air, invites its viewer to the guest seat,
// takes the floor back, clears the queue and removes a member. The presenter is behind the parser.
TEST_F(Community, PresenterRunsTheLiveShow) {
    m_host->AccountStore().CreateMember("dave", "pw1234");
    m_host->AccountStore().SetSetting("staff", "Carol, dave");
    Session& bob = TypedSignOn("bob");
    bob.Feed(Send("tlkshow"));
    Session& alice = TypedSignOn("alice");
    alice.Feed(Send("tlkshow"));
    ParserClient& c = SignedOn("carol");
    Session& carol = Last();
    c.Request(ReqGotoService, KeywordTalkShow, "");
    ASSERT_EQ(carol.CurrentPage(), Session::Page::TalkShow);
    EXPECT_TRUE(c.Saw('S', 1064)) << "the presenter has every button of the show";
    EXPECT_EQ(At(c, 1068, 1), std::vector<std::string>{"Host: carol"});
    EXPECT_EQ(At(c, 1068, 2), std::vector<std::string>{"Guest: none yet"});
    EXPECT_NE(bob.TakeLive().bytes.find("Host: carol"), std::string::npos) << "the audience sees the new host";
    alice.TakeLive();

    // Each step: who acts (nobody: the presenter through the parser, with a request type or a
    // typed line), what the presenter's parser then delivers, and what reaches the two viewers
    // ("!" before a text: it must not reach them).
    struct Step {
        const char* what;
        Session* actor;
        std::string raw;          // the actor's request
        std::uint16_t request;    // the presenter's request ...
        std::string line;         // ... or his typed line
        int id, index;            // what the presenter's parser delivers
        std::string presenterSees;
        std::string self;         // in the actor's own answer
        std::string aliceHears, bobHears;
    };
    const Step steps[] = {
        {"a viewer asks", &bob, Send("Who wins tonight?"), 0, "", 1001, 0, "Question from bob (1 waiting)",
         "Your question waits for carol", "!Who wins", ""},
        {"another asks", &alice, Send("And the soaps?"), 0, "", 1001, 0, "Question from alice (2 waiting)", "", "", "!soaps"},
        {">> takes the first", nullptr, "", ReqNextKey, "", 1070, 3, "bob: Who wins tonight?", "", "!Who wins", "!Who wins"},
        {"Broadcast puts it on the air", nullptr, "", ReqBangBack, "", 1070, 3, "bob: Who wins tonight?", "", "Who wins tonight?", ""},
        {"McON invites its viewer", nullptr, "", ReqRepeatKey, "", 1068, 2, "Guest: bob", "", "Guest: bob", "You are the guest"},
        {"the guest speaks on the air", &bob, Send("The favourite, surely."), 0, "", 1070, 1, "bob: The favourite, surely.", "",
         "The favourite, surely.", ""},
        {"McOFF takes the floor back", nullptr, "", ReqBack1072, "", 1001, 0, "bob no longer has the floor", "", "",
         "The host has taken the floor back"},
        {"the guest without the floor asks", &bob, Send("One more thing"), 0, "", 1001, 0, "Question from bob (2 waiting)", "",
         "!One more thing", ""},
        {"-- removes the waiting ones", nullptr, "", ReqStarBack, "", 1001, 0, "2 waiting questions removed", "", "", ""},
        {">> with none waiting", nullptr, "", ReqNextKey, "", 1001, 0, "No questions are waiting", "", "", ""},
        {"a viewer's >> is refused", &alice, Key('('), 0, "", 0, 0, "", "Only the show's host can do that", "", ""},
        {"the presenter speaks", nullptr, "", 0, "Good night, everybody", 1070, 0, "carol: Good night, everybody", "",
         "Good night, everybody", "Good night, everybody"},
        {"/guest invites by name", nullptr, "", 0, "/guest ALICE", 1068, 2, "Guest: alice", "", "You are the guest", "Guest: alice"},
        {"/remove takes a member out", nullptr, "", 0, "/remove alice", 1001, 0, "alice has been removed from the show", "",
         "carol removed you from the show", "alice has left the guest seat"},
    };
    auto heard = [](Session& s, const std::string& want, const char* what, const char* who) {
        const std::string live = s.TakeLive().bytes;
        if (want.empty()) return;
        if (want[0] == '!') EXPECT_EQ(live.find(want.substr(1)), std::string::npos) << what << ": reached " << who;
        else EXPECT_NE(live.find(want), std::string::npos) << what << ": missed by " << who;
    };
    for (const Step& step : steps) {
        c.ClearLog();
        if (step.actor) {
            const std::string answer = step.actor->Feed(step.raw).bytes;
            EXPECT_NE(answer.find(step.self), std::string::npos) << step.what;
        } else if (!step.line.empty()) {
            LongText(c, ReqSendLongText110, step.line);
        } else {
            c.Request(step.request, 0);
        }
        c.Receive(carol.TakeLive().bytes);
        if (!step.presenterSees.empty()) {
            const auto got = At(c, step.id, step.index);
            EXPECT_NE(std::find(got.begin(), got.end(), step.presenterSees), got.end()) << step.what;
        }
        EXPECT_TRUE(c.Saw('S', 1008) || step.actor) << step.what << ": the presenter's client stays busy";
        heard(alice, step.aliceHears, step.what, "alice");
        heard(bob, step.bobHears, step.what, "bob");
    }

    // The removed member is back at the rooms list and may not come back for a while.
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ChatRooms);
    EXPECT_NE(alice.Feed(Send("tlkshow")).bytes.find("Removed from the show"), std::string::npos);
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ChatRooms);

    // A second presenter watches while the seat is taken, and takes it once it is free; the
    // audience then has the recorded show until he comes.
    Session& dave = TypedSignOn("dave");
    EXPECT_NE(dave.Feed(Send("tlkshow")).bytes.find("carol hosts the show now"), std::string::npos);
    c.ClearLog();
    c.Request(ReqIndex1015, 0);
    EXPECT_EQ(carol.CurrentPage(), Session::Page::Home);
    EXPECT_NE(bob.TakeLive().bytes.find("Host: Dana"), std::string::npos);
    EXPECT_NE(dave.Feed(Send("tlkshow")).bytes.find("You are on the air as the host"), std::string::npos);
    EXPECT_NE(bob.TakeLive().bytes.find("Host: dave"), std::string::npos);
}

// A presenter removes a member from a chat room: the member, behind the parser, is back at the rooms
// list with the notice and may not enter that room again for ten minutes. Anyone else's "/remove"
// is a line like any other.
TEST_F(Community, PresenterRemovesAMemberFromARoom) {
    m_host->AccountStore().CreateMember("dave", "pw1234");
    m_host->AccountStore().SetSetting("staff", "dave");
    ParserClient& b = SignedOn("bob");
    Session& bob = Last();
    b.Request(ReqGotoService, KeywordParty, "");
    ASSERT_EQ(bob.CurrentPage(), Session::Page::GroupChat);
    Session& dave = TypedSignOn("dave");
    dave.Feed(Send("party"));
    LongText(b, ReqSendLongText110, "/remove dave");
    EXPECT_EQ(dave.CurrentPage(), Session::Page::GroupChat);
    EXPECT_NE(dave.TakeLive().bytes.find("/remove dave"), std::string::npos);

    EXPECT_NE(dave.Feed(Send("/remove carol")).bytes.find("carol is not in the room"), std::string::npos);
    b.ClearLog();
    bob.TakeLive();
    EXPECT_NE(dave.Feed(Send("/remove BOB")).bytes.find("BOB has been removed from the room"), std::string::npos);
    b.Receive(bob.TakeLive().bytes);
    EXPECT_EQ(bob.CurrentPage(), Session::Page::ChatRooms);
    EXPECT_TRUE(b.Saw('S', 1026)) << "the group chat closes";
    EXPECT_TRUE(b.Saw('P', 1010));
    EXPECT_EQ(b.DataTexts(1001), std::vector<std::string>{"dave removed you from the room"});
    EXPECT_EQ(dave.TakeLive().bytes.find("bob"), std::string::npos) << "his seat is empty for the others";

    b.ClearLog();
    b.Request(ReqGotoService, KeywordParty, "");
    EXPECT_EQ(bob.CurrentPage(), Session::Page::ChatRooms);
    EXPECT_EQ(b.DataTexts(1001), std::vector<std::string>{"Removed from that room; try later"});
    m_now += 601;
    b.Request(ReqGotoService, KeywordParty, "");
    EXPECT_EQ(bob.CurrentPage(), Session::Page::GroupChat);
}

TEST_F(Community, GuidesForChatAndMailComeBackToTheirArea) {
    ParserClient& a = SignedOn("alice");
    Session& alice = Last();
    a.Request(ReqGotoService, KeywordChat, "");
    a.ClearLog();
    a.Request(ReqChatGuide, 0, "");
    EXPECT_TRUE(a.Saw('P', 1025));
    EXPECT_EQ(a.DataTexts(1013), std::vector<std::string>{"Chat Guide"});
    ASSERT_EQ(a.DataTexts(1012).size(), 1u);
    EXPECT_NE(a.DataTexts(1012)[0].find("\r\n"), std::string::npos);
    a.Request(ReqEnterChat, 0, "");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ChatRooms);

    // From inside a room too: closing the chat guide is not a line said in the room.
    a.Request(ReqSendNumber, 0);
    a.Request(ReqChatGuide, 0, "");
    a.ClearLog();
    a.Request(ReqEnterChat, 0, "");
    EXPECT_EQ(alice.CurrentPage(), Session::Page::ChatRooms);
    EXPECT_TRUE(a.DataTexts(1020).empty());

    a.ClearLog();
    a.Request(ReqMailGuide, 0, "");
    EXPECT_TRUE(a.Saw('P', 1026));
    EXPECT_FALSE(a.Saw('P', 1016)); // the mail page did not ask for "write" this time
    EXPECT_EQ(a.DataTexts(1013), std::vector<std::string>{"Mail Guide"});
    a.ClearLog();
    a.Request(ReqEnterMail, 0, "");
    EXPECT_TRUE(a.Saw('P', 1016));
}

TEST_F(Community, OfflineOutboxIsDeliveredAtSignOnAndUnknownNamesAreRefused) {
    // The outbox file as the client's offline mail writes it, read from the working directory.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    {
        std::ofstream f("outbox.msg", std::ios::binary);
        f << "bob\tNews~~The soap is back\r\nzzzunknown\tLost\r\ncarol\tHello carol\r\n";
    }
    m_sessions.push_back(std::make_unique<Session>(m_host->SharedServices()));
    Session& s = *m_sessions.back();
    ParserClient& c = Parser(s);
    c.BeginSession("alice", "pw1234");
    SENDDATA(ReqQueueOutbox, 0, "outbox.msg");
    c.Receive(s.Start().bytes);
    std::filesystem::current_path(cwd);

    EXPECT_TRUE(c.Saw('S', 1070)); // the sending dialog opened
    EXPECT_TRUE(c.Saw('S', 1071)); // and closed: the outbox is done
    EXPECT_FALSE(c.Saw('P', 1013)); // the writer never opened
    ASSERT_EQ(m_host->AccountStore().Mailbox("bob").size(), 1u);
    EXPECT_EQ(m_host->AccountStore().Mailbox("bob")[0].text, "News~~The soap is back");
    ASSERT_EQ(m_host->AccountStore().Mailbox("carol").size(), 1u);
    EXPECT_EQ(m_host->AccountStore().Mailbox("carol")[0].from, "alice");
    EXPECT_EQ(s.CurrentPage(), Session::Page::Home);
}

TEST_F(Community, QueuedProfileAndQuestionnaireAnswersArriveAtSignOn) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    {
        // More than one piece of 230 bytes.
        std::ofstream f("zlvoqest.ans", std::ios::binary);
        f << std::string(300, 'y') << "END";
    }
    m_sessions.push_back(std::make_unique<Session>(m_host->SharedServices()));
    Session& s = *m_sessions.back();
    ParserClient& c = Parser(s);
    c.BeginSession("alice", "pw1234");
    SENDDATA(ReqSetUploadFile, 0, "zlvoqest.ans");
    SENDDATA(ReqQueueSurveyUpload, 0, "surveyid");
    SENDDATA(ReqQueueAnswer, 0, "Written offline.");
    c.Receive(s.Start().bytes);
    std::filesystem::current_path(cwd);

    EXPECT_TRUE(c.Saw('S', 1009)); // survey being sent
    EXPECT_TRUE(c.Saw('S', 1067)); // and sent
    EXPECT_TRUE(c.Saw('S', 1069)); // the profile text sent
    EXPECT_EQ(m_host->AccountStore().SurveyAnswers("alice"), std::vector<std::string>{std::string(300, 'y') + "END"});
    EXPECT_EQ(m_host->AccountStore().Profile("alice"), "Written offline.");
    EXPECT_EQ(s.CurrentPage(), Session::Page::Home);
}

} // namespace
} // namespace zlvhost
