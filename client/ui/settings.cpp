// The settings section and the request path to the parser.
#include "ui/settings.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "zlv/profile.h"

namespace zlvo::settings {

namespace {
// A function-local static is built at first use, so settings can be read whatever the order in
// which the program's other statics start.
Backend& Current() {
    static Backend backend;
    return backend;
}
std::map<std::string, std::string>& SessionPasswords() {
    static std::map<std::string, std::string> passwords;
    return passwords;
}
// Session passwords are stored and looked up under this form, so "UserPSW" and "userpsw" are one
// entry; a null key becomes the empty string.
std::string Lower(const char* key) {
    std::string s(key ? key : "");
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// Replaces all four members at once: one left empty goes back to its default, even if the previous
// back end had set it.
void SetBackend(Backend backend) { Current() = std::move(backend); }

std::string Get(const char* key, const std::string& def) {
    if (Current().get) return Current().get(key, def);
    return zlv::profile::GetUserString(kSection, key, def);
}

int GetInt(const char* key, int def) {
    const std::string value = Get(key, std::string());
    if (value.empty()) return def;
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // When strtol reads no digits, end stays at the start and the default is returned: "abc" gives
    // def, while "12abc" gives 12.
    return end == value.c_str() ? def : static_cast<int>(n);
}

bool Set(const char* key, const std::string& value) {
    if (Current().set) return Current().set(key, value);
    return zlv::profile::WriteUserString(kSection, key, value.c_str());
}

namespace {
// The order matters: a password set during this run hides the one in the profile, which
// SetPassword leaves unchanged.
std::string GetPasswordUnnoted(const char* key, const std::string& def) {
    if (Current().getPassword) return Current().getPassword(key, def);
    auto it = SessionPasswords().find(Lower(key));
    if (it != SessionPasswords().end()) return it->second;
    return zlv::profile::GetUserString(kSection, key, def);
}
} // namespace

// Notes whatever is returned, the caller's default included, so that a recording can mask it from
// the first read on.
std::string GetPassword(const char* key, const std::string& def) {
    std::string value = GetPasswordUnnoted(key, def);
    NoteSecret(value);
    return value;
}

bool SetPassword(const char* key, const std::string& value) {
    if (Current().setPassword) return Current().setPassword(key, value);
    SessionPasswords()[Lower(key)] = value;
    return true;
}

} // namespace zlvo::settings

namespace zlvo {

namespace {
std::vector<std::string>& Secrets() {
    static std::vector<std::string> secrets;
    return secrets;
}
} // namespace

namespace {
std::function<void(int)>& CommandTap() {
    static std::function<void(int)> tap;
    return tap;
}
} // namespace

void NoteFrameCommand(int id) {
    if (CommandTap()) CommandTap()(id);
}
void SetFrameCommandTap(std::function<void(int id)> tap) { CommandTap() = std::move(tap); }

namespace {
std::function<void()>& TickTap() {
    static std::function<void()> tap;
    return tap;
}
bool g_holdTicks = false;
} // namespace

void SetParserTickTap(std::function<void()> tap) { TickTap() = std::move(tap); }
void HoldParserTicks(bool hold) { g_holdTicks = hold; }
// A held tick returns before the tap is told, so a recorder sees just the ticks that reach the
// parser.
bool PassParserTick() {
    if (g_holdTicks) return false;
    if (TickTap()) TickTap()();
    return true;
}

namespace {
std::function<void()>& ScriptTickTap() {
    static std::function<void()> tap;
    return tap;
}
bool g_holdScriptTicks = false;
} // namespace

void SetScriptTickTap(std::function<void()> tap) { ScriptTickTap() = std::move(tap); }
void HoldScriptTicks(bool hold) { g_holdScriptTicks = hold; }
// Has its own flag and tap, so holding the parser's ticks does not hold the script's.
bool PassScriptTick() {
    if (g_holdScriptTicks) return false;
    if (ScriptTickTap()) ScriptTickTap()();
    return true;
}

void NoteSecret(const std::string& secret) {
    // "0" and "" are the setting defaults, not secrets.
    if (secret.empty() || secret == "0") return;
    // Keeps each password once, in the order first noted.
    for (const std::string& s : Secrets())
        if (s == secret) return;
    Secrets().push_back(secret);
}

// Refers to the live list, so a later NoteSecret can add to it and invalidate iterators a caller
// still holds.
const std::vector<std::string>& NotedSecrets() { return Secrets(); }

} // namespace zlvo
