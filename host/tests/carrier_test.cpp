// Carrier login dialogue: prompts, typed-ahead answers, refusal of a wrong account.
#include <gtest/gtest.h>

#include "zlvhost/carrier.h"

namespace zlvhost {
namespace {

// Each test gets a fresh login whose account check is a callback accepting one network, account
// and password triple, then feeds it typed text and compares what goes to the client and the
// connected or refused flags. A login keeps its place in the dialogue between Feed calls, so the
// order of the feeds matters.
CarrierLogin Login() {
    return CarrierLogin("zelvonet", "ZELVO", [](const std::string& n, const std::string& a, const std::string& p) {
        return n == "zelvonet" && a == "5550001" && p == "zelvo1";
    });
}

TEST(CarrierLogin, PromptsInTurnAndConnects) {
    auto c = Login();
    EXPECT_TRUE(c.Feed("junk").toClient.empty()); // nothing before the first carriage return
    EXPECT_EQ(c.Feed("\r").toClient, "\r\nZELVONET NETWORK\r\nTERMINAL TYPE: ");
    EXPECT_EQ(c.Feed("VTX40\r").toClient, "VTX40\r\nACCOUNT: ");
    EXPECT_EQ(c.Feed("5550001\r").toClient, "5550001\r\nPASSWORD: ");
    EXPECT_EQ(c.Feed("zelvo1\r").toClient, "\r\nHOST NAME: "); // the password is not echoed
    auto last = c.Feed("zelvo\r");
    EXPECT_EQ(last.toClient, "zelvo\r\nZELVO CONNECTED\r\n");
    EXPECT_TRUE(last.connected);
    EXPECT_TRUE(c.Finished());
}

TEST(CarrierLogin, AnswersTypedAheadOfThePromptsAreKept) {
    auto c = Login();
    auto out = c.Feed("\rVTX40\r5550001\rzelvo1\rZELVO\r");
    EXPECT_TRUE(out.connected);
    // The tails the shipped script waits for appear in order.
    std::size_t pos = 0;
    // The search goes on from the last match, so a tail that appears before its predecessor is not
    // found and the test stops there.
    for (const char* tail : {"TYPE:", "OUNT:", "WORD:", "NAME:", "ECTED"}) {
        pos = out.toClient.find(tail, pos);
        ASSERT_NE(pos, std::string::npos) << tail;
    }
}

TEST(CarrierLogin, WrongAccountIsRefused) {
    struct Row {
        const char* account;
        const char* password;
    };
    // One row spoils the password and the other the account, so neither alone gets a caller in.
    // The host prompt must not appear either.
    for (const Row r : {Row{"5550001", "wrong"}, Row{"9999999", "zelvo1"}}) {
        auto c = Login();
        auto out = c.Feed(std::string("\rVTX40\r") + r.account + "\r" + r.password + "\r");
        EXPECT_TRUE(out.refused);
        EXPECT_NE(out.toClient.find("INVALID ACCOUNT"), std::string::npos);
        EXPECT_EQ(out.toClient.find("HOST NAME"), std::string::npos);
        EXPECT_TRUE(c.Finished());
    }
}

TEST(CarrierLogin, UnknownHostIsAskedAgainThenDropped) {
    auto c = Login();
    c.Feed("\rVTX40\r5550001\rzelvo1\r");
    EXPECT_NE(c.Feed("OTHER\r").toClient.find("HOST UNKNOWN"), std::string::npos);
    c.Feed("OTHER\r");
    // Two wrong host names are answered with another chance; the third ends the login.
    EXPECT_TRUE(c.Feed("OTHER\r").refused);
}

} // namespace
} // namespace zlvhost
