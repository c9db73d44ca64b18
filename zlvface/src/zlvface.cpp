// The face library: vector parsing, ready-made and composed faces, transparent drawing, resources.
#include "zlvface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "face.h"

namespace zlvface {

std::int16_t pnVector[kVectorElements] = {};
zlv::Bitmap bmCurrentFace;

namespace {

constexpr std::uint32_t kWhite = zlv::Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = zlv::Rgb(0, 0, 0);

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads one token as a number: optional blanks, sign and digits, clamped to 16 bits. A token that is
// only blanks is no number (so a carriage return after the last comma does not count); any other
// token counts, its value being that of its leading digits (0 when there are none).
bool TokenNumber(const char* token, std::int16_t& value) {
    while (IsBlank(*token)) {
        ++token;
    }
    if (*token == '\0') {
        return false;
    }
    const long n = std::strtol(token, nullptr, 10);
    value = static_cast<std::int16_t>(std::clamp<long>(n, INT16_MIN, INT16_MAX));
    return true;
}

} // namespace

bool LoadResourceBitmap(std::uint16_t id, zlv::Bitmap& out) {
    const FaceResource* end = kFaceResources + kFaceResourceCount;
    const FaceResource* it = std::lower_bound(kFaceResources, end, id,
                                              [](const FaceResource& r, std::uint16_t key) { return r.id < key; });
    if (it == end || it->id != id) {
        out = zlv::Bitmap();
        return false;
    }
    return zlv::DecodePackedDib(kFaceResourceBytes + it->offset, it->size, out);
}

void DrawTransparentBitmap(zlv::Bitmap& dest, const zlv::Bitmap& bitmap, int x, int y, std::uint32_t transparent) {
    // The mask technique reduced to pixels: keep the destination under the transparent colour,
    // take the picture everywhere else.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + bitmap.Width(), dest.Width());
    const int y1 = std::min(y + bitmap.Height(), dest.Height());
    for (int row = y0; row < y1; ++row) {
        const std::uint32_t* src = bitmap.Data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(bitmap.Width());
        std::uint32_t* dst = dest.Data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(dest.Width());
        for (int col = x0; col < x1; ++col) {
            const std::uint32_t pixel = src[col - x];
            if (pixel != transparent) {
                dst[col] = pixel;
            }
        }
    }
}

void LoadFace(bool bIsOverlayed) {
    if (!bIsOverlayed) {
        const std::uint16_t id = PartResource(kCharacters, pnVector[0]);
        if (id == 0 || !LoadResourceBitmap(id, bmCurrentFace)) {
            bmCurrentFace = zlv::Bitmap();
        }
        return;
    }
    zlv::Bitmap face(kFaceWidth, kFaceHeight, kBlack);
    face.FillRect(1, 1, kFaceWidth - 2, kFaceHeight - 2, kWhite);
    zlv::Bitmap part;
    for (int layer = 1; layer <= kLayers; ++layer) {
        const std::uint16_t id = PartResource(layer, pnVector[layer]);
        if (id != 0 && LoadResourceBitmap(id, part)) {
            DrawTransparentBitmap(face, part, 0, 0, kTransparent);
        }
    }
    bmCurrentFace = std::move(face);
}

const zlv::Bitmap* BitmapFromVector(const char* lpszVector) {
    if (lpszVector == nullptr || *lpszVector == '\0') {
        return nullptr;
    }
    char szVector[kVectorBufferBytes];
    std::strncpy(szVector, lpszVector, sizeof szVector - 1);
    szVector[sizeof szVector - 1] = '\0';

    // The first number and at most twelve layer elements; further numbers are ignored.
    std::int16_t numbers[kVectorElements];
    int count = 0;
    char* save = nullptr;
    for (char* token = ::strtok_r(szVector, ",\n", &save); token != nullptr && count < kVectorElements;
         token = ::strtok_r(nullptr, ",\n", &save)) {
        if (TokenNumber(token, numbers[count])) {
            ++count;
        }
    }
    if (count == 0) {
        // Nothing but separators and blanks: no face, as for an empty text.
        return nullptr;
    }
    if (count == 1) {
        pnVector[0] = numbers[0];
        LoadFace(false);
    } else {
        std::copy(numbers + 1, numbers + count, pnVector + 1);
        LoadFace(true);
    }
    return &bmCurrentFace;
}

} // namespace zlvface

extern "C" ZLVFACE_API const zlv::Bitmap* BITMAPFROMVECTOR(const char* lpszVector) {
    return zlvface::BitmapFromVector(lpszVector);
}
