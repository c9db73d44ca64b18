// The offline mail outbox "outbox.msg": one record per line (recipient, TAB, body with line breaks as
// "~~", CR LF), read back by line index, rewritten through the scratch file "tempt.msg".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zlvo::community {

inline constexpr std::size_t kOutboxRecipientChars = 11;  // stored recipient
inline constexpr std::size_t kOutboxTypedRecipient = 8;   // what the TO field takes
inline constexpr std::size_t kOutboxBodyChars = 2047;
inline constexpr std::size_t kOutboxListChars = 40;       // one line of the outbox list
inline constexpr const char* kOutboxFileName = "outbox.msg";
inline constexpr const char* kOutboxScratchName = "tempt.msg";

struct OutboxMail {
    std::string recipient;
    std::string body; // line breaks as CR LF
    bool operator==(const OutboxMail&) const = default;
};

// The stored form of a body: cut to 2,047 characters (a CR left without its LF by the cut is
// dropped), every CR LF pair and every lone LF as "~~", lone CRs dropped, so the record stays on
// one line.
std::string OutboxBodyField(std::string_view body);
// One record with its line end: the recipient cut to 11 characters (line breaks and TABs taken
// out, they would split the record), TAB, the stored body, CR LF.
std::string OutboxRecord(std::string_view recipient, std::string_view body);
// A record line (without its line end) back as a mail: the recipient up to the first TAB, the rest
// as the body with "~~" turned back into CR LF. A line without a TAB is all recipient.
OutboxMail ParseOutboxRecord(std::string_view line);
// The outbox list's line for a record: its first 40 characters.
std::string OutboxListLine(std::string_view line);
// True when a recipient is long enough to be saved (three characters or more).
bool OutboxRecipientAccepted(std::string_view recipient);

// The outbox file of one directory ("" for the current one). Every change rewrites the whole file
// into "tempt.msg" and renames it over "outbox.msg", so a failed write leaves the old outbox as it
// was and returns false with `Error()` saying why.
class OutboxFile {
public:
    explicit OutboxFile(std::string directory = {});

    // Every record line without its line end, in file order; empty for a missing file. A last
    // line without a line end counts as a record.
    std::vector<std::string> Records() const;
    // True when the file is longer than one byte (the upload is queued at logon then).
    bool HasMail() const;

    // Appends a record. A recipient of two characters or fewer saves nothing and returns false
    // with an empty `Error()`.
    bool Append(std::string_view recipient, std::string_view body);
    // Replaces the body of record `index`, keeping its stored recipient; `newLine` (when given)
    // receives the record line written. False for an index outside the file.
    bool ReplaceBody(std::size_t index, std::string_view body, std::string* newLine = nullptr);
    // Removes record `index`. False for an index outside the file.
    bool Remove(std::size_t index);

    const std::string& Error() const { return m_error; }
    std::string Path() const;
    std::string ScratchPath() const;

private:
    bool Rewrite(const std::vector<std::string>& lines);
    std::string m_directory;
    std::string m_error;
};

} // namespace zlvo::community
