// The profile database ZLVO.PRF: byte layout, range checks and record edits.
#include "profile_db.h"

#include <cstring>

#include "text_rules.h"

namespace zlvo::setup {
namespace {

// Offsets in the header and in a record.
constexpr std::size_t kModifiedAt = 0, kSetupsAt = 4, kActiveAt = 6, kMaxSetupsAt = 8;

// Keeps the whole profile file as one byte string and reads or edits setups in place at fixed
// offsets. Two tables map byte positions to SetupRecord members, and Record, PutRecord and the
// checks share them, so the layout is stated once. Parse takes over new bytes only after checking
// size, header and each stored setup. The used setups fill the first slots without gaps, with
// their count and the active index in the header; Append and Remove keep it that way.
struct TextField {
    std::size_t offset, width;
    std::string SetupRecord::*member;
    const char* name;
};
// Each of these takes two bytes in the file, whatever the size of int.
struct IntField {
    std::size_t offset;
    int SetupRecord::*member;
};

// Offsets count from the start of the record, and widths include the terminating zero: the
// initialization string runs from 168 to 209, which is 40 characters and the zero. The names
// appear in the messages of RecordProblem.
constexpr TextField kTextFields[] = {
    {10, kLocationWidth, &SetupRecord::szLocation, "Location Name"},
    {26, kScreenNameWidth, &SetupRecord::szScreenName, "Screen Name"},
    {35, kPasswordWidth, &SetupRecord::szPassword, "Password"},
    {48, kAreaCodeWidth, &SetupRecord::szAreaCode, "Local Area Code"},
    {54, kNetworkNameWidth, &SetupRecord::szNetworkName, "Network Connection"},
    {82, kPhoneWidth, &SetupRecord::szPhoneNumber, "Telephone Number"},
    {108, kPhoneWidth, &SetupRecord::szPhoneShown, "Telephone Number"},
    {134, kAccountWidth, &SetupRecord::szAccount, "Account #"},
    {150, kAccountPasswordWidth, &SetupRecord::szAccountPassword, "Account Password"},
    {168, kModemStringWidth, &SetupRecord::szModemInit, "Initialization String"},
    {209, kModemStringWidth, &SetupRecord::szModemReset, "Reset String"},
    {250, kEscapeWidth, &SetupRecord::szEscape, "Escape Character"},
    {256, kDialPrefixWidth, &SetupRecord::szDialPrefix, "Dial Prefix"},
    {279, kCallWaitingWidth, &SetupRecord::szCallWaiting, "Call Waiting"},
    {294, kUserPrefixWidth, &SetupRecord::szUserPrefix, "Dial Prefix"},
};

// A new number needs a row here to be loaded and stored, and a row in kRanges if its value must be
// bounded.
constexpr IntField kIntFields[] = {
    {44, &SetupRecord::nPort},         {46, &SetupRecord::nSpeed},        {52, &SetupRecord::nNetwork},
    {80, &SetupRecord::nBookLine},     {166, &SetupRecord::nModem},       {252, &SetupRecord::nCommaSeconds},
    {254, &SetupRecord::nDialMode},    {277, &SetupRecord::fCallWaitingOff}, {290, &SetupRecord::nConnectWait},
    {292, &SetupRecord::nRetries},
};

// Does no range check; callers check the index first.
std::size_t RecordAt(int index) { return kProfileHeaderSize + kRecordSize * static_cast<std::size_t>(index); }

int Read16(const std::string& bytes, std::size_t offset) {
    const auto lo = static_cast<unsigned char>(bytes[offset]);
    const auto hi = static_cast<unsigned char>(bytes[offset + 1]);
    // The low byte comes first, and the result is signed: FF FF reads as -1, the mark for no
    // active setup. The unsigned casts stop a byte of 80 or more from spreading its sign into the
    // upper bits.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// Checks one stored setup: every text terminated within its field, indexes within their lists.
bool RecordProblem(const std::string& bytes, int index, std::string* problem) {
    const std::size_t base = RecordAt(index);
    for (const TextField& f : kTextFields) {
        // The zero must lie inside the field's own width; one found later would belong to the next
        // field.
        if (std::memchr(bytes.data() + base + f.offset, 0, f.width) == nullptr) {
            *problem = "setup " + std::to_string(index + 1) + " has an unterminated " + f.name + " field";
            return true;
        }
    }
    struct Range { std::size_t offset; int lo, hi; const char* name; };
    // Both bounds are inclusive and follow the lists they index: 7 is the last of eight networks,
    // 99 the last of 100 modems. A change to those limits has to be made here too.
    static constexpr Range kRanges[] = {
        {44, 0, 3, "port"}, {46, 0, 2, "speed"}, {52, 0, 7, "network"}, {166, 0, 99, "modem"},
        {252, 0, 99, "comma seconds"}, {254, 0, 1, "dial mode"}, {290, 0, 999, "wait time"}, {292, 0, 5, "retry count"},
    };
    for (const Range& r : kRanges) {
        const int v = Read16(bytes, base + r.offset);
        if (v < r.lo || v > r.hi) {
            *problem = "setup " + std::to_string(index + 1) + " has an invalid " + r.name + " (" + std::to_string(v) + ")";
            return true;
        }
    }
    return false;
}

} // namespace

// All zeros already means no setups. The other two header values must be set, because Parse
// refuses a setup limit other than kMaxSetups, and an active index of 0 when there are no setups.
ProfileDatabase::ProfileDatabase() : m_bytes(kProfileFileSize, '\0') {
    Put16(kActiveAt, -1);
    Put16(kMaxSetupsAt, kMaxSetups);
}

bool ProfileDatabase::Parse(const std::string& bytes, std::string* problem) {
    std::string dummy;
    // Lets the code below and RecordProblem write a message without testing for null.
    if (problem == nullptr) problem = &dummy;
    // Checked first because Read16 and RecordProblem index the bytes without bounds checks of
    // their own.
    if (bytes.size() != kProfileFileSize) {
        *problem = "its size is " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(kProfileFileSize);
        return false;
    }
    const int setups = Read16(bytes, kSetupsAt);
    const int active = Read16(bytes, kActiveAt);
    const int maxSetups = Read16(bytes, kMaxSetupsAt);
    if (setups < 0 || setups > kMaxSetups) {
        *problem = "it claims " + std::to_string(setups) + " setups";
        return false;
    }
    // With no setups only -1 passes; with three, -1 to 2.
    if (active < -1 || active >= setups) {
        *problem = "its active setup (" + std::to_string(active) + ") does not exist";
        return false;
    }
    if (maxSetups != kMaxSetups) {
        *problem = "its setup limit is " + std::to_string(maxSetups) + " instead of 16";
        return false;
    }
    // Only slots in use are checked; what lies in the others does not matter.
    for (int i = 0; i < setups; ++i)
        if (RecordProblem(bytes, i, problem)) return false;
    // Reached only when all checks have passed, so a failed Parse leaves the current contents
    // intact.
    m_bytes = bytes;
    return true;
}

int ProfileDatabase::Get16(std::size_t offset) const { return Read16(m_bytes, offset); }

void ProfileDatabase::Put16(std::size_t offset, int value) {
    // The conversion keeps the low 16 bits, so -1 is stored as FF FF and Read16 gives it back as
    // -1.
    const auto v = static_cast<std::uint16_t>(value);
    m_bytes[offset] = static_cast<char>(v & 0xff);
    m_bytes[offset + 1] = static_cast<char>(v >> 8);
}

int ProfileDatabase::fModified() const { return Get16(kModifiedAt); }
void ProfileDatabase::SetModified(int value) { Put16(kModifiedAt, value); }
int ProfileDatabase::nSetups() const { return Get16(kSetupsAt); }
int ProfileDatabase::nActive() const { return Get16(kActiveAt); }
void ProfileDatabase::SetSetups(int count) { Put16(kSetupsAt, count); }

void ProfileDatabase::SetActive(int index) {
    // Measured against the current count, so a new setup must be appended before it can be made
    // active; otherwise the index turns into -1.
    Put16(kActiveAt, index >= 0 && index < nSetups() ? index : -1);
}

SetupRecord ProfileDatabase::Record(int index) const {
    SetupRecord r;
    // The limit is the number of slots, not of setups in use. An index outside it gives a default
    // record.
    if (index < 0 || index >= kMaxSetups) return r;
    const std::size_t base = RecordAt(index);
    for (const TextField& f : kTextFields) {
        const char* p = m_bytes.data() + base + f.offset;
        // Reads at most width - 1 bytes, so the text stays within its field even without a zero.
        r.*f.member = std::string(p, strnlen(p, f.width - 1));
    }
    for (const IntField& f : kIntFields) r.*f.member = Get16(base + f.offset);
    return r;
}

void ProfileDatabase::PutRecord(int index, const SetupRecord& record) {
    // Slots beyond the current count are allowed, because Append fills its slot before raising the
    // count.
    if (index < 0 || index >= kMaxSetups) return;
    const std::size_t base = RecordAt(index);
    for (const TextField& f : kTextFields) {
        const std::string text = Fit(record.*f.member, f.width);
        // Clearing the full width first removes the tail of a longer earlier text and supplies the
        // terminating zero. The copy relies on Fit returning fewer than f.width characters.
        std::memset(m_bytes.data() + base + f.offset, 0, f.width);
        std::memcpy(m_bytes.data() + base + f.offset, text.data(), text.size());
    }
    for (const IntField& f : kIntFields) Put16(base + f.offset, record.*f.member);
}

bool ProfileDatabase::Append(const SetupRecord& record) {
    const int n = nSetups();
    if (n >= kMaxSetups) return false;
    // PutRecord writes only the fields in the tables, and none of them covers the first ten bytes
    // of a record, so the slot is cleared as a whole.
    std::memset(m_bytes.data() + RecordAt(n), 0, kRecordSize);
    PutRecord(n, record);
    SetSetups(n + 1);
    return true;
}

bool ProfileDatabase::Remove(int index) {
    const int n = nSetups();
    if (index < 0 || index >= n) return false;
    char* data = m_bytes.data();
    // Closes the gap by moving the later records down one slot; source and target overlap, hence
    // memmove. Removing index 1 of 4 moves two records, and the freed slot 3 is then cleared.
    std::memmove(data + RecordAt(index), data + RecordAt(index + 1), kRecordSize * static_cast<std::size_t>(n - 1 - index));
    std::memset(data + RecordAt(n - 1), 0, kRecordSize);
    SetSetups(n - 1);
    // The first remaining setup becomes active whichever one was removed, or none when the list is
    // empty.
    Put16(kActiveAt, n - 1 > 0 ? 0 : -1);
    return true;
}

SetupRecord NewSetupRecord(const std::string& modemInit, const std::string& modemReset) {
    SetupRecord r;
    r.nModem = 0;
    r.szModemInit = Fit(modemInit, kModemStringWidth);
    r.szModemReset = Fit(modemReset, kModemStringWidth);
    r.szEscape = "+";
    r.nCommaSeconds = 2;
    // Tone dialling, matched by the two texts below: "ATDT" is what ComposeDialPrefix starts with
    // for mode 1, and "*70" is its DefaultCallWaiting. Change them together.
    r.nDialMode = 1;
    r.szDialPrefix = "ATDT";
    r.szCallWaiting = "*70";
    r.nConnectWait = 30;
    r.nNetwork = 1;
    // Index 1 is 9600 in SpeedName.
    r.nSpeed = 1;
    r.nPort = 1;
    return r;
}

} // namespace zlvo::setup
