// Fuzz target: any bytes as a picture file through the player's header reading and pixel decoding,
// and as a file whose clip title is looked for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/dib_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zlvo::media::DibInfo info;
    if (zlvo::media::ReadDibHeader(data, size, info)) {
        (void)zlvo::media::DibPalette(info);
        zlv::Bitmap bitmap;
        // The player keeps at most 420 x 340 pixels.
        (void)zlvo::media::DecodeDibPixels(data, size, info, bitmap, 420, 340);
    }
    (void)zlvo::media::ClipTitle(data, size);
    const std::string path(reinterpret_cast<const char*>(data), size);
    (void)zlvo::media::CompanionPath(path, "wav");
    return 0;
}
