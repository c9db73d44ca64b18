// ZLVO.PRF on disk, the settings section, and the protected passwords they hold.
#include <set>
#include <sys/stat.h>

#include "credentials.h"
#include "messages.h"
#include "setup.h"
#include "setup_store.h"
#include "text_rules.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace zlvo::setup {
namespace {

// Keeps the profile file and the settings section in step, with passwords held as references into
// a credential store wherever one can keep them. Loading creates a missing file and moves plain
// passwords into the store; saving protects, writes, and only then forgets store items that
// nothing refers to any more. WriteActiveSetup copies the active setup into the settings, and
// SyncScreenNameBackAt carries screen name and password the other way. One reference can therefore
// stand in both places, so an item is forgotten only after both have been searched for it.
constexpr const char* kPasswordKeys[] = {"UserPSW", "NetworkPSW"};

// True for whatever stat can reach, a directory included. A failure of any kind counts as absent,
// so LoadProfileFile then tries to create the file.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Looks at all 16 slots and not just the first nSetups(), because unused records keep their bytes
// and may still hold a reference. Empty fields and plain values are left out, and a reference used
// by several setups appears once.
std::set<std::string> ReferencesOf(const ProfileDatabase& db) {
    std::set<std::string> refs;
    for (int i = 0; i < kMaxSetups; ++i) {
        const SetupRecord r = db.Record(i);
        for (const std::string* v : {&r.szPassword, &r.szAccountPassword})
            if (credentials::IsReference(*v)) refs.insert(*v);
    }
    return refs;
}

// A file that cannot be read or parsed gives an empty set. SaveProfileFile then has no candidates
// to forget, so items of a damaged file stay in the store.
std::set<std::string> ReferencesOnDisk(const std::string& path) {
    std::string bytes;
    ProfileDatabase db;
    if (!zlv::ReadWholeFile(path, bytes) || !db.Parse(bytes, nullptr)) return {};
    return ReferencesOf(db);
}

// Covers both password keys together, since replacing one must not drop an item the other still
// names.
std::set<std::string> SettingReferences() {
    std::set<std::string> refs;
    for (const char* key : kPasswordKeys) {
        const std::string v = zlv::profile::GetUserString(kSettingsSection, key);
        if (credentials::IsReference(v)) refs.insert(v);
    }
    return refs;
}

// Forgets every reference of `candidates` that is not in `inUse`.
void ForgetUnused(const std::set<std::string>& candidates, const std::set<std::string>& inUse) {
    for (const std::string& ref : candidates)
        if (!inUse.count(ref)) credentials::Forget(ref);
}

bool PutSetting(const char* key, const std::string& value) {
    return zlv::profile::WriteUserString(kSettingsSection, key, value.c_str());
}

// The stored form of a record's password to copy elsewhere: a reference as it is; a legacy plain
// value protected, and the record changed to the reference when the store keeps it for good.
std::string ProtectedFieldOf(ProfileDatabase& db, int index, bool account) {
    SetupRecord r = db.Record(index);
    std::string& field = account ? r.szAccountPassword : r.szPassword;
    // Nothing to protect here: an empty password stays empty, and a reference is shared as it is,
    // so setting and record name the same store item.
    if (field.empty() || credentials::IsReference(field)) return field;
    const std::string ref = ProtectPassword(field, account ? "account password of " + r.szLocation : "password of " + r.szLocation);
    // A memory-only reference means nothing to the next run. The record then keeps its plain
    // value, while the caller still gets a reference that works in this run.
    if (!credentials::IsMemoryOnly(ref)) {
        field = ref;
        db.PutRecord(index, r);
        db.SetModified(1);
    }
    return ref;
}

// Unlike ReferencesOf this stops at nSetups(), the same range SaveProfileFile protects, so a plain
// value left in an unused slot does not trigger a save at every load.
bool HasPlainPasswords(const ProfileDatabase& db) {
    for (int i = 0; i < db.nSetups(); ++i) {
        const SetupRecord r = db.Record(i);
        for (const std::string* v : {&r.szPassword, &r.szAccountPassword})
            if (!v->empty() && !credentials::IsReference(*v)) return true;
    }
    return false;
}

// A plain password of an older settings file moves into the store at its first read, where one
// runs; elsewhere the user learns once why it stays in the file.
void MovePlainSettingIntoStore(const char* key, const std::string& plain) {
    if (!credentials::StoreAvailable()) {
        credentials::TellPlainKept(zlv::profile::UserProfilePath());
        return;
    }
    const std::string ref = ProtectPassword(plain, std::string("password (") + key + ")");
    // The plain setting is overwritten only by a reference that outlasts this run; otherwise it
    // stays, as it is the sole lasting copy of the password.
    if (!ref.empty() && !credentials::IsMemoryOnly(ref))
        WriteProtectedSetting(key, ref, nullptr, kProfileFileName);
}

} // namespace

