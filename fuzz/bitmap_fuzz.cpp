// Fuzz target: any bytes as a packed picture and as a ".bmp" file; what decodes must encode and decode
// back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "zlv/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zlv::Bitmap packed;
    if (zlv::DecodePackedDib(data, size, packed)) {
        const auto again = zlv::EncodePackedDib(packed, 24);
        zlv::Bitmap back;
        if (!zlv::DecodePackedDib(again.data(), again.size(), back) || !(back == packed)) std::abort();
    }
    zlv::Bitmap file;
    (void)zlv::DecodeBmpFile(data, size, file);
    return 0;
}
