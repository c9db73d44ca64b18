// Call recordings: binary-safe round trip, refusal of damaged and truncated files with the event
// named, masking of secrets, the videotex export and the first difference of two byte streams.
#include <gtest/gtest.h>

#include "callrec.h"

using namespace callrec;

namespace {

// Builds the recording that the tests below share: ten events, with zero bytes, a masked entry, an
// entry with an empty text and packed values among them. The side is left at its default, which
// the videotex test relies on before it switches to Host.
Recording Sample() {
    Recording r;
    r.header.program = "zlvo test";
    r.header.started_unix_ms = 1700000000123;
    std::string all;
    // One byte of each value from 0 to 255, so a codec that stops at a zero byte or alters line
    // ends fails the round trip.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    r.events = {
        {Kind::UserCommand, 10, 0, false, 1017, ""},
        {Kind::Sent, 20, 1, false, 0, "ATDT555\r"},
        {Kind::Received, 30, 1, false, 0, "CONNECT 2400\r\n"},
        {Kind::Phase, 40, 3, false, 3, ""},
        {Kind::Received, 50, 3, false, 0, all},
        {Kind::Sent, 60, 4, true, 0, std::string("\x02****\x03", 6)},
        {Kind::UserRequest, 70, 4, false, (1007 << 16) | 1017, "tlkshow"},
        {Kind::UserRequest, 75, 4, false, 1006 << 16, "", true},
        {Kind::Received, 80, 5, false, 0, "download block"},
        {Kind::Received, 90, 4, false, 0, std::string("\0end", 4)},
    };
    return r;
}

TEST(CallRecording, RoundTripKeepsEveryByteAndField) {
    const Recording r = Sample();
    std::string error;
    const auto back = Decode(Encode(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->header.program, r.header.program);
    EXPECT_EQ(back->header.started_unix_ms, r.header.started_unix_ms);
    // An ASSERT, because the loop below indexes back->events by the size of the other list.
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const Event& a = r.events[i];
        const Event& b = back->events[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.time_us, b.time_us) << i;
        EXPECT_EQ(a.phase, b.phase) << i;
        EXPECT_EQ(a.masked, b.masked) << i;
        EXPECT_EQ(a.hostCaused, b.hostCaused) << i;
        EXPECT_EQ(a.value, b.value) << i;
        EXPECT_EQ(a.bytes, b.bytes) << i;
    }
}

TEST(CallRecording, EveryTruncationIsRefusedNamingTheEvent) {
    const Recording r = Sample();
    const std::string file = Encode(r);
    const std::size_t headerSize = EncodeHeader(r.header).size();
    std::size_t eventStart = headerSize;
    for (std::size_t event = 0; event < r.events.size(); ++event) {
        const std::size_t eventSize = EncodeEvent(r.events[event]).size();
        // The cuts start one byte into the event: a cut exactly at eventStart leaves whole events
        // and nothing cut short.
        for (std::size_t cut = eventStart + 1; cut < eventStart + eventSize; ++cut) {
            std::string error;
            EXPECT_FALSE(Decode(file.substr(0, cut), error)) << cut;
            // Events are numbered from 1 in the messages. The closing space in the searched text
            // keeps "event 1" from matching "event 10".
            EXPECT_NE(error.find("cut short in event " + std::to_string(event + 1) + " "), std::string::npos)
                << cut << ": " << error;
        }
        eventStart += eventSize;
    }
    // Cuts inside the header, the empty file at cut 0 included, need only be refused; their
    // wording is left open.
    for (std::size_t cut = 0; cut < headerSize; ++cut) {
        std::string error;
        EXPECT_FALSE(Decode(file.substr(0, cut), error)) << cut;
    }
}

