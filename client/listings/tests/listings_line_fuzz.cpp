// Fuzz target: listings lines and form fields from any host text (split for drawing, cut to the
// read limits) stay within the text they came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "listings/listings_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zlvo::listings::ListingsLine line = zlvo::listings::SplitListingsLine(text);
    if (line.head.size() + line.badge.size() + line.rest.size() > size) std::abort();
    const std::size_t half = size / 2;
    const auto fields = zlvo::listings::ListingsFields(text.substr(0, half), text.substr(half), text, text, text);
    if (fields.size() != 5 || fields[0].size() > 31 || fields[3].size() > 27) std::abort();
    const auto calendar = zlvo::listings::CalendarFields(text, text.substr(half), text, text);
    if (calendar.size() != 5 || calendar[1].size() > 15 || calendar[2].size() > 31) std::abort();
    return 0;
}
