// The layer tables and the ready-made face table, with the resource numbers of every face picture.
#include "face_tables.h"

#include <array>

namespace zlvface {

namespace {

// Entry 0 (the empty part) followed by the runs first..last of each group, in order.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> Runs(std::initializer_list<std::pair<int, int>> runs, bool emptyFirst = true) {
    // Entries start as 0, and N must equal the sum of the runs, plus one with emptyFirst. A
    // surplus entry would stay 0 and read as no picture; too small an N does not compile, as the
    // tables are constexpr.
    std::array<std::uint16_t, N> table{};
    std::size_t at = 0;
    if (emptyFirst) {
        table[at++] = kEmptyPart;
    }
    for (const auto& [first, last] : runs) {
        for (int id = first; id <= last; ++id) {
            table[at++] = static_cast<std::uint16_t>(id);
        }
    }
    return table;
}

// No empty entry here, so value 0 is already a picture and 5 gives 2101 + 5 = 2106.
constexpr auto character_x = Runs<81>({{2101, 2181}}, false);
// 1 + 18 + 6 = 25 entries: value 18 gives 11518 and 19 goes on to the second run, 3101.
constexpr auto naBody = Runs<25>({{11501, 11518}, {3101, 3106}});
constexpr auto naHeads = Runs<15>({{4501, 4507}, {2501, 2507}});
constexpr auto naHair = Runs<64>({{8501, 8530}, {2601, 2633}});
constexpr auto naNoses = Runs<31>({{10501, 10520}, {2301, 2310}});
constexpr auto naEyes = Runs<51>({{7501, 7520}, {2201, 2230}});
constexpr auto naEyeBrows = Runs<38>({{5501, 5510}, {2701, 2727}});
constexpr auto naLips = Runs<9>({{9501, 9504}, {2401, 2404}});
constexpr auto naEars = Runs<21>({{6501, 6509}, {3301, 3311}});
constexpr auto naGlasses = Runs<12>({{11601, 11605}, {2801, 2806}});
// The numbers have gaps, so they cannot be computed from the value: 3 gives 2903 but 4 gives 2905.
constexpr std::uint16_t naMustaches[13] = {kEmptyPart, 2901, 2902, 2903, 2905, 2906, 2907,
                                           2909, 2910, 2911, 2912, 2913, 2914};
constexpr std::uint16_t naBeards[12] = {kEmptyPart, 3001, 3003, 3004, 3007, 3008,
                                        3009, 3011, 3012, 3013, 3014, 3015};
// The last two run downwards: 4 gives 3202 and 5 gives 3201.
constexpr std::uint16_t naHats[6] = {kEmptyPart, 11701, 11702, 11703, 3202, 3201};

} // namespace

// The rows must keep the order of the Layer enum, because LoadFace passes layer numbers as the row
// index. Each count must match its table, since PartResource bounds values by it.
const PartTable nBmpArray[kVectorElements] = {
    {"character_x", character_x.data(), 81}, {"naBody", naBody.data(), 25},
    {"naHeads", naHeads.data(), 15},         {"naHair", naHair.data(), 64},
    {"naNoses", naNoses.data(), 31},         {"naEyes", naEyes.data(), 51},
    {"naEyeBrows", naEyeBrows.data(), 38},   {"naLips", naLips.data(), 9},
    {"naEars", naEars.data(), 21},           {"naGlasses", naGlasses.data(), 12},
    {"naMustaches", naMustaches, 13},        {"naBeards", naBeards, 12},
    {"naHats", naHats, 6},
};

std::uint16_t PartResource(int element, int value) {
    if (element < 0 || element >= kVectorElements || value < 0 || value >= nBmpArray[element].count) {
        return 0;
    }
    return nBmpArray[element].ids[value];
}

} // namespace zlvface
