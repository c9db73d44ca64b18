// The checks of the Settings, Advanced Modem and Advanced Dial dialogs as functions of the typed
// fields: each stores what it has checked into a working record, in the dialogs' order, and stops
// at the first refusal with the message to show and the field to focus.
#pragma once

#include <functional>
#include <string>

#include "modem_db.h"
#include "notice.h"
#include "phone_book.h"
#include "profile_db.h"

namespace zlvo::setup {

// Fields a refusal can focus.
enum class Field {
    None, Location, AreaCode, Phone, Account, AccountPassword, ScreenName, Password, Modem,
    ModemInit, ModemReset, Escape, CommaSeconds, CallWaiting, ConnectWait, Retries, UserPrefix,
};

struct Refusal {
    Field field = Field::None;
    Notice notice;
    explicit operator bool() const { return field != Field::None; }
};

// Answers a Yes/No question; true for Yes.
using Ask = std::function<bool(const Notice&)>;

// What the Settings dialog holds when OK (or an Advanced button) is pressed.
struct SettingsForm {
    std::string location, areaCode, phone, account, accountPassword, screenName, password;
    int port = 0, speed = 0, modem = 0, network = 0;
    std::string networkName;
};

// Outcome of the Settings checks apart from the record: the two passwords as typed, and whether
// the service password differs from a stored non-empty one (then the old one must be confirmed).
struct SettingsOutcome {
    Refusal refusal;
    std::string password, accountPassword;
    bool needsOldPassword = false;
};

// Steps 1 to 9 and the preparation of step 10. `storedPassword` is the record's service password in
// plain form. Stores into `record` as it goes, except the two password fields, which the caller
// protects. `modems` gives the strings of a newly chosen modem.
SettingsOutcome CheckSettings(const SettingsForm& form, const std::string& storedPassword, const ModemTable& modems,
                              SetupRecord& record);
// What follows step 10: port, speed, the strings of a changed modem and the recomposed strings.
Refusal FinishSettings(const SettingsForm& form, const ModemTable& modems, SetupRecord& record);

// The area code rule: 3 digits, value 99 to 999, second digit 0 or 1.
bool IsValidAreaCode(const std::string& code);

struct ModemForm {
    std::string init, reset, escape, commaSeconds;
};
// Advanced Modem Settings, OK. Recomposes the initialisation string when all is well.
Refusal CheckAdvancedModem(const ModemForm& form, SetupRecord& record);
// The fields as the dialog shows them for `record`.
ModemForm ModemFormOf(const SetupRecord& record);

struct DialForm {
    bool touchTone = true, callWaitingOff = false;
    std::string callWaiting, connectWait, retries, userPrefix;
};
// Advanced Dial Settings, OK. `ask` answers the default-code question; warnings that do not stop
// the dialog are appended to `notices`. Recomposes the dial prefix when all is well.
Refusal CheckAdvancedDial(const DialForm& form, const Ask& ask, Notices& notices, SetupRecord& record);
DialForm DialFormOf(const SetupRecord& record);

// The location a first run makes for the demo service built into the client: COM2 (the built-in
// port), network "Direct" (no login script), the book's first Direct number at 9600 in area 212,
// and the demo carrier account. The screen name and password go through the Settings checks, so a
// refusal carries the Settings dialog's message. Returns the record, ready to append, and the plain
// passwords for the caller to protect.
inline constexpr const char* kDemoLocationName = "Demo service";
struct DemoSetup {
    Refusal refusal;
    SetupRecord record;
    std::string password, accountPassword;
};
DemoSetup MakeDemoSetup(const std::string& screenName, const std::string& password, const std::string& account,
                        const std::string& accountPassword, const ModemTable& modems, const PhoneBook& book);

// Texts shared with the dialogs.
std::string NonNumeric(const std::string& fieldName);

} // namespace zlvo::setup
