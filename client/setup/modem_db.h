// The modem database MODEM.DAT and the two strings composed from a setup for the dialler: the modem
// initialisation string with its S-register settings, and the dial prefix.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "notice.h"
#include "profile_db.h"

namespace zlvo::setup {

inline constexpr const char* kModemFileName = "MODEM.DAT";
inline constexpr int kMaxModems = 100;

struct ModemEntry {
    std::string name;  // up to 40
    std::string init;  // up to 40
    std::string reset; // up to 40
};
using ModemTable = std::vector<ModemEntry>;

// The text of the file built when none exists.
std::string DefaultModemFile();

// Loads `path`, building the default file first when it is missing. Everything the user must be
// told is appended to `notices` in order. Returns the table, or nothing when loading failed.
std::optional<ModemTable> LoadModemTable(const std::string& path, Notices& notices);
// The same on the text of an existing file.
std::optional<ModemTable> ParseModemTable(const std::string& text, Notices& notices);

// The initialisation string of `record` with S2 (escape), S8 (comma pause) and S7 (connect wait)
// settings recomposed. Returns false, leaving `out` empty, when the result would not fit the
// 40-character field.
bool ComposeModemInit(const SetupRecord& record, std::string& out);
// The dial command and prefixes ("ATDT*70,9,"). Always fits its field.
std::string ComposeDialPrefix(const SetupRecord& record);
// Default call-waiting code for a dial mode (1 touch tone, 0 pulse).
const char* DefaultCallWaiting(int dialMode);

// Message shown when a composed initialisation string would be too long.
extern const char* const kInitTooLong;

} // namespace zlvo::setup
