// Fuzzes the parser library: the input is a script of received blocks and requests.
#include <cstdint>
#include <cstring>
#include <string>

#include "vidparse.h"
#include "zlv/global_memory.h"

namespace {

// A client that reacts to deliveries with requests, as the real windows do.
int OnData(std::uint16_t id, std::uint16_t, const char* text) {
    if (id == DataListingEntry || id == DataHitEntry)
        SENDDATA(ReqSelectItem, 1, text);
    return 0;
}

// The frames block handed over at the first home marker is the client's to free.
void OnMenu(std::uint16_t id, std::uint32_t handle) {
    if (id == MenuFrames)
        zlv::GlobalFree(handle);
}

} // namespace

// Script: op byte < 0xC0 feeds the next (op & 0x7F) + 1 bytes as one block; otherwise a request
// follows: type byte (1000 + b % 84), two value bytes, a text length byte and the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    INITVIDPARSE();
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(OnData));
    SETAPIFUNCTION(ApiShowMenuPage, reinterpret_cast<VidProc>(OnMenu));
    std::size_t i = 0;
    while (i < size) {
        std::uint8_t op = data[i++];
        if (op < 0xC0) {
            std::size_t n = (op & 0x7F) + 1u;
            if (n > size - i)
                n = size - i;
            MINITELTOGUI(reinterpret_cast<const char*>(data + i), static_cast<std::uint16_t>(n));
            i += n;
            continue;
        }
        if (size - i < 4)
            break;
        auto type = static_cast<std::uint16_t>(1000 + data[i] % 84);
        auto value = static_cast<std::int16_t>(data[i + 1] | (data[i + 2] << 8));
        std::size_t n = data[i + 3];
        i += 4;
        if (n > size - i)
            n = size - i;
        std::string text(reinterpret_cast<const char*>(data + i), n);
        i += n;
        SENDDATA(type, value, (op & 1) ? nullptr : text.c_str());
    }
    CLOSEVIDPARSE();
    return 0;
}
