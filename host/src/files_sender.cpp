// The download description page, the block-count line and the block sender of the files area.
#include <algorithm>
#include <mutex>

#include "zlvhost/files.h"

namespace zlvhost::files {

namespace {
std::mutex g_faultsMutex;
Faults g_faults;
} // namespace

void SetFaults(const Faults& faults) {
    std::lock_guard lock(g_faultsMutex);
    g_faults = faults;
}

Faults CurrentFaults() {
    std::lock_guard lock(g_faultsMutex);
    return g_faults;
}

void WriteDescriptionPage(vtx::PageWriter& w, const File& file) {
    w.ClearScreen();
    pages::WriteMarker(w, kDownloadMarker);
    w.Byte(vtx::SI);
    // The record: its start page and its one text page in one go (the client asks for no page).
    vtx::PageWriter record;
    pages::WriteRecordStart(record, file.name);
    std::vector<std::string> lines = pages::WrapText(file.name + " " + file.description);
    lines.push_back("");
    lines.push_back("Size: " + std::to_string(file.bytes.size()) + " bytes, " + std::to_string(BlockCount(file.bytes.size())) +
                    " blocks.");
    lines.push_back("Choose Receive to download it.");
    if (lines.size() > static_cast<std::size_t>(pages::kRecordPageLines - 1)) lines.resize(pages::kRecordPageLines - 1);
    pages::WriteRecordPage(record, "Download", lines, 0);
    w.Raw(record.Take());
}

void WriteBlockCountLine(vtx::PageWriter& w, int blocks, std::string_view name) {
    char count[16];
    std::snprintf(count, sizeof count, "%05d ", std::clamp(blocks, 0, 65535));
    std::string line = count;
    line += vtx::CleanText(name.substr(0, 60));
    w.Raw(std::string{vtx::US, '@', 'A', '*', vtx::ESC});
    w.Raw(line);
    // A cursor move ends the line: its US ends the text and the byte after it lets the client's
    // parser read that US at once (a US alone may start a command and waits for more).
    w.MoveTo(24, 1);
}

Sender::Sender(std::string bytes, const Faults& faults)
    : m_bytes(std::move(bytes)), m_faults(faults), m_nBlocks(BlockCount(m_bytes.size())) {}

std::string Sender::BlockBytes(int number, bool spoilChecksum) const {
    std::string b;
    b.reserve(kBlockBytes + 4);
    b += static_cast<char>(kSOH);
    b += static_cast<char>(number & 0xFF);
    b += static_cast<char>((number & 0xFF) ^ 0xFF);
    const std::size_t start = static_cast<std::size_t>(number - 1) * kBlockBytes;
    std::string data = start < m_bytes.size() ? m_bytes.substr(start, kBlockBytes) : std::string();
    data.resize(kBlockBytes, '\0'); // the last block is padded with zeros
    unsigned sum = 0;
    for (unsigned char c : data) sum += c;
    b += data;
    b += static_cast<char>((sum + (spoilChecksum ? 1 : 0)) & 0xFF);
    return b;
}

void Sender::SendCurrent(Output& out) {
    const bool spoil = m_nBlock == m_faults.badChecksumBlock && !m_bChecksumSpoilt;
    if (spoil) m_bChecksumSpoilt = true;
    std::string block = BlockBytes(m_nBlock, spoil);
    if (m_nBlock == m_faults.dropInBlock) {
        out.bytes += block.substr(0, block.size() / 2);
        out.hangUp = true;
        out.over = true;
        m_state = State::Over;
        return;
    }
    out.bytes += block;
}

Sender::Output Sender::Feed(std::string_view clientBytes) {
    Output out;
    // The sender gives up: two CANs, and the transfer is over.
    const auto cancel = [&] {
        out.bytes += std::string(2, static_cast<char>(kCAN));
        m_state = State::Over;
        out.over = true;
    };
    for (char c : clientBytes) {
        if (m_state == State::Over) break;
        const auto b = static_cast<std::uint8_t>(c);
        if (b == kCAN) { // the client stopped the transfer
            m_state = State::Over;
            out.over = true;
            break;
        }
        switch (m_state) {
        case State::WaitStart:
            if (b == kNAK) {
                m_state = State::WaitAck;
                SendCurrent(out);
            }
            break;
        case State::WaitAck:
            if (b == kACK) {
                if (m_nBlock == m_faults.ignoredAckBlock && !m_bAckIgnored) {
                    m_bAckIgnored = true; // as if the ACK were lost on the line: the block again
                    SendCurrent(out);
                    break;
                }
                m_nNaks = 0;
                ++m_nAccepted;
                if (m_faults.cancelAfterBlocks > 0 && m_nAccepted == m_faults.cancelAfterBlocks) {
                    cancel();
                    break;
                }
                if (m_nBlock == m_nBlocks) {
                    m_state = State::WaitEndAck;
                    out.bytes += static_cast<char>(kEOT);
                } else {
                    ++m_nBlock;
                    SendCurrent(out);
                }
            } else if (b == kNAK) {
                if (++m_nNaks >= kMaxNaks) cancel();
                else SendCurrent(out);
            }
            break;
        case State::WaitEndAck:
            if (b == kACK) {
                m_state = State::Over;
                out.over = true;
                out.finished = true;
            } else if (b == kNAK) {
                if (++m_nNaks >= kMaxNaks) cancel();
                else out.bytes += static_cast<char>(kEOT);
            }
            break;
        case State::Over: break;
        }
    }
    return out;
}

} // namespace zlvhost::files
