// Fuzz target: any bytes as the host's side of a transfer through the download receiver (0xFF
// stands for an idle timeout), and the bytes it wrote as an archive unpacked into a scratch folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "listings/download_receiver.h"
#include "listings/download_unzip.h"

namespace dl = zlvo::download;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dl::Actions out;
    dl::ReceiverState s = dl::Start(size ? data[0] : 0, 9600, out);
    std::string written;
    // Raw archives too: input starting with "PK" goes to the unpacker as it is.
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') written.assign(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 1; i < size && !dl::IsOver(s); ++i) {
        out.clear();
        if (data[i] == 0xFF) dl::OnTimeout(s, out);
        else dl::OnByte(s, data[i], out);
        for (std::size_t k = 0; k < out.size(); ++k) {
            if (out[k].kind == dl::Action::Kind::WriteBlock) {
                written.append(reinterpret_cast<const char*>(s.block.data()), s.block.size());
                dl::OnBlockWritten(s, written.size() < 64 * 1024, out);
            }
        }
    }
    if (written.empty()) return 0;
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zlvo-dl-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "out");
    const std::string archive = (dir / "in.zip").string();
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << written;
    dl::UnzipLimits limits;
    limits.maxEntries = 16;
    limits.maxTotalBytes = 1 << 20;
    (void)dl::Unzip(archive, (dir / "out").string(), {}, limits);
    std::error_code ec;
    std::filesystem::remove_all(dir / "out", ec);
    return 0;
}
