// Profile files: parse into lines, look up or edit one key, write the whole file back atomically.
#include "zlv/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "zlv/atomic_file.h"
#include "zlv/dirs.h"

namespace zlv::profile {
namespace {

// One line of the file as it stood, without its line end.
struct Line {
    std::string text;
};

// Accepts both LF and CRLF. A final line end adds no empty line: "a\r\nb\n" gives "a" and "b", and
// empty data gives no lines.
std::vector<Line> SplitLines(const std::string& data) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        std::size_t next = end == std::string::npos ? data.size() : end + 1;
        if (end == std::string::npos)
            end = data.size();
        std::size_t stop = end;
        // The test against start keeps an empty line from taking a '\r' that belongs to the text
        // before it.
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines.push_back({data.substr(start, stop - start)});
        start = next;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return std::string(s.substr(a, b - a));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // tolower is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section name when the line is a section header ("[name]"), else false.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    std::size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    // Text after the first ']' is ignored and blanks inside the brackets are dropped: "[ Ports ]
    // x" gives "Ports". "[]" is a header with an empty name.
    name = Trim(std::string_view(t).substr(1, close - 1));
    return true;
}

// The key and raw value when the line is "key=value" (comments ';' and '#' are not keys).
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    std::string k = Trim(std::string_view(line).substr(0, eq));
    if (k.empty() || k.front() == ';' || k.front() == '#')
        return false;
    key = k;
    // The value keeps its blanks and quotes here, and any later '=' too: "a=b=c" gives key "a" and
    // value "b=c".
    value = std::string(line.substr(eq + 1));
    return true;
}

// Blanks outside the quotes go and blanks inside stay, so quoting is how a value keeps its outer
// spaces. One pair of quotes is removed; a lone quote character is left alone because of the
// length test.
std::string CleanValue(const std::string& raw) {
    std::string v = Trim(raw);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

struct Parsed {
    std::vector<Line> lines;
    bool exists = false;
};

// A file that cannot be read gives no lines, so lookups find nothing and callers fall back to
// their defaults.
Parsed Load(const std::string& path) {
    Parsed p;
    std::string data;
    if (ReadWholeFile(path, data)) {
        p.exists = true;
        p.lines = SplitLines(data);
    }
    return p;
}

// Finds the key's value; true when found.
bool Lookup(const std::string& path, const char* section, const char* key, std::string& value) {
    if (!section || !key)
        return false;
    Parsed p = Load(path);
    bool inSection = false;
    for (const Line& line : p.lines) {
        std::string name, k, v;
        if (SectionName(line.text, name)) {
            // Set afresh at each header, so a section that appears twice is searched in both
            // places and the first matching key wins. Keys above the first header belong to no
            // section and are not found.
            inSection = EqualNoCase(name, section);
            continue;
        }
        if (inSection && KeyValue(line.text, k, v) && EqualNoCase(k, key)) {
            value = CleanValue(v);
            return true;
        }
    }
    return false;
}

// Ends each line with CRLF, the last one included, so the first edit of an LF file converts it
// throughout.
std::string Join(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

} // namespace

// Copies at most size - 1 bytes and always terminates the buffer. The result is the number of
// bytes copied, not the full length: "demo" into a buffer of 3 stores "de" and returns 2.
std::size_t GetString(const std::string& path, const char* section, const char* key, const char* def, char* buf,
                      std::size_t size) {
    if (!buf || size == 0)
        return 0;
    std::string value;
    // The default is for a missing key only; a key that is present with an empty value gives an
    // empty string.
    if (!Lookup(path, section, key, value))
        value = def ? Trim(def) : std::string();
    std::size_t n = std::min(value.size(), size - 1);
    std::memcpy(buf, value.data(), n);
    buf[n] = '\0';
    return n;
}

// Returns the default exactly as given, whereas the buffer overload trims it.
std::string GetString(const std::string& path, const char* section, const char* key, const std::string& def) {
    std::string value;
    if (!Lookup(path, section, key, value))
        return def;
    return value;
}

// Reads the leading decimal number and ignores what follows: "9600 baud" gives 9600, while "baud"
// gives the default.
int GetInt(const std::string& path, const char* section, const char* key, int def) {
    std::string value;
    if (!Lookup(path, section, key, value))
        return def;
    const char* s = value.c_str();
    // CleanValue has trimmed the outside already, but a quoted value can still begin with blanks.
    while (IsBlank(*s))
        ++s;
    const char* digits = s;
    if (*digits == '+' || *digits == '-')
        ++digits;
    // strtoll returns 0 when there are no digits, which would hide the default, so a digit is
    // required after the optional sign.
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return def;
    // strtoll saturates at the limits of long long, so even a longer run of digits ends up clamped
    // below: "3000000000" gives 2147483647.
    long long n = std::strtoll(s, nullptr, 10);
    if (n > 2147483647LL)
        n = 2147483647LL;
    if (n < -2147483647LL - 1)
        n = -2147483647LL - 1;
    return static_cast<int>(n);
}

// A null key deletes the section and a null value deletes the key. Deleting what is not there
// succeeds without writing the file; an empty value is stored as "key=".
bool WriteString(const std::string& path, const char* section, const char* key, const char* value) {
    if (!section || !*section)
        return false;
    Parsed p = Load(path);
    std::vector<Line>& lines = p.lines;

    // Locate the section: its header line and the end of its body (next header or end of file).
    std::size_t header = std::string::npos, bodyEnd = lines.size();
    // The first matching header wins, and the next header of any name ends its body. With "[A]",
    // "x=1", "[B]" and section A, header is 0 and bodyEnd is 2.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (!SectionName(lines[i].text, name))
            continue;
        if (header != std::string::npos) {
            bodyEnd = i;
            break;
        }
        if (EqualNoCase(name, section))
            header = i;
    }

    if (!key) { // delete the section
        if (header == std::string::npos)
            return true;
        // Comments and blank lines up to the next header count as body and go with the section.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                    lines.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
        return WriteFileAtomic(path, Join(lines));
    }

    // The value is written unquoted, so blanks at its ends are lost when it is read back.
    std::string newLine = std::string(key) + "=" + (value ? value : "");
    if (header == std::string::npos) {
        if (!value)
            return true;
        // A blank line before a new section keeps hand-edited files readable.
        if (!lines.empty() && !Trim(lines.back().text).empty())
            lines.push_back({""});
        lines.push_back({"[" + std::string(section) + "]"});
        lines.push_back({newLine});
        return WriteFileAtomic(path, Join(lines));
    }

    // Starts at the header so that an empty section takes its first key directly below it.
    // Otherwise a new key follows the last one, ahead of trailing blanks and comments: with keys
    // at 1 and 2 and a blank line at 3, it goes in at 3.
    std::size_t lastKey = header;
    for (std::size_t i = header + 1; i < bodyEnd; ++i) {
        std::string k, v;
        if (!KeyValue(lines[i].text, k, v))
            continue;
        // A replaced line takes the caller's spelling of the key. Returning at once matters after
        // the erase, which leaves bodyEnd one too high.
        if (EqualNoCase(k, key)) {
            if (value)
                lines[i].text = newLine;
            else
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return WriteFileAtomic(path, Join(lines));
        }
        lastKey = i;
    }
    if (!value)
        return true;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), {newLine});
    return WriteFileAtomic(path, Join(lines));
}

