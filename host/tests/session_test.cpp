// The service session at byte level: what the parser's reader would not show (uploads, no-match,
// pieces, attempts, cleaning of what members send).
#include <gtest/gtest.h>

#include "sample_week_session.h"
#include "zlvhost/session.h"

namespace zlvhost {
namespace {

using SessionBytes = testing::SampleWeekSession;

TEST_F(SessionBytes, NewMembersPasswordHasAtLeastSixCharacters) {
    Session s(m_svc);
    s.Start();
    s.Feed("newbie\x1b!4\r");
    ASSERT_EQ(s.CurrentPage(), Session::Page::NewPassword);
    EXPECT_NE(s.Feed("abc12\x1b!4\r").bytes.find("Use 6 to 8 letters or digits"), std::string::npos);
    EXPECT_EQ(s.CurrentPage(), Session::Page::NewPassword);
    s.Feed("abc123\x1b!4\r");
    EXPECT_EQ(s.CurrentPage(), Session::Page::ConfirmPassword);
    s.Feed("abc123\x1b!4\r");
    EXPECT_TRUE(s.SignedOn());
}

TEST_F(SessionBytes, FaceTextIsStoredCleanAndAnsweredWithItsMarker) {
    auto s = SignedOn();
    auto out = s->Feed("facedit 12 4 7\x1b!4\r");
    EXPECT_EQ(out.bytes.rfind("\x0ew\x0e_", 0), 0u);
    EXPECT_EQ(m_store.Face("tester"), "12 4 7");
    EXPECT_EQ(s->CurrentPage(), Session::Page::Home);
}

TEST_F(SessionBytes, SearchWithoutHitsSendsTheNoMatchMessage) {
    auto s = SignedOn();
    s->Feed("zlv_lst0\x1b!4\r");
    auto out = s->Feed("nosuchshow\x1b(4\r\x1b(4\r\x1b(4\r\x1b(4\r\x1b(4\r\x1b!4\r");
    EXPECT_NE(out.bytes.find("@A\x18N"), std::string::npos);
    EXPECT_EQ(s->CurrentPage(), Session::Page::ListingsForm);
}

TEST_F(SessionBytes, CalendarSlotsNarrowTheSearch) {
    struct Row {
        const char* category; // the calendar search's third field: category and slot identifier
        const char* inside;
        const char* outside;
    };
    const Row rows[] = {
        {"ZLVT29", " 12:00 PM~", " 12:30 PM~"}, // the half hour from noon
        {"ZLVT3", " 6:00 PM~", " 8:00 AM~"},    // the evening period
        {"Movie ZLVT3", " 9:00 PM~K 2 ", " 9:00 PM~K CNN "},
    };
    for (const auto& r : rows) {
        Session s(m_svc);
        s.Start();
        s.Feed("tester\x1b!4\rpw1234\x1b!4\rzlv_lst0\x1b!4\r");
        const auto hits = s.Feed(std::string("\x1b(4\r\x1b(4\r") + r.category + "\x1b(4\r24\x1b(4\r\x1b(4\r\x1b!4\r").bytes;
        EXPECT_NE(hits.find(r.inside), std::string::npos) << r.category;
        EXPECT_EQ(hits.find(r.outside), std::string::npos) << r.category;
    }
}

TEST_F(SessionBytes, FormFieldsMoveThePromptAndWrapToTheFirst) {
    auto s = SignedOn();
    // Opened by its keyword, the form's cursor is not the filler's prompt (a submission already on
    // its way would answer it); Repeat redraws the form ending in the prompt of the first field.
    auto page = s->Feed("zlv_lst0\x1b!4\r").bytes;
    EXPECT_EQ(page.substr(page.size() - 6), "\x1fHN\x1bS\x11");
    page = s->Feed("\x1b#4\r").bytes;
    EXPECT_EQ(page.substr(page.size() - 6), "\x1bS\x1fHN\x11");
    const char rows[] = {'I', 'J', 'K', 'L', 'H'};
    for (char r : rows) EXPECT_EQ(s->Feed("\x1b(4\r").bytes, std::string("\x1bS\x1f") + r + "N\x11");
}

TEST_F(SessionBytes, LongTextInPiecesIsJoinedBeforeItIsRead) {
    auto s = SignedOn();
    auto a = s->Feed("ho\x1b'4\r");
    EXPECT_EQ(a.bytes, "\x7f\x7f\x7f");
    auto b = s->Feed("ro1\x1b'4\r");
    EXPECT_EQ(b.bytes, "\x7f\x7f\x7f");
    auto c = s->Feed("\x1b!4\r");
    EXPECT_NE(c.bytes.find("\x0e?\x0e?"), std::string::npos);
    EXPECT_EQ(s->CurrentPage(), Session::Page::Horoscope);
}

TEST_F(SessionBytes, TooManyWrongPasswordsDropTheCall) {
    Session s(m_svc);
    s.Start();
    s.Feed("tester\x13" "A");
    EXPECT_FALSE(s.Feed("bad1\x13" "A").hangUp);
    EXPECT_FALSE(s.Feed("bad2\x13" "A").hangUp);
    const auto last = s.Feed("bad3\x13" "A");
    EXPECT_TRUE(last.hangUp);
    // Before the line drops the client is told why, in commands it shows in its message bar.
    EXPECT_NE(last.bytes.find("\x1f@A\x18\x07Too many wrong passwords for tester. 05\n"), std::string::npos);
    EXPECT_NE(last.bytes.find("\x07Please check your password and call again. 05\n"), std::string::npos);
    EXPECT_EQ(s.CurrentPage(), Session::Page::Ended);
    EXPECT_TRUE(s.Feed("pw1234\x13" "A").bytes.empty());
}

TEST_F(SessionBytes, RequestsInTheWrongStateAreAnswered) {
    struct Row {
        const char* name;
        const char* bytes;
    };
    // Before sign-on every key leads back to the identification page; afterwards keys without a
    // meaning on the page get a message that releases the client.
    Session pre(m_svc);
    pre.Start();
    for (const char* keys : {"\x1b(4\r", "\x1b$4\r", "\x1b\"4\r", "\x13" "E"})
        EXPECT_NE(pre.Feed(keys).bytes.find("\x0e?\x0e'"), std::string::npos);
    auto s = SignedOn();
    const Row rows[] = {{"NextOnIndex", "\x1b(4\r"}, {"GuideOnIndex", "\x1b$4\r"}, {"EmptySend", "\x1b!4\r"},
                        {"BadNumber", "99\x1b!4\r"}};
    for (const auto& r : rows) {
        auto out = s->Feed(r.bytes);
        EXPECT_NE(out.bytes.find("\x1f@A\x18\x07"), std::string::npos) << r.name;
        EXPECT_NE(out.bytes.find(" 05\n"), std::string::npos) << r.name;
        EXPECT_FALSE(out.hangUp) << r.name;
    }
}

TEST_F(SessionBytes, WhatAMemberTypesIsNeverEchoedRaw) {
    auto s = SignedOn();
    // Control bytes do not reach the text; what is echoed inside a message is cleaned again.
    auto out = s->Feed("x\x0e_\x0e_\x1f@A\x18\x07~|y\x1b!4\r");
    const auto msg = out.bytes.find("Unknown keyword: ");
    ASSERT_NE(msg, std::string::npos);
    const std::string echoed = out.bytes.substr(msg, out.bytes.find('\n', msg) - msg);
    for (char c : echoed) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != '~') << int(c);
    // The keyword list that follows quotes the text cleaned: none of the member's markers.
    EXPECT_EQ(out.bytes.find("\x0e_\x0e_"), std::string::npos);
    EXPECT_EQ(out.bytes.find("~|"), std::string::npos);
}

TEST_F(SessionBytes, LogoffReleasesTheScreenName) {
    auto s = SignedOn();
    EXPECT_TRUE(m_online.Contains("TESTER"));
    auto out = s->Feed("\x13I");
    EXPECT_TRUE(out.hangUp);
    EXPECT_NE(out.bytes.find("Goodbye, tester."), std::string::npos);
    EXPECT_FALSE(m_online.Contains("tester"));
}


// Help > Guide: the client goes to the index ("*" INDEX) and sends "helpnot"; the guide is the one
// of the area the member was in. A keyword the service does not know is answered by the keywords.
TEST_F(SessionBytes, HelpAnswersWithTheGuideOfTheAreaAndUnknownWordsWithTheKeywords) {
    struct Row {
        const char* name;
        const char* before; // what the member opened first
        const char* asked;  // then sent at the index
        const char* title;  // the guide page's title
    };
    const Row rows[] = {
        {"listings", "zlv_lst0\x1b!4\r", "helpnot", "Listings Guide"},
        {"horoscopes", "horo1\x1b!4\r", "helpnot", "Horoscopes Guide"},
        {"the index", "", "helpnot", "Zelvo Online Guide"},
        {"unknown keyword", "", "nosuchword", "Keywords"},
    };
    for (const Row& r : rows) {
        auto s = SignedOn();
        s->Feed(r.before);
        s->Feed("*\x1b&4\r");
        const std::string page = s->Feed(std::string(r.asked) + "\x1b!4\r").bytes;
        EXPECT_NE(page.find(std::string("\x1f\x43\x41") + r.title), std::string::npos) << r.name;
        if (std::string(r.title) == "Keywords" || std::string(r.title) == "Zelvo Online Guide") {
            for (const char* word : {"zlv_lst: ", "horo1: ", "chat: ", "help: "})
                EXPECT_NE(page.find(word), std::string::npos) << r.name << ": " << word;
        }
    }
}
} // namespace
} // namespace zlvhost
