// The small deterministic mixer the made-up content picks its words and shows with, so that the same
// day always comes out the same.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zlvhost {

// Mixes `a` and `b`; each kind of content has a `salt` of its own, so that their choices differ.
constexpr std::uint32_t SaltedMix(std::uint32_t a, std::uint32_t b, std::uint32_t salt) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + salt) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// The entry of `pool` that `h` picks.
template <typename T, std::size_t N>
const T& Pick(const T (&pool)[N], std::uint32_t h) {
    return pool[h % N];
}

} // namespace zlvhost
