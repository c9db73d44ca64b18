// The port map: COM1..COM9 to a serial device, "tcp:HOST:PORT" or the demo service, kept in the
// user profile section "Zelvo Online Ports" (COM2 is the demo service unless mapped otherwise).
#include "zlv/comm.h"

#include <cctype>

#include "zlv/profile.h"

namespace zlv::comm {
namespace {

// Translates COM names into port targets by way of the user profile. IsComName accepts "COM" in
// either case followed by one to three digits and yields the number, from which the profile key is
// rebuilt. ResolvePortName reads that key, and PortMap calls it for each listed port;
// SetPortTarget writes it.
bool IsComName(const std::string& name, int* number = nullptr) {
    if (name.size() < 4 || name.size() > 6)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[static_cast<std::size_t>(i)])) != "COM"[i])
            return false;
    int n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        // Leading zeros count for nothing: "COM007" gives 7. The length limit keeps the number at
        // 999 or less.
        n = n * 10 + (name[i] - '0');
    }
    if (n < 1)
        return false;
    if (number)
        *number = n;
    return true;
}

std::string Trimmed(std::string s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

std::string ResolvePortName(const std::string& name) {
    int n = 0;
    if (!IsComName(name, &n))
        return name;
    // Built from the number and not from the text given, so "com02" and "COM2" share one entry.
    std::string key = "COM" + std::to_string(n);
    std::string mapped = Trimmed(profile::GetUserString(kPortMapSection, key.c_str(), std::string()));
    if (!mapped.empty())
        return mapped;
    // An empty result tells the caller that the port is not mapped.
    return n == 2 ? std::string(kDemoTarget) : std::string();
}

std::vector<PortMapEntry> PortMap() {
    std::vector<PortMapEntry> map;
    for (int n = 1; n <= 9; ++n) {
        std::string name = "COM" + std::to_string(n);
        map.push_back({name, ResolvePortName(name)});
    }
    return map;
}

bool SetPortTarget(const std::string& name, const std::string& target) {
    int n = 0;
    if (!IsComName(name, &n) || n > 9)
        return false;
    std::string key = "COM" + std::to_string(n);
    // A target of blanks trims to nothing and is passed on as a null pointer instead of an empty
    // string.
    std::string value = Trimmed(target);
    return profile::WriteUserString(kPortMapSection, key.c_str(), value.empty() ? nullptr : value.c_str());
}

std::string DescribeTarget(const std::string& target) {
    if (target.empty())
        return "Not mapped";
    if (target == kDemoTarget)
        return "Demo service";
    if (target.rfind("tcp:", 0) == 0)
        return "TCP " + target.substr(4);
    return "Serial device " + target;
}

} // namespace zlv::comm
