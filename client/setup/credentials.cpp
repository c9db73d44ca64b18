// Protected passwords through libsecret, with a memory-only fallback when no store is reachable.
#include "credentials.h"

#include <libsecret/secret.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>

namespace zlvo::setup::credentials {

// Swaps passwords for short references and back, using the desktop store or, failing that, a map
// in this process. Protect writes to one of the two places; Unprotect and Forget look in the map
// first and then in the store. They share one State, which caches the probe result, the reason for
// a missing store and which notices were already given.
const char* const kStoreMissingText =
    "No password store is running on this desktop, so your passwords cannot be saved safely. "
    "They will be kept only until Zelvo Online is closed, and you will have to enter them again next time.";

namespace {

// Store, lookup and clear must use this same schema, because libsecret matches items by its name
// and by the "ref" attribute. Renaming either would leave items saved earlier impossible to find.
// The entry with a null name ends the attribute list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.zelvo.Online.Password", SECRET_SCHEMA_NONE,
        {{"ref", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

struct State {
    // Empty means not probed yet, which is different from false, a probe that failed.
    std::optional<bool> available;
    std::string reason; // why no store is reachable, in words
    bool told = false;
    bool toldPlainKept = false;
    std::map<std::string, std::string> memory; // reference -> password, this run only
    std::function<void(const std::string&)> handler;
};

State& Global() {
    static State state;
    return state;
}

// The flag is set before the handler runs, so a handler that leads back here does not show the
// notice twice.
void TellOnce() {
    State& s = Global();
    if (s.told) return;
    s.told = true;
    if (s.handler)
        s.handler(kStoreMissingText);
    else
        std::fprintf(stderr, "zlvo: %s\n", kStoreMissingText);
}

// Gives text to append to a reason: a message "timed out" becomes ": timed out", and a missing
// error becomes an empty string.
std::string ErrorText(GError* error) {
    return error && error->message ? std::string(": ") + error->message : std::string();
}

// Needs two things: a service that answers and a default collection that is unlocked. Each failing
// path leaves its cause in State::reason for UnavailableReason.
bool Probe() {
    State& s = Global();
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service == nullptr) {
        s.reason = "no password store (Secret Service) answers on this desktop's session bus" + ErrorText(error);
        if (error) g_error_free(error);
        return false;
    }
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    bool ok = false;
    if (collection != nullptr) {
        ok = !secret_collection_get_locked(collection);
        if (!ok) s.reason = "the password store's default keyring is locked";
        g_object_unref(collection);
    } else {
        s.reason = "the password store has no default keyring" + ErrorText(error);
    }
    // Can be freed here because ErrorText has already copied the message into the reason.
    if (error) g_error_free(error);
    g_object_unref(service);
    return ok;
}

// Draws seven characters from 62, about 3.5 trillion combinations. The upper bound 61 is the index
// of the last digit; 62 would pick the string's terminating null. A reference already held in this
// run's memory is drawn again.
std::string NewReference() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device device;
    std::uniform_int_distribution<int> pick(0, 61);
    for (;;) {
        std::string ref = "~";
        for (int i = 0; i < 7; ++i) ref += kChars[pick(device)];
        if (!Global().memory.count(ref)) return ref;
    }
}

} // namespace

// "~aB3xY9z" passes, "~abc" fails on length and "abcdefgh" on its first character. The length test
// comes first, so an empty value is not indexed.
bool IsReference(std::string_view stored) {
    if (stored.size() != 8 || stored[0] != '~') return false;
    for (char c : stored.substr(1))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Setting the availability in advance keeps StoreAvailable from probing, and setting both flags
// silences TellOnce and TellPlainKept.
void KeepInMemoryOnly() {
    State& s = Global();
    s.available = false;
    s.reason = "a call replay keeps its passwords in memory";
    s.told = true;
    s.toldPlainKept = true;
}

// The first answer is kept, so a keyring unlocked later in the run is not noticed. Protect can
// still turn true into false when a save fails.
bool StoreAvailable() {
    State& s = Global();
    if (!s.available) s.available = Probe();
    return *s.available;
}

std::string Protect(const std::string& password, const std::string& label) {
    if (password.empty()) return {};
    const std::string ref = NewReference();
    if (StoreAvailable()) {
        GError* error = nullptr;
        const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                           password.c_str(), nullptr, &error, "ref", ref.c_str(), nullptr);
        if (error) g_error_free(error);
        if (stored) return ref;
        // The store went away or refused: fall back to this run's memory, as without a store.
        Global().available = false;
        Global().reason = "the password store refused to keep the password";
    }
    // Reached both without a store and after a failed save; the caller gets a reference of the
    // same form either way.
    TellOnce();
    Global().memory[ref] = password;
    return ref;
}

std::string Unprotect(const std::string& stored) {
    if (!IsReference(stored)) return stored;
    State& s = Global();
    if (auto it = s.memory.find(stored); it != s.memory.end()) return it->second;
    if (!StoreAvailable()) {
        TellOnce();
        return {};
    }
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(Schema(), nullptr, &error, "ref", stored.c_str(), nullptr);
    // A failed lookup and an item that does not exist both give an empty string, so callers cannot
    // tell them apart.
    if (error) {
        g_error_free(error);
        return {};
    }
    if (password == nullptr) return {};
    // Copied first, because the buffer belongs to libsecret and has to go back through
    // secret_password_free.
    std::string out = password;
    secret_password_free(password);
    return out;
}

void Forget(const std::string& stored) {
    if (!IsReference(stored)) return;
    State& s = Global();
    // Protect puts a reference in memory or in the store, not in both, so a hit here ends the
    // work.
    if (s.memory.erase(stored) > 0) return;
    if (!StoreAvailable()) return;
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "ref", stored.c_str(), nullptr);
    if (error) g_error_free(error);
}

void SetUnavailableHandler(std::function<void(const std::string& text)> handler) { Global().handler = std::move(handler); }
bool HasUnavailableHandler() { return static_cast<bool>(Global().handler); }

void TellPlainKept(const std::string& file) {
    State& s = Global();
    if (s.toldPlainKept) return;
    s.toldPlainKept = true;
    const std::string text = "Your password is still written in plain text in " + file +
                             ", because no password store is running on this desktop to keep it "
                             "safely. Start one (for example GNOME Keyring) and Zelvo Online moves "
                             "the password into it the next time it reads it.";
    if (s.handler)
        s.handler(text);
    else
        std::fprintf(stderr, "zlvo: %s\n", text.c_str());
}

std::string UnavailableReason() {
    // Called for its side effect: it makes sure the probe has run and filled in the reason.
    StoreAvailable();
    return Global().available.value_or(false) ? std::string() : Global().reason;
}

bool IsMemoryOnly(const std::string& stored) { return Global().memory.count(stored) > 0; }

void ForceUnavailableForTesting() {
    Global().available = false;
    Global().reason = "no password store in this test";
}

// The handler stays installed; the rest of the state returns to its starting values, so the next
// call probes again.
void ResetForTesting() {
    State& s = Global();
    s.available.reset();
    s.reason.clear();
    s.told = false;
    s.toldPlainKept = false;
    s.memory.clear();
}

} // namespace zlvo::setup::credentials
