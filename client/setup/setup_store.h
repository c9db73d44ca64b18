// ZLVO.PRF on disk and the settings section, with the passwords kept protected: loading with the
// damaged-file checks, saving with legacy plain passwords replaced, and the copies between the
// active setup and the settings section.
#pragma once

#include <string>

#include "profile_db.h"

namespace zlvo::setup {

enum class LoadStatus { Loaded, CreateFailed, Unreadable, Damaged };

struct LoadedProfile {
    LoadStatus status = LoadStatus::Loaded;
    ProfileDatabase db;
    std::string problem; // for Damaged: what is wrong
};

// Reads ZLVO.PRF at `path`, creating an empty one (all 4874 bytes) when it is missing.
LoadedProfile LoadProfileFile(const std::string& path);

// Copies a damaged file beside itself ("ZLVO.PRF.bak", or ".bak2" and up when that exists).
// Returns the copy's path, or "" when no copy could be made.
std::string BackupFile(const std::string& path);

// Writes the whole database. Plain passwords of the stored setups are first replaced by protected
// references (when a store is reachable); store items no longer referenced by the file or the
// settings section are removed afterwards.
bool SaveProfileFile(const std::string& path, ProfileDatabase& db, std::string* error = nullptr);

// Copies the active setup into the settings section (or clears it when none is active). A legacy
// plain password of the record is protected on the way and the record updated to the reference.
bool WriteActiveSetup(ProfileDatabase& db, const std::string& profilePath);

// SyncScreenNameBack on the file at `path`.
void SyncScreenNameBackAt(const std::string& path);

// The password a record field or setting stands for (see credentials::Unprotect).
std::string PlainPassword(const std::string& stored);
// Protects a password typed by the user for a record field; `what` names it for the store's label.
std::string ProtectPassword(const std::string& password, const std::string& what);

// Writes a protected setting and drops the old store item when nothing refers to it any more.
// `db` (may be null) is a database about to be written whose references count as in use.
bool WriteProtectedSetting(const char* key, const std::string& stored, const ProfileDatabase* db,
                           const std::string& profilePath);

} // namespace zlvo::setup
