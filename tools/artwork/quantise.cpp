// Colour reduction: median cut over a histogram of all pictures, refined by k-means; nearest mapping.
#include "quantise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace art {

namespace {

// Sums the full 8-bit channel values of the pixels that fall into one histogram cell. `weight` is
// the pixel count, so the mean colour is sum / weight and is defined only when weight is above
// zero.
struct Bin {
    double r = 0, g = 0, b = 0; // sums
    double weight = 0;
};

// Perceptually weighted squared distance ("redmean").
inline long Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
    // The mean red level shifts importance between red and blue: red counts about 2x at rm = 0 and
    // 3x at 255, blue the reverse, green a constant 4x. From black, a step of 10 in green costs
    // 400, in blue 299 and in red 201. The largest products stay near 50 million, so a 32-bit long
    // is enough.
    const long rm = (r1 + r2) / 2;
    const long dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return (((512 + rm) * dr * dr) >> 8) + 4 * dg * dg + (((767 - rm) * db * db) >> 8);
}

// Linear scan over the whole palette. The strict comparison gives a tie to the lowest index, so
// repeated colours later in the palette are not chosen. An empty palette yields 0, which the
// caller must not use as an index.
int Nearest(const std::vector<QRgb>& palette, int r, int g, int b) {
    long best = std::numeric_limits<long>::max();
    int bestIndex = 0;
    for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
        const long d = Distance(r, g, b, qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i]));
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

struct BoxRange {
    std::vector<int> bins; // indices into the bin list
};

} // namespace

const std::vector<QRgb>& StaticColours() {
    // The order matters: BuildPalette puts the first ten entries at 0-9 and the last ten at
    // 246-255. The static local makes the returned reference valid for later callers too.
    static const std::vector<QRgb> kColours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
        qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164),
        qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
    };
    return kColours;
}

