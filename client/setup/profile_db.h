// The profile database ZLVO.PRF: 16 connection setups in one 4874-byte little-endian file.
//
// The database keeps the file's bytes as read and changes only the fields it is told to change, so
// a file read and written without changes is written back byte for byte, unused records included.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zlvo::setup {

inline constexpr std::size_t kProfileFileSize = 4874;
inline constexpr std::size_t kProfileHeaderSize = 10;
inline constexpr std::size_t kRecordSize = 304;
inline constexpr int kMaxSetups = 16;
inline constexpr const char* kProfileFileName = "ZLVO.PRF";

// Widths of the text fields, terminator included.
inline constexpr std::size_t kLocationWidth = 16, kScreenNameWidth = 9, kPasswordWidth = 9, kAreaCodeWidth = 4,
                             kNetworkNameWidth = 26, kPhoneWidth = 26, kAccountWidth = 16,
                             kAccountPasswordWidth = 16, kModemStringWidth = 41, kEscapeWidth = 2,
                             kDialPrefixWidth = 21, kCallWaitingWidth = 11, kUserPrefixWidth = 5;

// One connection setup, decoded. Text fields hold at most their width minus one characters.
// The two password fields hold what the file holds: a protected reference or a legacy plain value.
struct SetupRecord {
    std::string szLocation;
    std::string szScreenName;
    std::string szPassword;
    int nPort = 0;
    int nSpeed = 0;
    std::string szAreaCode;
    int nNetwork = 0;
    std::string szNetworkName;
    int nBookLine = 0;
    std::string szPhoneNumber;
    std::string szPhoneShown;
    std::string szAccount;
    std::string szAccountPassword;
    int nModem = 0;
    std::string szModemInit;
    std::string szModemReset;
    std::string szEscape;
    int nCommaSeconds = 0;
    int nDialMode = 0;
    std::string szDialPrefix;
    int fCallWaitingOff = 0;
    std::string szCallWaiting;
    int nConnectWait = 0;
    int nRetries = 0;
    std::string szUserPrefix;

    bool operator==(const SetupRecord&) const = default;
};

class ProfileDatabase {
public:
    // A fresh database: fModified 0, no setups, none active, 16 records of zeros.
    ProfileDatabase();

    // Takes the bytes of a file. Returns false, with `problem` saying why, when the size is not
    // 4874 or a header or record field is out of range; the database is then unchanged.
    bool Parse(const std::string& bytes, std::string* problem);
    const std::string& Bytes() const { return m_bytes; }

    int fModified() const;
    void SetModified(int value);
    int nSetups() const;
    int nActive() const; // -1 when none
    void SetActive(int index);

    SetupRecord Record(int index) const;
    // Writes the fields of `record` into slot `index`; the working area and the reserved bytes of
    // the slot keep what they held.
    void PutRecord(int index, const SetupRecord& record);
    // Appends a record after the last setup; false when all 16 are in use.
    bool Append(const SetupRecord& record);
    // Removes setup `index`, moving the later setups down; the freed last slot is cleared.
    // The active setup becomes the first one, or none when no setup is left.
    bool Remove(int index);

private:
    int Get16(std::size_t offset) const;
    void Put16(std::size_t offset, int value);
    void SetSetups(int count);

    std::string m_bytes;
};

// A new setup as the directory's "&New" creates it, with the modem's strings.
SetupRecord NewSetupRecord(const std::string& modemInit, const std::string& modemReset);

} // namespace zlvo::setup
