// Generated faces: the screen name chooses one picture of each part of the face library's tables.
#include "zlvhost/faces.h"

#include <cctype>
#include <cstdint>

namespace zlvhost {

namespace {

// The pictures of each part in the face library, entry 0 (no part) included, in vector order.
constexpr int kPartPictures[12] = {25, 15, 64, 31, 51, 38, 9, 21, 12, 13, 12, 6};

std::uint32_t Mix(std::uint32_t h, std::uint32_t k) {
    h ^= k * 0x9E3779B1u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

} // namespace

std::string GeneratedFace(std::string_view screenName) {
    std::uint32_t h = 2166136261u; // FNV-1a of the name in lower case
    for (unsigned char c : screenName) {
        h ^= static_cast<unsigned char>(std::tolower(c));
        h *= 16777619u;
    }
    std::string vector = "0,";
    for (int part = 0; part < 12; ++part) {
        const std::uint32_t r = Mix(h, static_cast<std::uint32_t>(part + 1));
        int value = 1 + static_cast<int>(r % static_cast<std::uint32_t>(kPartPictures[part] - 1));
        // Glasses, moustache and beard on one face in three or four; a hat on one in six.
        if (part >= 8 && (r >> 24) % (part == 11 ? 6u : part == 8 ? 3u : 4u) != 0) value = 0;
        vector += std::to_string(value) + ",";
    }
    return vector;
}

} // namespace zlvhost
