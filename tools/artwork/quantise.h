// Colour reduction: one shared palette of 256 colours for all pictures, and mapping pictures onto it.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace art {

// The 20 colours every palette keeps at fixed places (0-9 and 246-255), as a 1990s desktop did.
const std::vector<QRgb>& StaticColours();

// Builds a palette of exactly 256 entries: the static colours at their places, then `wanted`
// (kept exactly), then colours chosen by median cut and refined over all pixels of `images`.
// Deterministic for the same input.
std::vector<QRgb> BuildPalette(const std::vector<const QImage*>& images, const std::vector<QRgb>& wanted);

// Maps every pixel of `image` to the nearest entry of `palette`, with Floyd-Steinberg error
// diffusion when `dither` is set. Returns one index per pixel, rows top-down.
std::vector<std::uint8_t> MapToPalette(const QImage& image, const std::vector<QRgb>& palette, bool dither);

} // namespace art
