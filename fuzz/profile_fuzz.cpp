// Fuzzes profile lookups and edits over arbitrary file contents.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "zlv/atomic_file.h"
#include "zlv/profile.h"

// The input replaces a per-process file, which is read through three lookups and only then edited,
// so the lookups see the raw bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/zlv_fuzz_profile_" + std::to_string(::getpid()) + ".ini";
    zlv::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
    // A value of 16 or more characters cannot fit here with its terminator, which exercises the
    // size limit.
    char buf[16];
    zlv::profile::GetString(path, "S", "k", "d", buf, sizeof buf);
    zlv::profile::GetInt(path, "s", "K", 3);
    zlv::profile::GetKeys(path, "S");
    zlv::profile::WriteString(path, "S", "k", "value");
    zlv::profile::WriteString(path, "S", nullptr, nullptr);
    return 0;
}
