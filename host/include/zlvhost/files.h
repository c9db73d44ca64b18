// The files area of the demo service: the files it offers (pictures in several bitmap forms with
// their sound bites, a viewer record, zip archives of a picture with its sound), the download
// description page, the block sender of the download protocol, and the faults tests can inject.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zlvhost/page_writer.h"

namespace zlvhost {

namespace files {

// Protocol bytes and the block size of the download protocol.
enum : std::uint8_t { kSOH = 1, kEOT = 4, kACK = 6, kNAK = 21, kCAN = 24 };
inline constexpr int kBlockBytes = 1018;
inline constexpr int kMaxNaks = 10;

// The page marker of a download description.
inline constexpr pages::Marker kDownloadMarker{'!', '!'};

struct File {
    std::string name;        // the offered name ("sunset.zip")
    std::string title;       // the hit-list line
    std::string description; // what the description page says after the name
    std::string bytes;
};

// The files offered, made once by code (no stored binaries): deterministic for every run.
const std::vector<File>& Offered();
// The files the departments offer from their own lists (the TV crosswords), not in Offered().
const std::vector<File>& DepartmentFiles();
// The Shopping catalogue's pictures, one per item, in the catalogue's order.
const std::vector<File>& ShopPictures();
// A file of Offered(), DepartmentFiles() or ShopPictures() by its name; null when there is none.
const File* FindFile(std::string_view name);
// The pictures and sounds on their own, by name, as the archives hold them.
const std::vector<File>& Parts();

// Picture writers (bottom-up rows): 8-bit and 24-bit with an information header, 4-bit with a
// core header, 8-bit run-length encoded. `pixel(x, y)` gives a palette index (paletted forms) or
// 0xRRGGBB (24-bit).
std::string Bmp8(int width, int height, const std::vector<std::uint32_t>& palette, std::uint8_t (*pixel)(int, int));
std::string Bmp24(int width, int height, std::uint32_t (*pixel)(int, int));
std::string BmpCore4(int width, int height, const std::vector<std::uint32_t>& palette, std::uint8_t (*pixel)(int, int));
std::string BmpRle8(int width, int height, const std::vector<std::uint32_t>& palette, std::uint8_t (*pixel)(int, int));
// An 8-bit mono PCM ".wav" of the given tones (Hz, each `tone_ms` long) at 11025 samples a second.
std::string Wav(const std::vector<int>& tones_hz, int tone_ms);
// A zip archive of the named files (stored in this order).
std::string Zip(const std::vector<const File*>& members);

// Writes every offered file and part into `dir`; false with `error` set on failure.
bool WriteFiles(const std::string& dir, std::string& error);

// The description page: the download marker, then a one-page record whose text starts with the
// file's name and a blank.
void WriteDescriptionPage(vtx::PageWriter& w, const File& file);
// The block-count line the client reads before the transfer: the number of blocks, a blank, the name.
void WriteBlockCountLine(vtx::PageWriter& w, int blocks, std::string_view name);
inline int BlockCount(std::size_t bytes) { return bytes == 0 ? 1 : static_cast<int>((bytes + kBlockBytes - 1) / kBlockBytes); }

// Faults the host can be told to inject (tests). Block numbers count from 1; 0 is off.
struct Faults {
    int badChecksumBlock = 0; // that block's first sending carries a wrong checksum
    int ignoredAckBlock = 0;  // that block's first ACK is not heard: the block goes again
    int cancelAfterBlocks = 0; // CAN once this many blocks were accepted
    int dropInBlock = 0;      // the line drops halfway through that block
    bool operator==(const Faults&) const = default;
};
// Process-wide, read when a transfer starts.
void SetFaults(const Faults& faults);
Faults CurrentFaults();

// The sender of one transfer: waits for the first NAK, sends blocks of 1018 bytes (the last padded
// with zeros), each again on NAK, stops on CAN or after ten NAKs in a row, ends with EOT.
class Sender final {
public:
    Sender(std::string bytes, const Faults& faults);

    struct Output {
        std::string bytes;
        bool over = false;     // the transfer ended (sent, cancelled or given up)
        bool finished = false; // ... because the client accepted the end
        bool hangUp = false;   // the line drops after these bytes (injected fault)
    };
    Output Feed(std::string_view clientBytes);
    int BlocksAccepted() const { return m_nAccepted; }

private:
    std::string BlockBytes(int number, bool spoilChecksum) const;
    void SendCurrent(Output& out);

    enum class State { WaitStart, WaitAck, WaitEndAck, Over };
    std::string m_bytes;
    Faults m_faults;
    State m_state = State::WaitStart;
    int m_nBlock = 1; // the block being sent, from 1
    int m_nBlocks;
    int m_nAccepted = 0;
    int m_nNaks = 0;
    bool m_bChecksumSpoilt = false;
    bool m_bAckIgnored = false;
};

} // namespace files

} // namespace zlvhost
