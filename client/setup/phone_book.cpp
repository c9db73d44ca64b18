// The access-number phone book ZLVO.FBK: loading, filtering by network and speed, long distance.
#include "phone_book.h"

#include <cstdlib>

#include "text_rules.h"
#include "zlv/atomic_file.h"

namespace zlvo::setup {
namespace {

// Turns the phone book's text into network names and access numbers, then picks, shows and
// converts those numbers for dialling. The text holds a count and that many network names, then a
// second count and that many entries, so ParsePhoneBook walks the lines with one running index
// that both sections share. Entries are tied to a network and speed by a single key, which
// NumbersFor matches. BookLine and NumberOfLine agree on a tab-separated layout, and the result of
// IsLongDistance is meant for NumberToDial.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl + 1;
    }
    return lines;
}

// The leading decimal number of a line ("12 networks" gives 12); 0 when there is none.
long LeadingNumber(const std::string& text) {
    const std::string t = StripBlanks(text);
    long value = std::strtol(t.c_str(), nullptr, 10);
    // A negative count becomes 0, so the loops that use it do not run.
    return value > 0 ? value : 0;
}

bool ParseNumber(const std::string& text, long& value) {
    const std::string t = StripBlanks(text);
    // The whole field is checked before strtol, which would otherwise stop quietly at the first
    // odd character. Refusing an empty field keeps a missing key from being read as 0.
    if (t.empty() || !IsDigits(t)) return false;
    value = std::strtol(t.c_str(), nullptr, 10);
    return true;
}

// "state/city>number/key"
std::optional<AccessNumber> ParseEntry(const std::string& line) {
    // Each separator is sought after the one before it. "NY/Albany>(518)555-0100/11" splits into
    // "NY", "Albany", "(518)555-0100" and key 11, which is network 1 at speed 1.
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::size_t gt = line.find('>', slash + 1);
    if (gt == std::string::npos) return std::nullopt;
    const std::size_t slash2 = line.find('/', gt + 1);
    if (slash2 == std::string::npos) return std::nullopt;
    long key = 0;
    // The limit is the largest signed 16-bit value. It also catches overflow, where strtol returns
    // the largest long, before the cast to int.
    if (!ParseNumber(line.substr(slash2 + 1), key) || key > 32767) return std::nullopt;
    AccessNumber entry;
    entry.nKey = static_cast<int>(key);
    entry.szState = StripBlanks(line.substr(0, slash)).substr(0, 2);
    entry.szCity = StripBlanks(line.substr(slash + 1, gt - slash - 1)).substr(0, 25);
    entry.szBookNumber = StripBlanks(line.substr(gt + 1, slash2 - gt - 1)).substr(0, 25);
    if (!IsDialling(entry.szBookNumber)) return std::nullopt;
    return entry;
}

} // namespace

std::optional<PhoneBook> LoadPhoneBook(const std::string& path, Notices& notices) {
    std::string text;
    if (!zlv::ReadWholeFile(path, text)) {
        notices.push_back({"ZLVO.FBK missing.", "Error", Icon::Information, true});
        return std::nullopt;
    }
    return ParsePhoneBook(text, notices);
}

PhoneBook ParsePhoneBook(const std::string& text, Notices& notices) {
    const std::vector<std::string> lines = Lines(text);
    std::size_t at = 0;
    PhoneBook book;
    // The index moves past the count line only if there is one; empty text gives an empty book
    // without a notice.
    const long networks = at < lines.size() ? LeadingNumber(lines[at++]) : 0;
    bool tooMany = false;
    // The loop walks every announced name even after the eighth, because the index must end on the
    // line with the entry count. Leaving early would make a network name be read as that count.
    for (long i = 0; i < networks && at < lines.size(); ++i, ++at) {
        if (static_cast<int>(book.networks.size()) == kMaxNetworks) {
            tooMany = true;
            continue;
        }
        // Cut first and trimmed second, so leading blanks use up part of the ten characters.
        book.networks.push_back(StripBlanks(lines[at].substr(0, 10)));
    }
    const long count = at < lines.size() ? LeadingNumber(lines[at++]) : 0;
    int skipped = 0;
    // Skipped lines count towards the announced total as well, so a bad entry does not pull in a
    // line beyond it.
    for (long read = 0; read < count && at < lines.size(); ++read, ++at) {
        if (auto entry = ParseEntry(lines[at]))
            book.numbers.push_back(*entry);
        else
            ++skipped;
    }
    if (tooMany)
        notices.push_back({"ZLVO.FBK lists more than 8 networks; only the first 8 are offered.", "Warning", Icon::Warning, false});
    if (skipped > 0)
        notices.push_back({std::to_string(skipped) + (skipped == 1 ? " line" : " lines") +
                               " of ZLVO.FBK could not be read and " + (skipped == 1 ? "was" : "were") + " skipped.",
                           "Warning", Icon::Warning, false});
    return book;
}

const char* SpeedName(int speed) {
    static const char* const kNames[] = {"2400", "9600", "14.4K"};
    // An index out of range gives an empty string rather than null, so callers can put the result
    // straight into a std::string.
    return speed >= 0 && speed <= 2 ? kNames[speed] : "";
}

const char* BookSpeedName(int speed) {
    static const char* const kNames[] = {"2400 bps", "9600 bps", "14.4K bps"};
    return speed >= 0 && speed <= 2 ? kNames[speed] : "";
}

std::vector<AccessNumber> NumbersFor(const PhoneBook& book, int network, int speed) {
    std::vector<AccessNumber> out;
    // Network 1 at speed 2 matches key 12. The speed takes the units digit, so it has to stay
    // below 10 for keys to remain distinct.
    for (const AccessNumber& n : book.numbers)
        if (n.nKey == network * 10 + speed) out.push_back(n);
    return out;
}

std::string BookLine(const AccessNumber& entry, int speed) {
    return entry.szState + "\t" + entry.szCity + "\t" + entry.szBookNumber + "\t" + BookSpeedName(speed);
}

std::string NumberOfLine(const std::string& line) {
    const std::size_t t1 = line.find('\t');
    if (t1 == std::string::npos) return {};
    const std::size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string::npos) return {};
    const std::size_t t3 = line.find('\t', t2 + 1);
    // In "NY\tAlbany\t(518)555-0100\t9600 bps" the tabs are at 2, 9 and 23, so 13 characters are
    // taken from position 10. Without a third tab the rest of the line is the number.
    return line.substr(t2 + 1, t3 == std::string::npos ? std::string::npos : t3 - t2 - 1);
}

bool IsLongDistance(const std::string& areaCode, const std::string& number) {
    const std::string local = areaCode.substr(0, 3);
    // The length test keeps substr(1) from throwing on an empty number. "(518)555-0100" yields
    // "518", which is local for area code "518".
    const std::string theirs = number.size() > 1 ? number.substr(1, 3) : std::string();
    return local != theirs;
}

std::string NumberToDial(const std::string& number, bool longDistance) {
    if (longDistance) return Fit("1" + number, 26);
    // "(518)555-0100" becomes "555-0100" when local and "1(518)555-0100" when long distance. A
    // local number of five characters or fewer gives an empty string.
    return number.size() > 5 ? number.substr(5) : std::string();
}

} // namespace zlvo::setup