// Collects the fixed colours first, spends the remaining entries on colours found in the images,
// then lays both out as low statics, wanted, found colours, black padding and high statics. The
// image pointers are dereferenced unchecked, so none may be null.
std::vector<QRgb> BuildPalette(const std::vector<const QImage*>& images, const std::vector<QRgb>& wanted) {
    const std::vector<QRgb>& fixedStatic = StaticColours();
    std::vector<QRgb> fixed(fixedStatic.begin(), fixedStatic.begin() + 10);
    for (QRgb c : wanted) {
        // A duplicate would waste an entry. The comparison includes the alpha byte, so a wanted
        // colour must be opaque, as qRgb() makes it, to be recognised as one already present.
        if (std::find(fixedStatic.begin(), fixedStatic.end(), c) == fixedStatic.end() &&
            std::find(fixed.begin(), fixed.end(), c) == fixed.end()) {
            fixed.push_back(c);
        }
    }
    fixed.insert(fixed.end(), fixedStatic.begin() + 10, fixedStatic.end());
    // With 30 distinct wanted colours, fixed holds 50 and 206 entries remain. The count goes
    // negative when more than 236 are wanted, which the test before the median cut catches.
    const int freeCount = 256 - static_cast<int>(fixed.size());

    // Histogram at 5 bits per channel; exact fixed colours need no entry of their own.
    std::unordered_map<QRgb, bool> isFixed;
    // Only the presence of a key matters. Alpha is forced to 0xff here and on the pixels below so
    // that equal colours give equal keys.
    for (QRgb c : fixed) {
        isFixed[c | 0xff000000u] = true;
    }
    std::vector<Bin> grid(32 * 32 * 32);
    for (const QImage* image : images) {
        // The conversion guarantees 32-bit pixels, which the cast of the scan line to QRgb relies
        // on.
        const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb c = line[x] | 0xff000000u;
                if (isFixed.count(c) != 0) {
                    continue;
                }
                // The top five bits of each channel form a 15-bit index: (200, 100, 50) gives 25,
                // 12 and 6, hence 25 * 1024 + 12 * 32 + 6 = 25990. The sums below keep the full
                // values, so a bin's mean is not rounded to steps of 8.
                Bin& bin = grid[((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3)];
                bin.r += qRed(c);
                bin.g += qGreen(c);
                bin.b += qBlue(c);
                bin.weight += 1;
            }
        }
    }
    // Each bin: its mean colour, weighted by the square root of its count so that large flat
    // areas do not take every entry from the smaller details.
    struct Sample {
        double r, g, b, w;
    };
    std::vector<Sample> samples;
    for (const Bin& bin : grid) {
        // Empty bins are skipped, which also avoids a division by zero. A colour with 10000 pixels
        // gets weight 100 and one with 100 pixels gets 10, so the ratio drops from 100 to 10.
        if (bin.weight > 0) {
            samples.push_back({bin.r / bin.weight, bin.g / bin.weight, bin.b / bin.weight, std::sqrt(bin.weight)});
        }
    }

    std::vector<std::array<double, 3>> centres;
    if (!samples.empty() && freeCount > 0) {
        std::vector<std::vector<int>> boxes(1);
        for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
            boxes[0].push_back(i);
        }
        auto channel = [&](int i, int c) { return c == 0 ? samples[i].r : c == 1 ? samples[i].g : samples[i].b; };
        // Each pass splits one box in two, until there is a box for every free entry or nothing is
        // left to split.
        while (static_cast<int>(boxes.size()) < freeCount) {
            // Split the box with the largest weighted extent.
            int bestBox = -1;
            // Starting at zero with a strict comparison means a box without extent is not
            // selected, and a tie goes to the earlier box, which keeps the result repeatable.
            double bestScore = 0;
            int bestChannel = 0;
            for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
                if (boxes[k].size() < 2) {
                    continue;
                }
                double weight = 0;
                std::array<double, 3> lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
                for (int i : boxes[k]) {
                    weight += samples[i].w;
                    for (int c = 0; c < 3; ++c) {
                        lo[c] = std::min(lo[c], channel(i, c));
                        hi[c] = std::max(hi[c], channel(i, c));
                    }
                }
                const double weights[3] = {1.0, 1.2, 0.8};
                for (int c = 0; c < 3; ++c) {
                    // Green spreads count more and blue ones less. In one box a red range of 100
                    // scores 100 and a green range of 90 scores 108, so the cut runs along green.
                    const double score = (hi[c] - lo[c]) * weights[c] * std::sqrt(weight);
                    if (score > bestScore) {
                        bestScore = score;
                        bestBox = k;
                        bestChannel = c;
                    }
                }
            }
            // Reached when the boxes are down to single samples, that is, when the images have
            // fewer occupied bins than there are free entries.
            if (bestBox < 0) {
                break;
            }
            std::vector<int>& box = boxes[bestBox];
            // std::sort is not stable, so equal channel values are ordered by sample index to keep
            // the palette the same from one library to another.
            std::sort(box.begin(), box.end(), [&](int a, int b) {
                const double ca = channel(a, bestChannel), cb = channel(b, bestChannel);
                return ca != cb ? ca < cb : a < b;
            });
            double total = 0;
            for (int i : box) {
                total += samples[i].w;
            }
            double run = 0;
            size_t cut = 1;
            // Cuts where the running weight reaches half. Stopping before the last sample keeps
            // both halves non-empty: weights 1, 1, 6 are cut after the second, although only 2 of
            // 8 has been reached.
            for (size_t j = 0; j + 1 < box.size(); ++j) {
                run += samples[box[j]].w;
                cut = j + 1;
                if (run >= total / 2) {
                    break;
                }
            }
            // The upper half is copied out before the resize drops it. push_back may move the
            // boxes in memory, so `box` must not be used after it.
            std::vector<int> upper(box.begin() + static_cast<long>(cut), box.end());
            box.resize(cut);
            boxes.push_back(std::move(upper));
        }
        for (const std::vector<int>& box : boxes) {
            std::array<double, 3> sum{0, 0, 0};
            double weight = 0;
            for (int i : box) {
                sum[0] += samples[i].r * samples[i].w;
                sum[1] += samples[i].g * samples[i].w;
                sum[2] += samples[i].b * samples[i].w;
                weight += samples[i].w;
            }
            // Boxes are never empty and each sample weighs at least 1, so the division is defined.
            centres.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
        }
        // A few rounds of k-means with the fixed colours as immovable centres.
        for (int round = 0; round < 4; ++round) {
            // Three weighted channel sums and the total weight for each centre.
            std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
            for (const Sample& s : samples) {
                long best = std::numeric_limits<long>::max();
                int which = -1;
                const int r = static_cast<int>(s.r), g = static_cast<int>(s.g), b = static_cast<int>(s.b);
                // The fixed colours set the distance to beat. A sample that one of them serves at
                // least as well leaves `which` at -1 and pulls no centre, so free entries move
                // towards colours not yet covered.
                for (QRgb c : fixed) {
                    best = std::min(best, Distance(r, g, b, qRed(c), qGreen(c), qBlue(c)));
                }
                for (int k = 0; k < static_cast<int>(centres.size()); ++k) {
                    const long d = Distance(r, g, b, static_cast<int>(centres[k][0]),
                                            static_cast<int>(centres[k][1]), static_cast<int>(centres[k][2]));
                    if (d < best) {
                        best = d;
                        which = k;
                    }
                }
                if (which >= 0) {
                    acc[which][0] += s.r * s.w;
                    acc[which][1] += s.g * s.w;
                    acc[which][2] += s.b * s.w;
                    acc[which][3] += s.w;
                }
            }
            for (size_t k = 0; k < centres.size(); ++k) {
                // A centre that attracted no sample keeps its old place instead of dividing by
                // zero.
                if (acc[k][3] > 0) {
                    centres[k] = {acc[k][0] / acc[k][3], acc[k][1] / acc[k][3], acc[k][2] / acc[k][3]};
                }
            }
        }
    }

    // Everything but the ten high statics, which must come last to land at 246.
    std::vector<QRgb> palette(fixed.begin(), fixed.end() - 10);
    for (const auto& c : centres) {
        palette.push_back(qRgb(static_cast<int>(std::lround(c[0])), static_cast<int>(std::lround(c[1])),
                               static_cast<int>(std::lround(c[2]))));
    }
    // Fills the gap when there were too few colours. Black is already at index 0 and Nearest
    // prefers the lower index, so the padding is not picked.
    while (palette.size() < 246) {
        palette.push_back(qRgb(0, 0, 0));
    }
    // Holds the high statics at 246-255 even if the wanted colours overflow the 236 middle places;
    // the surplus is cut from the end.
    palette.resize(246);
    palette.insert(palette.end(), fixed.end() - 10, fixed.end());
    return palette;
}