std::string PlainPassword(const std::string& stored) { return credentials::Unprotect(stored); }

std::string ProtectPassword(const std::string& password, const std::string& what) {
    return credentials::Protect(password, "Zelvo Online " + what);
}

LoadedProfile LoadProfileFile(const std::string& path) {
    LoadedProfile out;
    // A missing file is first written as an empty database and then read back below like any
    // other, so creation and normal loading share one path and one set of checks.
    if (!Exists(path)) {
        ProfileDatabase fresh;
        fresh.SetModified(0);
        if (!zlv::WriteFileAtomic(path, fresh.Bytes())) {
            out.status = LoadStatus::CreateFailed;
            return out;
        }
    }
    std::string bytes;
    if (!zlv::ReadWholeFile(path, bytes)) {
        out.status = LoadStatus::Unreadable;
        return out;
    }
    if (!out.db.Parse(bytes, &out.problem)) {
        out.status = LoadStatus::Damaged;
        return out;
    }
    // The modified flag tells of changes in this session, so whatever value the file carried is
    // dropped.
    out.db.SetModified(0);
    // Plain passwords of an older file move into the store now (SaveProfileFile protects them).
    if (HasPlainPasswords(out.db)) {
        if (credentials::StoreAvailable())
            SaveProfileFile(path, out.db);
        else
            credentials::TellPlainKept(path);
        // Protecting a password sets the flag to 1 inside SaveProfileFile. It is cleared again so
        // the caller does not take the move into the store for an edit by the user.
        out.db.SetModified(0);
    }
    return out;
}

std::string BackupFile(const std::string& path) {
    std::string bytes;
    if (!zlv::ReadWholeFile(path, bytes)) return {};
    std::string target = path + ".bak";
    // Earlier backups are not overwritten: the names tried are .bak, .bak2, .bak3 and so on up to
    // .bak999. If that last one exists too, the result is an empty string, as it is when reading
    // or writing fails.
    for (int n = 2; Exists(target) && n < 1000; ++n) target = path + ".bak" + std::to_string(n);
    if (Exists(target) || !zlv::WriteFileAtomic(target, bytes)) return {};
    return target;
}

bool SaveProfileFile(const std::string& path, ProfileDatabase& db, std::string* error) {
    // Without a store the plain values are written as they are. Protecting them would yield
    // references that are lost with the process.
    if (credentials::StoreAvailable()) {
        for (int i = 0; i < db.nSetups(); ++i) {
            ProtectedFieldOf(db, i, false);
            ProtectedFieldOf(db, i, true);
        }
    }
    // The old file's references must be collected before the write replaces it, as they are the
    // candidates for removal. If the write fails, nothing is forgotten and the old file's
    // references stay usable.
    const std::set<std::string> before = ReferencesOnDisk(path);
    if (!zlv::WriteFileAtomic(path, db.Bytes(), error)) return false;
    // Example: the file held A and B, the new database holds B and C, and UserPSW still names A.
    // Then A, B and C are in use and nothing is forgotten; once UserPSW changes, A can go.
    std::set<std::string> inUse = ReferencesOf(db);
    inUse.merge(SettingReferences());
    ForgetUnused(before, inUse);
    return true;
}

