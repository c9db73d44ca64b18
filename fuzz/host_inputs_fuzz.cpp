// Fuzz target: any bytes as the demo host's listings file (XMLTV) and as one of its phone books.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zlvhost/content.h"
#include "zlvhost/host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zlvhost::Listings listings;
    std::string error;
    if (listings.LoadXmltv(text, error)) {
        zlvhost::ListingQuery query;
        (void)listings.Search(query, 20000, 50);
    }
    std::vector<zlvhost::AccessNumber> numbers;
    (void)zlvhost::ParsePhoneBook(text, numbers);
    return 0;
}
