// The face library's picture tables: the layer tables, the ready-made faces and the resource groups.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zlvface {

constexpr int kLayers = 12;               // vector elements 1..12, drawn in this order
constexpr int kVectorElements = kLayers + 1;
constexpr std::uint16_t kEmptyPart = 2000; // entry 0 of every layer table: the all-transparent part
constexpr int kFaceWidth = 67;
constexpr int kFaceHeight = 75;

// One table of resource numbers indexed by a vector element.
struct PartTable {
    const char* name;
    const std::uint16_t* ids;
    int count;
};

// nBmpArray: entry 0 is the ready-made faces (character_x), entries 1..12 the layer tables
// (naBody, naHeads, naHair, naNoses, naEyes, naEyeBrows, naLips, naEars, naGlasses, naMustaches,
// naBeards, naHats).
extern const PartTable nBmpArray[kVectorElements];

// Layer numbers, as indexes of nBmpArray.
enum Layer {
    kCharacters = 0, kBody, kHead, kHair, kNose, kEyes, kEyeBrows, kLips, kEars, kGlasses,
    kMustache, kBeard, kHat
};

// The bitmap a vector element selects in table `element` (0..12), or 0 when the value lies
// outside the table.
std::uint16_t PartResource(int element, int value);

} // namespace zlvface
