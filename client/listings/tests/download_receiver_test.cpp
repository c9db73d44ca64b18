// The download receiver as a table: host bytes in chunks, timeouts and cancels in; the bytes sent,
// the blocks written and the way the transfer ended out.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "listings/download_receiver.h"

using namespace zlvo::download;

namespace {

// One block as the host sends it, filled with `fill` (so the written file shows which blocks landed).
std::string Block(int number, char fill, bool badComplement = false, bool badChecksum = false) {
    // The layout is kSOH, number, complement, kBlockBytes of data, checksum. The number keeps only
    // its low 8 bits, so block 256 goes out as 0 and 257 as 1.
    std::string b;
    b += static_cast<char>(kSOH);
    b += static_cast<char>(number & 0xFF);
    // XOR with 0xFF gives the complement, so block 1 carries 0xFE; the bad one differs in the
    // lowest bit and carries 0xFF.
    b += static_cast<char>((number & 0xFF) ^ (badComplement ? 0xFE : 0xFF));
    b += std::string(kBlockBytes, fill);
    // The checksum is the low byte of the sum of the data. As the data is one repeated byte, a
    // product gives the sum; the cast to unsigned char keeps a fill above 0x7F from counting as
    // negative.
    b += static_cast<char>((static_cast<unsigned char>(fill) * kBlockBytes + (badChecksum ? 1 : 0)) & 0xFF);
    return b;
}
std::string Byte(std::uint8_t b) { return std::string(1, static_cast<char>(b)); }

struct Tick {};
struct Cancel {};
struct FailNextWrite {};
using Event = std::variant<std::string, Tick, Cancel, FailNextWrite>; // a string is one chunk of host bytes

struct Outcome {
    std::string log;     // what was sent and shown, in order
    std::string written; // one fill character per block written
    bool over = false;
};

// Plays the client around the receiver: passes in the events, carries out the returned actions and
// notes them in the log. N, A and C stand for NAK, ACK and CAN, and a space closes each Send, so
// CC is one send of two bytes and C C C is three sends.
Outcome Exchange(int total, const std::vector<Event>& events) {
    Outcome o;
    Actions out;
    bool failWrite = false;
    ReceiverState s;
    auto apply = [&](auto&& step) -> bool { // false: discard the rest of the chunk
        out.clear();
        step();
        bool discard = false;
        // Counted by index with the size read anew, because WriteBlock appends the actions that
        // follow the write; the action is copied since that insert can move the elements.
        for (std::size_t i = 0; i < out.size(); ++i) {
            const Action a = out[i];
            switch (a.kind) {
            case Action::Kind::Send:
                for (char c : a.bytes) {
                    const auto b = static_cast<std::uint8_t>(c);
                    o.log += b == kNAK ? "N" : b == kACK ? "A" : b == kCAN ? "C" : "?";
                }
                o.log += ' ';
                break;
            case Action::Kind::WriteBlock: {
                // Noted before the result is known, so a refused block still shows up in written.
                // The ACK comes from OnBlockWritten, after the write.
                o.written += static_cast<char>(s.block[0]);
                Actions more;
                OnBlockWritten(s, !failWrite, more);
                // Fails one write only; later blocks are accepted again.
                failWrite = false;
                out.insert(out.end(), more.begin(), more.end());
                break;
            }
            case Action::Kind::Progress: o.log += std::to_string(a.percent) + "% "; break;
            case Action::Kind::RestartTimer: break;
            case Action::Kind::DiscardRest:
                // Only the flag is set here: the remaining actions still run, and the chunk loop
                // stops afterwards.
                discard = true;
                o.log += "| ";
                break;
            case Action::Kind::End: o.log += std::string("end:") + EndReasonText(a.reason); break;
            }
        }
        return !discard;
    };
    apply([&] { s = Start(total, 9600, out); });
    for (const Event& e : events) {
        if (const auto* chunk = std::get_if<std::string>(&e)) {
            for (char c : *chunk)
                if (!apply([&] { OnByte(s, static_cast<std::uint8_t>(c), out); })) break;
        } else if (std::holds_alternative<Tick>(e)) {
            apply([&] { OnTimeout(s, out); });
        } else if (std::holds_alternative<Cancel>(e)) {
            apply([&] { OnUserCancel(s, out); });
        } else {
            failWrite = true;
        }
    }
    o.over = IsOver(s);
    if (!o.log.empty() && o.log.back() == ' ') o.log.pop_back();
    return o;
}

} // namespace

