// Protected passwords: the password goes to the desktop's credential store (Secret Service) and
// only a short reference to it is written into files. Without a reachable store the password is
// kept in this process only, and the user is told once.
//
// A reference is "~" followed by seven letters or digits, so it fits the narrowest password field
// (8 characters) and cannot be mistaken for a password typed in the dialogs, which hold letters and
// digits only. A stored value that is not a reference is a legacy plain password.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zlvo::setup::credentials {

bool IsReference(std::string_view stored);

// True when the credential store answers and its default collection is unlocked. Probed once per
// process. The user is told (once) when a password has to be kept in memory or cannot be read.
bool StoreAvailable();

// Stores `password` and returns the reference to write in its place; "" for an empty password.
// `label` names the item in the store ("Zelvo Online password (UserPSW)").
std::string Protect(const std::string& password, const std::string& label);

// The password a stored value stands for: a reference resolved (this run's memory first, then
// the store), a legacy plain value unchanged. A reference that cannot be resolved gives "".
std::string Unprotect(const std::string& stored);

// Removes the store item (or memory entry) behind a reference; nothing for other values.
void Forget(const std::string& stored);

// Called, once per process, when the store is found missing. The default writes to stderr; the
// setup dialogs install one that shows a message box.
void SetUnavailableHandler(std::function<void(const std::string& text)> handler);
bool HasUnavailableHandler();
extern const char* const kStoreMissingText;

// Tells the user, once per process, that a plain password found in `file` stays there because no
// store runs (through the same handler as the missing-store notice).
void TellPlainKept(const std::string& file);

// Why no store is reachable, in words ("" while one is).
std::string UnavailableReason();

// True for a reference this run keeps in memory only (it will not resolve in the next run).
bool IsMemoryOnly(const std::string& stored);

// For a call replay: its passwords are stand-ins ('*' of the recorded length), kept in this process
// only; the desktop's store is neither asked (a locked or missing one would hold the replay up)
// nor given them, and nobody is told it is not used.
void KeepInMemoryOnly();

// For tests: forgets the probe result, the notice and the memory-only passwords; or acts as if no
// store were reachable.
void ResetForTesting();
void ForceUnavailableForTesting();

} // namespace zlvo::setup::credentials