TEST(CallRecording, DamageIsRefusedNamingTheEvent) {
    const Recording r = Sample();
    const std::string file = Encode(r);
    std::size_t at = EncodeHeader(r.header).size();
    for (std::size_t event = 0; event < r.events.size(); ++event) {
        const std::size_t size = EncodeEvent(r.events[event]).size();
        // A payload or check byte flipped (the kind and length have their own messages).
        std::string damaged = file;
        // The last byte of the event is hit. XOR with 0x40 flips one bit, so the byte differs
        // whatever it held.
        damaged[at + size - 1] = static_cast<char>(damaged[at + size - 1] ^ 0x40);
        std::string error;
        EXPECT_FALSE(Decode(damaged, error));
        EXPECT_NE(error.find("damaged at event " + std::to_string(event + 1) + " "), std::string::npos) << error;
        at += size;
    }
    struct Case {
        const char* name;
        std::size_t offset;
        char value;
        const char* says;
    };
    const std::size_t first = EncodeHeader(r.header).size();
    // Each case overwrites one byte of a good file. The version is the number 9, not the digit;
    // the offsets from first on count from the start of event 1, whose first byte is its kind.
    const Case cases[] = {
        {"magic", 0, 'X', "not a call recording"},
        {"version", 8, 9, "format version 9"},
        {"header program", 24, 'Q', "header is damaged"},
        {"unknown kind", first, 'Z', "event 1 (byte"},
        {"huge length", first + 22, '\x7F', "event 1 (byte"},
    };
    for (const Case& c : cases) {
        std::string damaged = file;
        damaged[c.offset] = c.value;
        std::string error;
        EXPECT_FALSE(Decode(damaged, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(CallRecording, MaskingReplacesEachSecretByStars) {
    struct Case {
        std::string bytes;
        std::vector<std::string> secrets;
        std::string masked;
        bool any;
    };
    // The last two rows but one matter most: the repeated secret is starred both times, and in the
    // third row the empty secret is skipped while "viewer7x", one character longer than the text
    // left, does not match "viewer7".
    const Case cases[] = {
        {"\x02pass7\x03", {"pass7"}, "\x02*****\x03", true},
        {"pass7pass7", {"pass7"}, "**********", true},
        {"zelvo1\rviewer7", {"", "zelvo1", "viewer7x"}, "******\rviewer7", true},
        {"nothing here", {"pass7"}, "nothing here", false},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        EXPECT_EQ(MaskSecrets(bytes, c.secrets), c.any) << c.bytes;
        EXPECT_EQ(bytes, c.masked);
    }
}

TEST(CallRecording, VideotexStreamIsTheSessionPhasesOfTheHost) {
    Recording r = Sample();
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // Of the four received events only those in phases 3 and 4 count, 256 + 4 = 260 bytes; the
    // modem's CONNECT in phase 1 and the block in phase 5 stay out.
    EXPECT_EQ(VideotexStream(r), all + std::string("\0end", 4));
    r.header.side = Side::Host;
    // For a host recording the sent events are taken instead: the phase 4 text, without the dial
    // command of phase 1.
    EXPECT_EQ(VideotexStream(r), std::string("\x02****\x03", 6));
}

TEST(CallRecording, FirstDifference) {
    struct Case {
        std::string expected, actual;
        bool wildcards;
        std::size_t at;
    };
    // npos means no difference so far. Surplus bytes differ at the end of the expected text, 3 for
    // "abcd"; a star matches a different byte only when wildcards are on.
    const Case cases[] = {
        {"abc", "abc", false, std::string::npos},
        {"abc", "ab", false, std::string::npos}, // not all sent yet
        {"abc", "abd", false, 2},
        {"abc", "abcd", false, 3},
        {"a**d", "axyd", true, std::string::npos},
        {"a**d", "axyd", false, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstDifference(c.expected, c.actual, c.wildcards), c.at) << c.expected << " " << c.actual;
    EXPECT_EQ(Printable(std::string("A\r\n\x1b\\", 5)), "A\\r\\n\\x1B\\\\");
}

} // namespace
