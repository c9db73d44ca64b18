// The community's store tables (mail, profiles, forums, member names), its shared rooms and pager,
// and the cleaning of member text in the community page writers.
#include <gtest/gtest.h>

#include "zlvhost/community.h"
#include "zlvhost/community_pages.h"
#include "zlvhost/store.h"

namespace zlvhost {
namespace {

class CommunityStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_store.SetIterations(1000);
        ASSERT_TRUE(m_store.Open(":memory:", error)) << error;
        for (const char* name : {"Alice", "bob", "bobby", "b_x", "carol"}) ASSERT_TRUE(m_store.CreateMember(name, "pw"));
    }
    Store m_store;
};

TEST_F(CommunityStore, MailGoesToOneMailboxAndOnlyItsOwnerReadsOrDeletesIt) {
    EXPECT_EQ(m_store.SendMail("bob", "nobody", "lost", 1), 0);
    const auto id = m_store.SendMail("bob", "ALICE", "Hi~~there", 100);
    ASSERT_NE(id, 0);
    m_store.SendMail("carol", "alice", "second", 200);
    const auto box = m_store.Mailbox("alice");
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].text, "second"); // newest first
    EXPECT_EQ(box[1].to, "Alice");
    EXPECT_EQ(m_store.UnreadMail("alice"), 2);

    Store::Mail m;
    EXPECT_FALSE(m_store.ReadMail("bob", id, m)); // the sender's mailbox does not hold it
    EXPECT_FALSE(m_store.MarkMailRead("bob", id));
    EXPECT_FALSE(m_store.DeleteMail("bob", id));
    ASSERT_TRUE(m_store.ReadMail("alice", id, m));
    EXPECT_EQ(m.from, "bob");
    EXPECT_TRUE(m_store.MarkMailRead("alice", id));
    EXPECT_EQ(m_store.UnreadMail("alice"), 1);
    EXPECT_TRUE(m_store.DeleteMail("alice", id));
    EXPECT_EQ(m_store.Mailbox("alice").size(), 1u);
}

TEST_F(CommunityStore, MemberNamesByPrefixTreatThePrefixAsText) {
    struct Case {
        const char* prefix;
        int offset;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"b", 0, {"b_x", "bob", "bobby"}},
        {"BOB", 0, {"bob", "bobby"}},
        {"b", 2, {"bobby"}},
        {"b%", 0, {}}, // no pattern characters
        {"_", 0, {}},
        {"", 0, {"Alice", "b_x", "bob", "bobby", "carol"}},
    };
    for (const auto& c : cases) EXPECT_EQ(m_store.MemberNames(c.prefix, c.offset, 10), c.names) << c.prefix;
    EXPECT_EQ(m_store.ScreenName("alice"), "Alice");
}

TEST_F(CommunityStore, ProfilesAndForumPosts) {
    EXPECT_EQ(m_store.Profile("bob"), "");
    EXPECT_TRUE(m_store.SetProfile("bob", "first"));
    EXPECT_TRUE(m_store.SetProfile("BOB", "second"));
    EXPECT_EQ(m_store.Profile("bob"), "second");

    const auto forums = m_store.Forums();
    ASSERT_EQ(forums.size(), 4u);
    EXPECT_EQ(m_store.AddPost(999, "bob", "s", "t", 1), 0); // no such forum
    ASSERT_NE(m_store.AddPost(forums[2].id, "bob", "Refs", "Bad call", 5), 0);
    m_store.AddPost(forums[2].id, "carol", "Re: Refs", "Agreed", 6);
    const auto posts = m_store.Posts(forums[2].id);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].subject, "Refs"); // oldest first
    EXPECT_EQ(m_store.Forums()[2].posts, 2);
}

TEST(CommunityRooms, SeatsArePerMemberAndFreedOnLeaving) {
    Community c;
    auto alice = c.SignOn("alice");
    auto bob = c.SignOn("bob");
    EXPECT_EQ(c.Join(0, "alice", ""), 0);
    EXPECT_EQ(c.Join(0, "ALICE", ""), 0); // the same member keeps the seat
    EXPECT_EQ(c.Join(0, "bob", ""), 1);
    EXPECT_EQ(c.Join(99, "bob", ""), -1);
    EXPECT_EQ(c.Rooms()[0].members, 2);

    c.SayInRoom(0, "alice", "hello", "BYTES");
    EXPECT_EQ(bob->Take(), "BYTES");
    EXPECT_FALSE(alice->Pending()); // the speaker is not sent its own line
    EXPECT_EQ(c.Seats(0)[0].lastLine, "hello");

    c.SignOff("alice");
    EXPECT_EQ(c.Rooms()[0].members, 1);
    EXPECT_EQ(c.Join(0, "carol", ""), 0);
}

TEST(CommunityRooms, PagerQueuesOneMessagePerSenderForOnlineMembers) {
    Community c;
    auto bob = c.SignOn("bob");
    EXPECT_FALSE(c.Page("alice", "carol", "hi", "N")); // carol is not online
    EXPECT_TRUE(c.Page("alice", "bob", "one", "N"));
    EXPECT_TRUE(c.Page("alice", "bob", "two", "N"));
    EXPECT_TRUE(c.Page("carol", "bob", "three", "N"));
    EXPECT_EQ(bob->Take(), "NNN");
    EXPECT_EQ(c.PagesWaiting("bob"), 2u);
    PagerMessage m;
    ASSERT_TRUE(c.TakePage("bob", m));
    EXPECT_EQ(m.from, "alice");
    EXPECT_EQ(m.text, "two");
    ASSERT_TRUE(c.TakePage("bob", m));
    EXPECT_FALSE(c.TakePage("bob", m));
}

TEST(CommunityPages, MemberTextCannotEndAFieldOrForgeAFace) {
    struct Case {
        const char* stored;
        const char* face;
    };
    const Case faces[] = {
        {"1,2,3,", "1,2,3,"},
        {"", "-1,0,0,0,0,0,0,0,0,0,0,0,0,"},
        {"1,2\x01,3,", "1,2,3,"},
        {"drop table", "-1,0,0,0,0,0,0,0,0,0,0,0,0,"},
        {"1,2,3", "-1,0,0,0,0,0,0,0,0,0,0,0,0,"},
    };
    for (const auto& f : faces) EXPECT_EQ(pages::FaceVector(f.stored), f.face) << f.stored;

    // Control bytes and DEL in a name or a message never reach the page: the only SOH is the one
    // before the face, and no US ends the field early.
    vtx::PageWriter w;
    pages::WriteChatLine(w, 2, "ev\x1f" "e", "hi\x01there\x1f\x7f\x1b" "A", "5,");
    const std::string bytes = w.Take();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x01'), 1);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x1f'), 1); // the cursor move to the panel's row
    EXPECT_EQ(bytes.find('\x7f'), std::string::npos);
    EXPECT_NE(bytes.find("eve\r\n       hithereA\x01" "5,"), std::string::npos);
}

} // namespace
} // namespace zlvhost