bool WriteProtectedSetting(const char* key, const std::string& stored, const ProfileDatabase* db,
                           const std::string& profilePath) {
    // Read before the write, since afterwards the setting no longer tells which store item it
    // named.
    const std::string old = zlv::profile::GetUserString(kSettingsSection, key);
    if (!PutSetting(key, stored)) return false;
    // An unchanged reference must not be a candidate. A replaced one goes only if no setting, no
    // record on disk and no record of `db` names it; `db` matters when it holds references that
    // are not saved yet.
    if (credentials::IsReference(old) && old != stored) {
        std::set<std::string> inUse = SettingReferences();
        inUse.merge(ReferencesOnDisk(profilePath));
        if (db) inUse.merge(ReferencesOf(*db));
        ForgetUnused({old}, inUse);
    }
    return true;
}

bool WriteActiveSetup(ProfileDatabase& db, const std::string& profilePath) {
    const int active = db.nActive();
    // With no active setup the flag and the two names are reset, while the remaining settings,
    // passwords included, keep their last values.
    if (active < 0) {
        bool ok = PutSetting("ActiveConfiguration", "0");
        ok = PutSetting("ConfigurationName", "") && ok;
        return PutSetting("UserId", "") && ok;
    }
    // These calls may turn plain passwords in `db` into references and set its modified flag. This
    // function does not write the profile file, so saving `db` is left to the caller.
    const std::string password = ProtectedFieldOf(db, active, false);
    const std::string accountPassword = ProtectedFieldOf(db, active, true);
    const SetupRecord r = db.Record(active);
    bool ok = PutSetting("ActiveConfiguration", "1");
    // The write stands before `&& ok` so that it still runs after an earlier failure; the other
    // way round, one failed key would skip all later ones. The result is true only if every write
    // succeeded.
    ok = PutSetting("ConfigurationName", r.szLocation) && ok;
    ok = PutSetting("NetworkScript", std::to_string(r.nNetwork)) && ok;
    ok = PutSetting("ScriptName", r.szNetworkName) && ok;
    ok = PutSetting("UserId", r.szScreenName) && ok;
    ok = WriteProtectedSetting("UserPSW", password, &db, profilePath) && ok;
    ok = PutSetting("NetworkID", r.szAccount) && ok;
    ok = WriteProtectedSetting("NetworkPSW", accountPassword, &db, profilePath) && ok;
    ok = PutSetting("ComPort", std::to_string(r.nPort)) && ok;
    ok = PutSetting("BaudRate", std::to_string(r.nSpeed)) && ok;
    ok = PutSetting("PhoneNumber", r.szPhoneNumber) && ok;
    ok = PutSetting("ModemInit", r.szModemInit) && ok;
    ok = PutSetting("ModemReset", r.szModemReset) && ok;
    ok = PutSetting("EscapeCharacter", r.szEscape) && ok;
    ok = PutSetting("DialPrefix", r.szDialPrefix) && ok;
    return PutSetting("ErrorRetryCount", std::to_string(r.nRetries)) && ok;
}

void SyncScreenNameBackAt(const std::string& path) {
    std::string bytes;
    ProfileDatabase db;
    if (!zlv::ReadWholeFile(path, bytes) || !db.Parse(bytes, nullptr)) return;
    const int active = db.nActive();
    if (active < 0) return;
    const std::string screenName = Fit(zlv::profile::GetUserString(kSettingsSection, "UserID"), kScreenNameWidth);
    std::string stored = zlv::profile::GetUserString(kSettingsSection, "UserPSW");
    const std::string password = PlainPassword(stored);
    // An empty name or password in the settings does not overwrite what the record has.
    if (screenName.empty() || password.empty()) return;
    SetupRecord r = db.Record(active);
    const SetupRecord before = r;
    r.szScreenName = screenName;
    // Plain texts are compared because the stored forms can differ for the same password, for
    // instance a reference in the settings and a legacy plain value in the record.
    if (PlainPassword(r.szPassword) != Fit(password, kPasswordWidth)) {
        // A plain setting is protected for the record; a password this run keeps only in memory
        // would be gone next time, so the record then keeps the one it has.
        if (!credentials::IsReference(stored)) stored = ProtectPassword(Fit(password, kPasswordWidth), "password of " + r.szLocation);
        if (!credentials::IsMemoryOnly(stored)) r.szPassword = stored;
    }
    // An unchanged record normally means no write. The exception is a file with plain passwords
    // while a store is available, because saving is what moves them.
    if (r == before && !(HasPlainPasswords(db) && credentials::StoreAvailable())) return;
    db.PutRecord(active, r);
    db.SetModified(1);
    SaveProfileFile(path, db);
}

