// Reading the client's requests: both key encodings, pieces acknowledged with DEL DEL DEL, bad bytes.
#include <gtest/gtest.h>

#include "zlvhost/requests.h"

namespace zlvhost {
namespace {

// Feeds raw bytes to a new RequestReader in each test and checks what Feed returns: finished
// requests, acknowledgement bytes and a count of garbage. Text gathers in the reader until a key
// closes it, so one request may need several Feed calls and one call may carry several pieces. The
// tests that feed one reader twice or more rely on that kept state.
struct KeyCase {
    const char* bytes;
    int key;
};

TEST(RequestReader, EveryKeyInBothEncodings) {
    // The literals are split after \x13 because a hex escape takes in every hex digit that
    // follows, so A to F would become part of the number.
    const KeyCase cases[] = {
        {"\x13" "A", kKeySend},       {"\x1b!4\r", kKeySend},       {"\x13" "B", kKeyBack},   {"\x1b\"4\r", kKeyBack},
        {"\x13" "C", kKeyRepeat},     {"\x1b#4\r", kKeyRepeat},     {"\x13" "D", kKeyGuide},  {"\x1b$4\r", kKeyGuide},
        {"\x13" "E", kKeyCancel},     {"\x1b/4\r", kKeyCancel},     {"\x13" "F", kKeyIndex},  {"\x1b&4\r", kKeyIndex},
        {"\x13" "G", kKeyCorrection}, {"\x1b'4\r", kKeyCorrection}, {"\x13" "H", kKeyNext},   {"\x1b(4\r", kKeyNext},
        {"\x13" "I", kKeyConnectEnd}, {"\x1b)4\r", kKeyConnectEnd},
    };
    for (const auto& c : cases) {
        RequestReader r;
        auto out = r.Feed(c.bytes);
        ASSERT_EQ(out.requests.size(), 1u) << c.key;
        EXPECT_EQ(out.requests[0].key, c.key);
        EXPECT_TRUE(out.requests[0].text.empty());
    }
}

TEST(RequestReader, TextThenKeySplitAtEveryPosition) {
    const std::string bytes = "zlv_lst2\x1b!4\r";
    // Both ends are included, so either half may be empty; a cut at 9 leaves the escape byte alone
    // at the end of the first feed.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        RequestReader r;
        auto a = r.Feed(std::string_view(bytes).substr(0, cut));
        auto b = r.Feed(std::string_view(bytes).substr(cut));
        a.requests.insert(a.requests.end(), b.requests.begin(), b.requests.end());
        ASSERT_EQ(a.requests.size(), 1u) << cut;
        EXPECT_EQ(a.requests[0].text, "zlv_lst2");
        EXPECT_EQ(a.requests[0].key, kKeySend);
    }
}

TEST(RequestReader, PiecesAreAcknowledgedAndJoined) {
    RequestReader r;
    const std::string p1(230, 'a'), p2(230, 'b'), p3(40, 'c');
    auto one = r.Feed(p1 + "\x1b'4\r");
    EXPECT_EQ(one.acknowledgements, "\x7f\x7f\x7f");
    EXPECT_TRUE(one.requests.empty());
    // Two pieces in one feed give two acknowledgements of three bytes, and the closing Send then
    // yields 230 + 230 + 40 = 500 characters.
    auto two = r.Feed(p2 + "\x1b'4\r" + p3 + "\x1b'4\r");
    EXPECT_EQ(two.acknowledgements, std::string(6, '\x7f'));
    auto end = r.Feed("\x1b!4\r");
    ASSERT_EQ(end.requests.size(), 1u);
    EXPECT_EQ(end.requests[0].text, p1 + p2 + p3);
    EXPECT_EQ(end.requests[0].key, kKeySend);
}

TEST(RequestReader, BareCorrectionIsARequest) {
    RequestReader r;
    auto out = r.Feed("\x13G");
    EXPECT_TRUE(out.acknowledgements.empty());
    ASSERT_EQ(out.requests.size(), 1u);
    EXPECT_EQ(out.requests[0].key, kKeyCorrection);
}

TEST(RequestReader, GarbageIsCountedAndDropped) {
    RequestReader r;
    // The x that breaks the last escape sequence is dropped with it, while ab and cd on either
    // side are joined.
    auto out = r.Feed(std::string("\x01\x02\xff\x1bZ\x13Zab\x1b!x") + "cd\x13" "A");
    EXPECT_GT(out.garbage, 0u);
    ASSERT_EQ(out.requests.size(), 1u);
    EXPECT_EQ(out.requests[0].text, "abcd");
}

TEST(RequestReader, OverlongTextIsCutAndFlagged) {
    RequestReader r;
    auto out = r.Feed(std::string(RequestReader::kMaxText + 100, 'x') + "\x13" "A");
    ASSERT_EQ(out.requests.size(), 1u);
    EXPECT_TRUE(out.requests[0].overflow);
    EXPECT_EQ(out.requests[0].text.size(), RequestReader::kMaxText);
    // The same reader goes on, so this shows that the overflow flag ends with its request.
    auto next = r.Feed("ok\x13" "A");
    ASSERT_EQ(next.requests.size(), 1u);
    EXPECT_FALSE(next.requests[0].overflow);
}

} // namespace
} // namespace zlvhost
