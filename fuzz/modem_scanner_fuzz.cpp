// Fuzz target: any modem output through the dialling phase's response scanner (a line it reports is
// never longer than its buffer) and through the session's "NO CARRIER" line watch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "session/connection_logic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zlvo::conn::ModemScanner scanner;
    scanner.Reset(size > 0 && (data[0] & 1) != 0);
    zlvo::conn::CarrierLineWatch watch;
    watch.Reset(true);
    watch.Feed(data, static_cast<int>(size));
    for (std::size_t i = 0; i < size; ++i) {
        const auto result = scanner.Feed(data[i]);
        if (result.line.size() > 63) std::abort();
    }
    return 0;
}