// Keys come in file order with the file's spelling, and repeated keys are listed again.
std::vector<std::string> GetKeys(const std::string& path, const char* section) {
    std::vector<std::string> keys;
    if (!section)
        return keys;
    Parsed p = Load(path);
    bool inSection = false;
    for (const Line& line : p.lines) {
        std::string name, k, v;
        if (SectionName(line.text, name))
            inSection = EqualNoCase(name, section);
        else if (inSection && KeyValue(line.text, k, v))
            keys.push_back(k);
    }
    return keys;
}

std::vector<std::string> GetSections(const std::string& path) {
    std::vector<std::string> sections;
    Parsed p = Load(path);
    for (const Line& line : p.lines) {
        std::string name;
        if (SectionName(line.text, name))
            sections.push_back(name);
    }
    return sections;
}

// Worked out on each call, so a change to ZELVO_CONFIG takes effect at the next read or write.
std::string UserProfilePath() { return ConfigDir() + "/zelvo.ini"; }

std::size_t GetUserString(const char* section, const char* key, const char* def, char* buf, std::size_t size) {
    return GetString(UserProfilePath(), section, key, def, buf, size);
}

std::string GetUserString(const char* section, const char* key, const std::string& def) {
    return GetString(UserProfilePath(), section, key, def);
}

int GetUserInt(const char* section, const char* key, int def) { return GetInt(UserProfilePath(), section, key, def); }

bool WriteUserString(const char* section, const char* key, const char* value) {
    // On first use the directory may not exist yet, and it has to before the file can be written
    // there.
    MakeDirs(ConfigDir());
    return WriteString(UserProfilePath(), section, key, value);
}

} // namespace zlv::profile
