// The host's quotas: over each one a member's write is refused with a notice naming the limit,
// nothing is stored, the session goes on, and the write is taken again once the limit allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "clocked_host.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

std::string Index() { return "\x1b&4\r"; }

class Quotas : public testing::ClockedHost {
protected:
    // A whole sign-up of a new member from `address`: the output of the last step.
    std::string SignUp(const std::string& name, const std::string& address) {
        Session& s = NewSession();
        s.SetCallerAddress(address);
        s.Start();
        s.Feed(Send(name));
        s.Feed(Send("secret1"));
        return s.Feed(Send("secret1")).bytes;
    }
};

TEST_F(Quotas, AWriteOverALimitIsRefusedWithANoticeAndNothingStored) {
    zlvhost::Quotas q;
    q.mailsPerHour = 3;
    q.mailboxMessages = 4;
    q.mailboxBytes = 400;
    q.forumPostsPerHour = 2;
    q.accountsPerAddressPerHour = 2;
    q.surveyBytes = 100;
    q.profileBytes = 20;
    q.faceBytes = 12;
    OpenHost({"alice", "bob"}, q);
    Store& store = m_host->AccountStore();
    Session& alice = TypedSignOn("alice");
    auto mailbox = [&] { return store.Mailbox("bob").size(); };
    auto posts = [&] { return store.Posts(store.Forums().at(0).id).size(); };
    int signUps = 0;

    const struct Row {
        const char* what;
        std::function<void()> open;               // once, before the writes
        std::function<std::string(int)> write;    // the n-th write: what the host answered
        std::function<std::size_t()> stored;      // what the store holds of it
        int allowed;                              // writes taken before the limit
        const char* notice;
        std::function<void()> relief;             // after it the next write is taken
    } rows[] = {
        {"mail an hour", [&] { alice.Feed(Send("mail")); alice.Feed(Send("write")); alice.Feed(Send("bob")); },
         [&](int n) { m_now += 61; return alice.Feed(Send("note " + std::to_string(n))).bytes; }, mailbox, 3,
         "Mail limit: 3 an hour; send later", [&] { m_now += 3600; }},
        // bob's mailbox holds four now; the message limit is reached with the next one.
        {"mailbox messages", [] {}, [&](int n) { m_now += 61; return alice.Feed(Send("more " + std::to_string(n))).bytes; },
         mailbox, 0, "bob's mailbox is full; try again later",
         [&] { store.DeleteMail("bob", store.Mailbox("bob").back().id); }},
        {"mailbox bytes", [&] { for (const auto& m : store.Mailbox("bob")) store.DeleteMail("bob", m.id); },
         [&](int) { m_now += 3601; return alice.Feed(Send(std::string(150, 'x'))).bytes; }, mailbox, 2,
         "bob's mailbox is full; try again later", [&] { store.DeleteMail("bob", store.Mailbox("bob").back().id); }},
        {"forum posts an hour", [&] { alice.Feed(Index()); alice.Feed(Send("forum")); alice.Feed(Send("1")); },
         [&](int n) { m_now += 61; return alice.Feed(Send("Topic " + std::to_string(n))).bytes; }, posts, 2,
         "Forum limit: 2 posts an hour; post later", [&] { m_now += 3600; }},
        {"new accounts from one address", [] {},
         [&](int) { return SignUp("new" + std::to_string(++signUps), "10.0.0.7"); },
         [&] { return static_cast<std::size_t>(store.MemberNames("new", 0, 100).size()); }, 2,
         "Max 2 new members an hour; call later",
         [&] {
             // Another address signs up while this one waits.
             EXPECT_EQ(SignUp("other1", "10.0.0.8").find("new members an hour"), std::string::npos);
             EXPECT_TRUE(store.HasMember("other1"));
             m_now += 3600;
         }},
        {"survey answers", [&] { alice.Feed(Index()); },
         [&](int n) {
             alice.Feed(Send("mail"));
             alice.Feed(Send("surveyid"));
             for (int piece = 0; piece < (n == 1 ? 3 : 1); ++piece) alice.Feed(Send(std::string(40, 'a')));
             return alice.Feed(Index()).bytes;
         },
         [&] { return store.SurveyAnswers("alice").size(); }, 1, "Survey answers over 100 bytes; shorten them", [] {}},
        {"profile", [&] { alice.Feed(Send("mail")); alice.Feed(Send("answ")); },
         [&](int n) { return alice.Feed(Send(n == 0 ? "Likes films." : "Likes films, old and new ones.")).bytes; },
         [&] { return store.Profile("alice").empty() ? 0u : store.Profile("alice").size(); }, 1,
         "Profile over 20 characters; shorten it", [] {}},
        {"face", [&] { alice.Feed(Index()); }, [&](int n) { return alice.Feed(Send(n == 0 ? "facedit 1,2,3," : "facedit 1,2,3,4,5,6,7,")).bytes; },
         [&] { return store.Face("alice").size(); }, 1, "Picture over 12 characters; not kept", [] {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.open();
        int n = 0;
        for (; n < r.allowed; ++n) EXPECT_EQ(r.write(n).find(r.notice), std::string::npos) << "write " << n;
        const std::size_t before = r.stored();
        const std::string refused = r.write(n++);
        EXPECT_NE(refused.find(r.notice), std::string::npos) << refused;
        EXPECT_EQ(r.stored(), before) << "the refused write was stored";
        EXPECT_TRUE(alice.SignedOn());
        r.relief();
        if (std::string(r.what) == "profile" || std::string(r.what) == "face") continue; // a size: no relief
        const std::size_t relieved = r.stored();
        EXPECT_EQ(r.write(n).find(r.notice), std::string::npos);
        EXPECT_NE(r.stored(), relieved) << "the write after the relief was not stored";
    }
}

} // namespace
} // namespace zlvhost
