// The "Zelvo Online" settings section as the client's windows read it, through a replaceable back
// end: the user profile by default, with passwords never written in the clear. (The request path to
// the parser is ui/requests.h.)
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zlvo::settings {

inline constexpr const char* kSection = "Zelvo Online";

std::string Get(const char* key, const std::string& def = {});
int GetInt(const char* key, int def);
bool Set(const char* key, const std::string& value);
// Passwords ("UserPSW", "NetworkPSW"): the password itself, unprotected, before any length limit.
std::string GetPassword(const char* key, const std::string& def = {});
bool SetPassword(const char* key, const std::string& value);

struct Backend {
    std::function<std::string(const char* key, const std::string& def)> get;
    std::function<bool(const char* key, const std::string& value)> set;
    std::function<std::string(const char* key, const std::string& def)> getPassword;
    std::function<bool(const char* key, const std::string& value)> setPassword;
};
// Members left empty keep the defaults: plain keys in the user profile; passwords read from the
// profile (a plain legacy value is the password) and, without a credential store, kept for this
// run only rather than written in the clear.
void SetBackend(Backend backend);

} // namespace zlvo::settings

namespace zlvo {

// The frame tells every command it runs; a call recorder keeps the user's call commands.
void NoteFrameCommand(int id);
void SetFrameCommandTap(std::function<void(int id)> tap);
// The parser's one-second tick as the frame gives it: a recorder keeps each one, and a replay holds
// the frame's own ticks back to give the recorded ones at their place (the tick moves the parser's
// reply watchdog, so it changes what the client sends next).
void SetParserTickTap(std::function<void()> tap);
void HoldParserTicks(bool hold);
// True when the frame's tick may reach the parser (telling the tap first).
bool PassParserTick();
// The same for the login script's one-second tick (the script's waits count it).
void SetScriptTickTap(std::function<void()> tap);
void HoldScriptTicks(bool hold);
bool PassScriptTick();

// The passwords this run has read or been given (Settings, the carrier account, prompts), so that
// a call recording can mask them. Kept in memory only.
void NoteSecret(const std::string& secret);
const std::vector<std::string>& NotedSecrets();

} // namespace zlvo