// --- setup.h ---------------------------------------------------------------------------------

void SyncScreenNameBack() {
    InstallStoreNotice();
    SyncScreenNameBackAt(kProfileFileName);
}

std::string ReadSetting(const char* key, const std::string& def) {
    return zlv::profile::GetUserString(kSettingsSection, key, def);
}

int ReadSettingInt(const char* key, int def) { return zlv::profile::GetUserInt(kSettingsSection, key, def); }

bool WriteSetting(const char* key, const std::string& value) { return PutSetting(key, value); }

std::string ReadPassword(const char* key, const std::string& def) {
    InstallStoreNotice();
    // A marker as default separates a missing key, which yields `def`, from a key stored empty,
    // which yields an empty password.
    const std::string none = "\x01missing";
    const std::string stored = zlv::profile::GetUserString(kSettingsSection, key, none);
    if (stored == none) return def;
    // The value returned below comes from the copy read above, so the caller gets the same
    // password whether or not the move succeeds.
    if (!stored.empty() && !credentials::IsReference(stored)) MovePlainSettingIntoStore(key, stored);
    return PlainPassword(stored);
}

bool WritePassword(const char* key, const std::string& password) {
    InstallStoreNotice();
    const std::string label = std::string("password (") + key + ")";
    return WriteProtectedSetting(key, ProtectPassword(password, label), nullptr, kProfileFileName);
}

std::string ScreenName() { return ReadSetting("UserID"); }
bool SetScreenName(const std::string& name) { return WriteSetting("UserID", name); }
std::string ConfigurationName() { return ReadSetting("ConfigurationName"); }
int FirstTimeMessage() { return ReadSettingInt("FirstTimeMessage", 1); }
bool SetFirstTimeMessage(int value) { return WriteSetting("FirstTimeMessage", std::to_string(value)); }
int MyListingArea() { return ReadSettingInt("MyListingArea", 0); }
// The cast writes a negative area as its unsigned value, so -1 is stored as 4294967295 where int
// has 32 bits.
bool SetMyListingArea(int area) { return WriteSetting("MyListingArea", std::to_string(static_cast<unsigned>(area))); }

DialSettings ReadDialSettings() {
    DialSettings s;
    s.modemInit = ReadSetting("ModemInit", "ATZV1E1&C1&D2");
    s.dialPrefix = ReadSetting("DialPrefix", "ATDT");
    s.phoneNumber = ReadSetting("PhoneNumber", "0");
    s.networkId = ReadSetting("NetworkID", "0");
    s.networkPassword = ReadPassword("NetworkPSW", "0");
    s.networkScript = ReadSettingInt("NetworkScript", 0);
    s.scriptName = ReadSetting("ScriptName", "MSC");
    s.comPort = ReadSettingInt("ComPort", 1);
    s.baudRate = ReadSettingInt("BaudRate", 1);
    // The length test comes first because substr(3) throws on a shorter string. "ATDT" passes if
    // its rest "T" is accepted by IsDialling; a bare "ATD" has only three characters and is
    // refused. A bad prefix or number sets `problem`, but the settings are still returned in full.
    const bool prefixOk = s.dialPrefix.size() >= 4 && Upper(s.dialPrefix.substr(0, 3)) == "ATD" &&
                          IsDialling(s.dialPrefix.substr(3));
    if (!prefixOk || !IsDialling(s.phoneNumber))
        s.problem = "The telephone number or dial prefix of the connection setup contains characters that cannot be "
                    "dialled. Please check them in Communications Setup.";
    return s;
}

} // namespace zlvo::setup
