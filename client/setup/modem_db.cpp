// The modem database MODEM.DAT and the composition of the modem initialisation string and dial prefix.
#include "modem_db.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "text_rules.h"
#include "zlv/atomic_file.h"

namespace zlvo::setup {

// Reads the modem list from a text file and composes the strings handed to the dialler.
// LoadModemTable writes the default file when none exists, then reads it back and passes the text
// to ParseModemTable, so a new file and an old one go through the same checks. Both append what
// the user must hear to the caller's notices and show nothing themselves. The Compose functions
// work from a SetupRecord alone and leave it unchanged.
const char* const kInitTooLong =
    "The modem initialization string would be longer than 40 characters. Please shorten it.";

namespace {

// Compared with <, so a field of 40 characters passes and one of 41 makes the entry invalid.
constexpr std::size_t kFieldLimit = 41; // a separator must come within this many characters
constexpr std::size_t kLineLimit = 255;

const ModemEntry kDefaultModems[] = {
    {"1200/2400 Hayes Compatible Modem", "AT&S1E1Q0V1&D2X4&C1", "AT&F"},
    {"9600(V.32/V.42) Hayes Compatible Modem", "AT&S1E1Q0V1&D2X4&C1&Q6", "AT&F"},
};

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Removes every `tag` ("S7=") with the digits that follow it.
void RemoveSetting(std::string& text, const std::string& tag) {
    // The search resumes at the same position because the erase has moved the following text
    // there. "ATS7=30S7=45E1" with the tag "S7=" becomes "ATE1"; a tag without digits is removed
    // too.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
        std::size_t end = at + tag.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        text.erase(at, end - at);
    }
}

// Reads the leading decimal number of a line (blanks allowed before it); false when there is none.
bool LeadingNumber(const std::string& line, long& value) {
    const char* p = line.c_str();
    char* end = nullptr;
    value = std::strtol(p, &end, 10);
    // strtol leaves end at p when it finds no digits, which tells "no number" apart from a real 0.
    // Text after the number is ignored.
    return end != p;
}

} // namespace

std::string DefaultModemFile() {
    char line[256];
    // This count must match the rows of kDefaultModems: ParseModemTable reads only as many entries
    // as the first line announces, so a third row would be ignored while it says 2.
    std::snprintf(line, sizeof line, "%d\n", 2);
    std::string text = line;
    for (const ModemEntry& m : kDefaultModems) {
        std::snprintf(line, sizeof line, "%s|%s|%s\n", m.name.c_str(), m.init.c_str(), m.reset.c_str());
        text += line;
    }
    return text;
}

std::optional<ModemTable> LoadModemTable(const std::string& path, Notices& notices) {
    if (!FileExists(path)) {
        notices.push_back({"The file MODEM.DAT is missing. Default file being built.", "Information", Icon::Warning, true});
        if (!zlv::WriteFileAtomic(path, DefaultModemFile())) {
            notices.push_back({"Unable to build a modem database.", "ERROR", Icon::Warning, true});
            return std::nullopt;
        }
    }
    std::string text;
    if (!zlv::ReadWholeFile(path, text)) {
        notices.push_back({"Unable to read the modem database MODEM.DAT.", "ERROR", Icon::Warning, true});
        return std::nullopt;
    }
    return ParseModemTable(text, notices);
}

std::optional<ModemTable> ParseModemTable(const std::string& text, Notices& notices) {
    std::vector<std::string> lines;
    // A final newline adds no empty line, and a last line without one is still taken.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    long count = 0;
    // Accepts 1 to 100. An overflowing number comes back from strtol as the largest or smallest
    // long and so falls outside the range.
    if (lines.empty() || !LeadingNumber(lines[0], count) || count <= 0 || count > kMaxModems) {
        notices.push_back({"Invalid modem count in MODEM.DAT", "ERROR", Icon::Warning, true});
        return std::nullopt;
    }
    ModemTable table;
    bool invalidReported = false;
    for (long i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) + 1;
        // A file that ends early keeps the entries read so far. The notice is dropped when an
        // invalid entry has already been reported.
        if (at >= lines.size()) {
            if (!invalidReported)
                notices.push_back({"There are entries missing from MODEM.DAT", "Warning", Icon::Warning, true});
            break;
        }
        std::string line = lines[at];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t bar1 = line.find('|');
        const std::size_t bar2 = bar1 == std::string::npos ? std::string::npos : line.find('|', bar1 + 1);
        // Further bars belong to the reset text. The first default line has bars at 32 and 52 and
        // 57 characters in all, giving fields of 32, 19 and 4.
        const bool valid = line.size() <= kLineLimit && bar1 != std::string::npos && bar1 < kFieldLimit &&
                           bar2 != std::string::npos && bar2 - bar1 - 1 < kFieldLimit &&
                           line.size() - bar2 - 1 < kFieldLimit;
        if (!valid) {
            notices.push_back({"Invalid entry in MODEM.DAT. Ignored", "WARNING", Icon::Warning, true});
            invalidReported = true;
            // An invalid line still uses up one of the announced entries, so the table can be
            // shorter than the count.
            continue;
        }
        table.push_back({line.substr(0, bar1), line.substr(bar1 + 1, bar2 - bar1 - 1), line.substr(bar2 + 1)});
    }
    if (table.empty()) {
        notices.push_back({"No valid entries in MODEM.DAT", "ERROR", Icon::Warning, true});
        return std::nullopt;
    }
    return table;
}

bool ComposeModemInit(const SetupRecord& record, std::string& out) {
    // Old settings are cut out before new ones are appended, so composing again does not pile them
    // up. "ATS7=45E1" with escape '+', comma pause 2 and wait 30 becomes "ATE1S8=2S7=30". A zero
    // pause or wait leaves its register out.
    std::string init = record.szModemInit;
    RemoveSetting(init, "S2=");
    const char escape = record.szEscape.empty() ? '+' : record.szEscape[0];
    // '+' is the usual Hayes escape character and needs no setting. The unsigned cast keeps codes
    // above 127 from being written as negative numbers.
    if (escape != '+') init += "S2=" + std::to_string(static_cast<unsigned char>(escape));
    RemoveSetting(init, "S8=");
    if (record.nCommaSeconds != 0) init += "S8=" + std::to_string(record.nCommaSeconds);
    RemoveSetting(init, "S7=");
    if (record.nConnectWait != 0) init += "S7=" + std::to_string(record.nConnectWait);
    out.clear();
    // The width counts the terminating zero, so 40 characters is the longest result accepted.
    if (init.size() > kModemStringWidth - 1) return false;
    out = init;
    return true;
}

std::string ComposeDialPrefix(const SetupRecord& record) {
    // Only 0 selects pulse dialling; any other value gives tone.
    std::string prefix = record.nDialMode == 0 ? "ATDP" : "ATDT";
    if (record.fCallWaitingOff) prefix += Fit(record.szCallWaiting, kCallWaitingWidth) + ",";
    if (!record.szUserPrefix.empty()) prefix += Fit(record.szUserPrefix, kUserPrefixWidth) + ",";
    return prefix;
}

const char* DefaultCallWaiting(int dialMode) { return dialMode == 0 ? "1170" : "*70"; }

} // namespace zlvo::setup