// The palette must have between 1 and 256 entries, because the result stores each index in one
// byte.
std::vector<std::uint8_t> MapToPalette(const QImage& image, const std::vector<QRgb>& palette, bool dither) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h);
    // Remembers the palette scan for each colour met, after dithering has altered it. It is valid
    // for this palette only and so lives within one call.
    std::unordered_map<QRgb, std::uint8_t> cache;
    auto lookup = [&](int r, int g, int b) {
        const QRgb key = qRgb(r, g, b);
        auto it = cache.find(key);
        if (it != cache.end()) {
            return it->second;
        }
        const auto index = static_cast<std::uint8_t>(Nearest(palette, r, g, b));
        cache.emplace(key, index);
        return index;
    };
    // Error rows for the diffusion: current and next, three channels, with one pixel of margin.
    std::vector<float> err0((w + 2) * 3, 0.0f), err1((w + 2) * 3, 0.0f);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // After the swap err1 still holds the errors of the row just finished, which must not be
        // applied again.
        std::fill(err1.begin(), err1.end(), 0.0f);
        for (int x = 0; x < w; ++x) {
            int c[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            if (dither) {
                for (int k = 0; k < 3; ++k) {
                    // Slot x + 1 belongs to pixel x, so the neighbours x - 1 and x + 1 stay inside
                    // the row's margin. Clamping keeps the sum a legal channel value for the cache
                    // key.
                    c[k] = std::clamp(static_cast<int>(std::lround(c[k] + err0[(x + 1) * 3 + k])), 0, 255);
                }
            }
            const std::uint8_t index = lookup(c[0], c[1], c[2]);
            out[static_cast<size_t>(y) * w + x] = index;
            if (dither) {
                const QRgb got = palette[index];
                const int gc[3] = {qRed(got), qGreen(got), qBlue(got)};
                for (int k = 0; k < 3; ++k) {
                    // Three quarters of the error travels on: enough for smooth gradients,
                    // little enough that flat areas stay quiet.
                    const float e = 0.75f * static_cast<float>(c[k] - gc[k]);
                    // The 7, 3, 5 and 1 sixteenths go right, below left, below and below right. If
                    // 100 was wanted and 84 found, e is 12 and the shares are 5.25, 2.25, 3.75 and
                    // 0.75. Shares that land in the margin are dropped.
                    err0[(x + 2) * 3 + k] += e * 7.0f / 16.0f;
                    err1[x * 3 + k] += e * 3.0f / 16.0f;
                    err1[(x + 1) * 3 + k] += e * 5.0f / 16.0f;
                    err1[(x + 2) * 3 + k] += e * 1.0f / 16.0f;
                }
            }
        }
        // The errors gathered for the row below become the current ones.
        std::swap(err0, err1);
    }
    return out;
}

} // namespace art
