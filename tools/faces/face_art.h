// The face part pictures: one deterministic drawing per resource number, and how parts are indexed.
//
// Parts are indexed so that matching parts can be found: heads, noses and ears come in five skin
// tones, hair, eyebrows, moustaches and beards in hair colours. The index helpers below give the
// position of a part in its layer table (1-based, as a face vector element).
#pragma once

#include <cstdint>
#include <vector>

#include "zlv/bitmap.h"

namespace faceart {

constexpr int kSkinTones = 5;
constexpr int kHairColours = 7;   // black, dark brown, brown, ginger, blond, grey, white
constexpr int kHeadShapes = 7;
constexpr int kHairStyles = 9;
constexpr int kNoseShapes = 6;
constexpr int kEyeShapes = 10;
constexpr int kEyeColours = 5;
constexpr int kBrowShapes = 5;
constexpr int kEarShapes = 4;
constexpr int kBodyStyles = 8;

// Every picture number of the library, ascending: 2000, the ready-made faces and the parts.
std::vector<std::uint16_t> AllPictureIds();
// The picture of one number, 67 x 75; a null bitmap for a number the library does not hold.
zlv::Bitmap DrawPicture(std::uint16_t id);
// The picture of element `index` of layer `layer` (1..12), or a null bitmap.
zlv::Bitmap DrawPart(int layer, int index);

// Attributes of parts by table index, and table indexes by attributes.
int HeadTone(int index);  // skin tone of a head, 0..4
int HeadShape(int index); // 0..6
int HairIndex(int style, int colour);
int NoseIndex(int shape, int tone);
int EyesIndex(int shape, int colour);
int BrowIndex(int shape, int colour);
int EarIndex(int shape, int tone);
// The moustache or beard nearest a hair colour: shape 0..2 for moustaches; 0 full, 1 goatee,
// 2 stubble for beards.
int MustacheIndex(int shape, int hairColour);
int BeardIndex(int kind, int hairColour);
// True for hair styles that cover the ears (long hair: draw no ears).
bool HairCoversEars(int style);

// The face vector of ready-made face `k` (0..80) as numbers for elements 1..12, with a background.
struct Character {
    int parts[12];
    std::uint32_t background;
};
Character CharacterOf(int k);

} // namespace faceart
