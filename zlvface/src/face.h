// Internals of the face library shared with its tests and tools: vector state, composition, resources.
#pragma once

#include <cstddef>
#include <cstdint>

#include "face_tables.h"
#include "zlv/bitmap.h"

namespace zlvface {

constexpr std::uint32_t kTransparent = zlv::Rgb(132, 132, 0);
constexpr std::size_t kVectorBufferBytes = 256;

// The thirteen current vector elements, kept between calls (all 0 at load).
extern std::int16_t pnVector[kVectorElements];
// The current face picture.
extern zlv::Bitmap bmCurrentFace;

// The face of a vector text, as BITMAPFROMVECTOR (null only for a null or empty text).
const zlv::Bitmap* BitmapFromVector(const char* lpszVector);
// Builds the current face from pnVector: a ready-made face (bIsOverlayed false) or a composed one.
void LoadFace(bool bIsOverlayed);
// Draws `bitmap` with its top-left corner at (x, y) on `dest`, leaving dest's pixels unchanged
// where `bitmap` has the transparent colour; clipped to dest.
void DrawTransparentBitmap(zlv::Bitmap& dest, const zlv::Bitmap& bitmap, int x, int y, std::uint32_t transparent);
// Decodes picture `id` from the library's resources; false (and a null bitmap) when there is none.
bool LoadResourceBitmap(std::uint16_t id, zlv::Bitmap& out);

// The compiled-in resources: packed DIBs sorted by number (generated at build time).
struct FaceResource {
    std::uint16_t id;
    std::uint32_t offset; // into kFaceResourceBytes
    std::uint32_t size;
};
extern const FaceResource kFaceResources[];
extern const std::size_t kFaceResourceCount;
extern const std::uint8_t kFaceResourceBytes[];

} // namespace zlvface
