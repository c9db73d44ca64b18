// Connection setup for the client shell: the setup directory, the settings section and protected passwords.
//
// Every function works in the current directory (ZLVO.PRF, MODEM.DAT, ZLVO.FBK live there) and on
// the "Zelvo Online" section of the user profile. All of them run on the GUI thread.
#pragma once

#include <string>

class QWidget;

namespace zlvo::setup {

// Name of the settings section in the user profile.
inline constexpr const char* kSettingsSection = "Zelvo Online";

// Frame command 1002 (menu Communications, sign-on button "Communications Setup"): the Directory
// dialog over ZLVO.PRF, modal over `parent`. Returns 1 when the user left it with "Logon to Service"
// (the frame then posts 1017), 0 otherwise (the frame posts 1003). On OK and Logon the active setup
// has been copied into the settings section before it returns.
int OpenDirectory(QWidget* parent);
// The same as OpenDirectory, under the name the menus use.
int RunCommunicationsSetup(QWidget* parent);

// The first run: true while no connection setup was ever made (no setup in ZLVO.PRF, no screen
// name and no active configuration ever written to the settings section).
bool NeedsFirstRun();
// Makes the "Demo service" location (the built-in demo service, network "Direct") after asking for
// a screen name and a password in one dialog over `parent`, and makes it the active setup in
// ZLVO.PRF and the settings section. True when it was made; false when cancelled or refused.
bool RunFirstRun(QWidget* parent);

// Copies the settings section's screen name and password into the active record of ZLVO.PRF.
// Call it every time the frame puts its menus into the offline state. Silent on every failure.
void SyncScreenNameBack();

// Plain settings of the section (key names match without regard to case).
std::string ReadSetting(const char* key, const std::string& def = {});
int ReadSettingInt(const char* key, int def);
bool WriteSetting(const char* key, const std::string& value);

// Protected settings: "UserPSW" and "NetworkPSW" (also spelt "NetWorkPSW"). ReadPassword returns the
// password itself: a stored reference is resolved through the credential store, a plain legacy
// value is returned unchanged, `def` when the key is missing; "" when a reference cannot be
// resolved. WritePassword stores the password in the credential store and writes only its short
// reference; where no store is reachable the user is told once and the password is kept for this
// run only. Returns false when the settings file could not be written.
std::string ReadPassword(const char* key, const std::string& def = {});
bool WritePassword(const char* key, const std::string& password);

// Named settings with their defaults when missing.
std::string ScreenName();                // "UserID", default ""
bool SetScreenName(const std::string& name);
std::string ConfigurationName();         // "ConfigurationName", default ""
int FirstTimeMessage();                  // "FirstTimeMessage", default 1; 0 stops the rules dialog
bool SetFirstTimeMessage(int value);
int MyListingArea();                     // "MyListingArea", default 0: 0 New York, 1 Philadelphia, 2 Chicago
bool SetMyListingArea(int area);

// What the dialler reads at dial time, with the dialler's defaults (passwords resolved).
struct DialSettings {
    std::string modemInit;       // "ModemInit", default "ATZV1E1&C1&D2"
    std::string dialPrefix;      // "DialPrefix", default "ATDT"
    std::string phoneNumber;     // "PhoneNumber", default "0"
    std::string networkId;       // "NetworkID", default "0"
    std::string networkPassword; // "NetworkPSW", default "0"
    int networkScript = 0;       // "NetworkScript", default 0: no login script
    std::string scriptName;      // "ScriptName", default "MSC"
    int comPort = 1;             // "ComPort", 0-based, default 1 (COM2)
    int baudRate = 1;            // "BaudRate", speed index, default 1 (9600)
    // Non-empty when PhoneNumber or DialPrefix holds characters a modem would not take as part of a
    // number (they could end the dial command and start another): the dialler shows this text
    // (caption "Error") and does not dial.
    std::string problem;
};
DialSettings ReadDialSettings();

// Where the passwords are kept, in words, for the About box: the password store, or the notice that
// none runs with its reason (the notice itself is shown only once, the first time it applies).
std::string PasswordStoreStatus();

// The window over which setup messages without an owner (the one-time notice that no credential
// store is running, the missing MODEM.DAT notice) are shown; null means no owner.
void SetMessageParent(QWidget* parent);

} // namespace zlvo::setup