TEST(DownloadReceiver, Exchanges) {
    const std::string eot = Byte(kEOT), can = Byte(kCAN);
    // In the first row Start sends N, block 1 of 2 gives 50% and A, block 2 gives 100% and A, and
    // EOT is ACKed before the end. In the bad-block rows the second N is the NAK, and the good y
    // block behind it is never read, so only a from the next chunk is written. With ten ticks the
    // log holds Start's N, nine NAKs and then CC.
    const struct {
        const char* name;
        int total;
        std::vector<Event> events;
        const char* log;
        std::string written;
    } cases[] = {
        {"two blocks and the end", 2, {Block(1, 'a'), Block(2, 'b'), eot}, "N 50% A 100% A A end:finished", "ab"},
        {"EOT and CAN before the first block are ignored", 1, {eot + can, Block(1, 'a'), eot},
         "N 100% A A end:finished", "a"},
        {"a block repeated after a lost ACK is ACKed again, not written twice", 2,
         {Block(1, 'a'), Block(1, 'a'), Block(2, 'b'), eot}, "N 50% A A 100% A A end:finished", "ab"},
        {"a bad complement is NAKed and the rest of the chunk dropped", 1,
         {Block(1, 'x', true) + Block(1, 'y'), Block(1, 'a'), eot}, "N N | 100% A A end:finished", "a"},
        {"a bad checksum is NAKed and the rest of the chunk dropped", 1,
         {Block(1, 'x', false, true) + Block(1, 'y'), Block(1, 'a'), eot}, "N N | 100% A A end:finished", "a"},
        {"a chunk holding the end of one block and the start of the next", 2,
         {Block(1, 'a').substr(0, 600), Block(1, 'a').substr(600) + Block(2, 'b').substr(0, 3), Block(2, 'b').substr(3), eot},
         "N 50% A 100% A A end:finished", "ab"},
        {"a block out of sequence aborts with CAN CAN", 3, {Block(1, 'a'), Block(3, 'c')},
         "N 33% A CC end:a block arrived out of sequence", "a"},
        {"a first block other than 1 aborts", 1, {Block(2, 'a')}, "N CC end:a block arrived out of sequence", ""},
        {"CAN from the host after a block ends without a reply", 2, {Block(1, 'a'), can},
         "N 50% A end:the service cancelled the transfer", "a"},
        {"a total of 0 counts as 1", 0, {Block(1, 'a'), eot}, "N 100% A A end:finished", "a"},
        {"more blocks than announced stop counting at the total", 1, {Block(1, 'a'), Block(2, 'b'), eot},
         "N 100% A 100% A A end:finished", "ab"},
        {"the user's Cancel sends three single CANs", 2, {Block(1, 'a'), Cancel{}}, "N 50% A C C C end:cancelled", "a"},
        {"a block the file refuses aborts", 2, {FailNextWrite{}, Block(1, 'a')}, "N CC end:the file could not be written", "a"},
        {"nine timeouts are NAKed and the tenth aborts", 1,
         {Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}},
         "N N N N N N N N N N CC end:the service stopped sending", ""},
        {"a block between timeouts starts the count again", 2,
         {Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Tick{}, Block(1, 'a'), Tick{}, Block(2, 'b'), eot},
         "N N N N N N N N N N 50% A N 100% A A end:finished", "ab"},
        {"a timeout in the middle of a block asks for the block from its start", 1,
         {Block(1, 'x').substr(0, 500), Tick{}, Block(1, 'a'), eot}, "N N 100% A A end:finished", "a"},
        {"nothing after the end", 1, {Block(1, 'a'), eot, Block(2, 'b'), Tick{}, Cancel{}}, "N 100% A A end:finished", "a"},
    };
    for (const auto& c : cases) {
        const Outcome o = Exchange(c.total, c.events);
        EXPECT_EQ(o.log, c.log) << c.name;
        EXPECT_EQ(o.written, c.written) << c.name;
    }
}

TEST(DownloadReceiver, BlockNumbersWrapAfter255AndTheEndStillCounts) {
    // 255 blocks, then block 0 (the 256th) and 1 (the 257th); EOT right after block 255 is an end too.
    std::string file;
    // The fill letters repeat after 26 blocks, so neighbouring blocks differ and a lost, doubled
    // or swapped one shows in written.
    for (int i = 0; i < 257; ++i) file += static_cast<char>('A' + i % 26);
    std::vector<Event> events;
    for (int i = 1; i <= 257; ++i) events.push_back(Block(i, file[static_cast<std::size_t>(i - 1)]));
    events.push_back(Byte(kEOT));
    Outcome o = Exchange(257, events);
    EXPECT_EQ(o.written, file);
    EXPECT_NE(o.log.find("end:finished"), std::string::npos) << o.log;

    // Keeps blocks 1 to 255 and drops the last two and the old EOT. The next number is now 0 in a
    // byte, which must not be mistaken for the state before the first block, where EOT is ignored.
    events.resize(255);
    events.push_back(Byte(kEOT));
    o = Exchange(255, events);
    EXPECT_EQ(o.written, file.substr(0, 255));
    EXPECT_NE(o.log.find("end:finished"), std::string::npos);
}

TEST(DownloadReceiver, Estimate) {
    // The formula's result is cut to whole minutes, and 0 reads as < 1 min. For code 7, 170 * 2000
    // / 9600 + 0.5 = 35.9 gives 35; with 10 of 10 received only the 0.5 is left.
    const struct {
        const char* baudRate;
        int total, received;
        const char* text;
    } cases[] = {
        {"0", 100, 0, "7 mins"},    // 170 * 100 / 2400 + 0.5 = 7.6
        {"2", 30, 0, "< 1 min"},    // 170 * 30 / 14400 + 0.5 = 0.85
        {"1", 100, 40, "1 mins"},   // 170 * 60 / 9600 + 0.5 = 1.56
        {"7", 2000, 0, "35 mins"},  // anything else is 9600
        {"", 10, 10, "< 1 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstimateText(EstimateMinutes(c.total, c.received, SpeedValue(c.baudRate))), c.text) << c.baudRate;
    EXPECT_EQ(SpeedValue("2"), 14400);
    // 200 / 3 is cut down to 66, not rounded to 67; a total of 0 gives 100 instead of a division
    // by zero.
    EXPECT_EQ(Percent(2, 3), 66);
    EXPECT_EQ(Percent(1, 0), 100);
}
