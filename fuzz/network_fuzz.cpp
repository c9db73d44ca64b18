// Fuzzes the login-script interpreter: an arbitrary script file, then ticks and received blocks.
//
// Input: two bytes of script length (little-endian), the script file's bytes, then a program: a
// byte 0xFF is one tick, 0xFE closes the run, any other byte b feeds the next (b & 0x7F) + 1 bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "network.h"

namespace {

const char kPassword[] = "pass word"; // a blank: no status field can ever hold it

void Beep() {}
void Status(const char* text) {
    if (std::strlen(text) > 63 || std::strstr(text, kPassword))
        std::abort();
}
void Send(const char* data, uint16_t length) {
    if (length == 0 || length > 127 || std::memchr(data, 0, length))
        std::abort();
}
int g_connected = 0;
void Connected(const char* text) {
    Status(text);
    ++g_connected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/zlv_fuzz_network_" + std::to_string(::getpid()) + ".srp";
    if (size < 2)
        return 0;
    std::size_t scriptLength = data[0] | (static_cast<std::size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (scriptLength > size)
        scriptLength = size;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, scriptLength, f);
        std::fclose(f);
    }
    data += scriptLength;
    size -= scriptLength;

    INITNETWORKSCRIPT();
    SETNETWORKFUNCTION(NETWORK_CB_BEEP, reinterpret_cast<NetworkProc>(Beep));
    SETNETWORKFUNCTION(NETWORK_CB_STATUS, reinterpret_cast<NetworkProc>(Status));
    SETNETWORKFUNCTION(NETWORK_CB_ERROR, reinterpret_cast<NetworkProc>(Beep));
    SETNETWORKFUNCTION(NETWORK_CB_SEND, reinterpret_cast<NetworkProc>(Send));
    SETNETWORKFUNCTION(NETWORK_CB_CONNECTED, reinterpret_cast<NetworkProc>(Connected));
    SETNETWORKID("0123456789");
    SETNETWORKPASSWORD(kPassword);
    STARTSCRIPTFILE(path.c_str());
    g_connected = 0;

    std::size_t i = 0;
    while (i < size) {
        std::uint8_t op = data[i++];
        if (op == 0xFF) {
            ONESECONDCLICK();
        } else if (op == 0xFE) {
            CLOSENETWORKSCRIPT();
        } else {
            std::size_t n = (op & 0x7F) + 1u;
            if (n > size - i)
                n = size - i;
            int before = g_connected;
            int consumed = NETWORKPARSE(reinterpret_cast<const char*>(data + i), static_cast<int16_t>(n));
            if (consumed < 0 || static_cast<std::size_t>(consumed) > n || (consumed > 0) != (g_connected > before))
                std::abort();
            i += n;
        }
    }
    for (int t = 0; t < 50; ++t)
        ONESECONDCLICK();
    CLOSENETWORKSCRIPT();
    return 0;
}
