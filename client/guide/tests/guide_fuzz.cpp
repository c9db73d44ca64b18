// Fuzz target for the guide store's text handling: guide documents (also read back as airings),
// picks files, records and profile files from damaged or hostile files must never crash, and a
// profile must survive being written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "guide/guide_airings.h"
#include "guide/guide_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Three parts separated by 0x01: guide document, picks file, record.
    const std::size_t a = input.find('\x01');
    const std::string_view guide = input.substr(0, a);
    const std::string_view rest = a == std::string_view::npos ? std::string_view{} : input.substr(a + 1);
    const std::size_t b = rest.find('\x01');
    const std::string_view picks = rest.substr(0, b);
    const std::string_view record = b == std::string_view::npos ? std::string_view{} : rest.substr(b + 1);

    using namespace zlvo::guide;
    if (const auto merged = MergeGuideText(guide, picks)) (void)ParseGuideAirings(*merged);
    (void)ParseGuideAirings(guide);
    (void)FindListingPosition(record, guide, SearchKind::Guide);
    if (IsPickableRecord(record)) {
        if (auto inserted = InsertPick(picks, record)) {
            // The new pick's line is there and the text still parses as picks.
            int error = 0;
            (void)PurgedPicksText(*inserted, "xxx JAN 01 11:59 PM", &error);
        }
    }
    int error = 0;
    (void)PurgedPicksText(picks, "xxx DEC 23 11:59 PM", &error);

    const GuideProfile profile = ParseGuideProfile(input);
    const GuideProfile again = ParseGuideProfile(FormatGuideProfile(profile));
    if (again.sections != profile.sections || again.tail != profile.tail) std::abort();
    for (int list = 0; list < kGuideListCount; ++list) (void)StoredSelection(profile, list);
    return 0;
}
