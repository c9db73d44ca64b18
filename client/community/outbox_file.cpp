// The offline mail outbox file and its record format.
#include "community/outbox_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ui/text_util.h"
#include "zlv/atomic_file.h"

namespace zlvo::community {

// Turns mails into one-line records and back, and keeps them in a file that is rewritten whole for
// each change. Append, ReplaceBody and Remove share one path: read the records, change the list in
// memory, and hand it to Rewrite, which replaces the outbox by a rename. Records are known just by
// their position, so an index holds until a record before it is removed. Each of the three clears
// the error text first, so a text found afterwards belongs to the latest change.
std::string OutboxBodyField(std::string_view body) {
    // The limit counts characters of the input, before line breaks are changed. A CR LF pair keeps
    // its length as "~~", but a lone LF grows from one to two, so 2,047 lone LFs give a field of
    // 4,094.
    std::string_view cut = body.substr(0, kOutboxBodyChars);
    std::string out;
    out.reserve(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        const char c = cut[i];
        if (c == '\r') {
            if (i + 1 < cut.size() && cut[i + 1] == '\n') {
                out += "~~";
                // Skips the LF of the pair, which would otherwise add a second "~~": "a\r\nb"
                // becomes "a~~b".
                ++i;
            }
            // A lone CR (or one whose LF the cut took) would end the line on reading: dropped.
        } else if (c == '\n') {
            out += "~~";
        } else {
            out += c;
        }
    }
    return out;
}

std::string OutboxRecord(std::string_view recipient, std::string_view body) {
    std::string to;
    for (char c : recipient.substr(0, kOutboxRecipientChars))
        if (c != '\r' && c != '\n' && c != '\t') to += c;
    return to + '\t' + OutboxBodyField(body) + "\r\n";
}

OutboxMail ParseOutboxRecord(std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, tab)), TildesToLineBreaks(line.substr(tab + 1))};
}

std::string OutboxListLine(std::string_view line) { return std::string(line.substr(0, kOutboxListChars)); }

bool OutboxRecipientAccepted(std::string_view recipient) {
    return recipient.substr(0, kOutboxRecipientChars).size() > 2;
}

OutboxFile::OutboxFile(std::string directory) : m_directory(std::move(directory)) {}

std::string OutboxFile::Path() const {
    return m_directory.empty() ? std::string(kOutboxFileName) : m_directory + "/" + kOutboxFileName;
}

std::string OutboxFile::ScratchPath() const {
    return m_directory.empty() ? std::string(kOutboxScratchName) : m_directory + "/" + kOutboxScratchName;
}

std::vector<std::string> OutboxFile::Records() const {
    std::vector<std::string> lines;
    std::string content;
    if (!zlv::ReadWholeFile(Path(), content)) return lines;
    std::size_t start = 0;
    // With "a\r\nb" the first pass stores "a" and moves to 3, the second stores "b" and ends at 4.
    // A final line end adds no empty record, but an empty line in between is kept and takes an
    // index.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = content.size();
        std::string line = content.substr(start, end - start);
        // Rewrite adds CR LF to each line, so a CR kept here would be doubled by every change.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = last ? end : end + 1;
    }
    return lines;
}

bool OutboxFile::HasMail() const {
    std::string content;
    return zlv::ReadWholeFile(Path(), content) && content.size() > 1;
}

bool OutboxFile::Rewrite(const std::vector<std::string>& lines) {
    std::string content;
    for (const std::string& line : lines) content += line + "\r\n";
    const std::string scratch = ScratchPath();
    std::string error;
    if (!zlv::WriteFileAtomic(scratch, content, &error)) {
        m_error = error;
        std::remove(scratch.c_str());
        return false;
    }
    if (std::rename(scratch.c_str(), Path().c_str()) != 0) {
        // Read before std::remove, which may set errno itself.
        m_error = std::strerror(errno);
        std::remove(scratch.c_str());
        return false;
    }
    return true;
}

bool OutboxFile::Append(std::string_view recipient, std::string_view body) {
    m_error.clear();
    if (!OutboxRecipientAccepted(recipient)) return false;
    std::vector<std::string> lines = Records();
    std::string record = OutboxRecord(recipient, body);
    record.resize(record.size() - 2); // Rewrite adds the line end
    lines.push_back(std::move(record));
    return Rewrite(lines);
}

bool OutboxFile::ReplaceBody(std::size_t index, std::string_view body, std::string* newLine) {
    m_error.clear();
    std::vector<std::string> lines = Records();
    if (index >= lines.size()) {
        m_error = "no such mail in the outbox";
        return false;
    }
    std::string record = OutboxRecord(ParseOutboxRecord(lines[index]).recipient, body);
    record.resize(record.size() - 2);
    lines[index] = record;
    if (!Rewrite(lines)) return false;
    // Set after the rewrite has succeeded, so the caller's string is unchanged on failure.
    if (newLine) *newLine = std::move(record);
    return true;
}

bool OutboxFile::Remove(std::size_t index) {
    m_error.clear();
    std::vector<std::string> lines = Records();
    if (index >= lines.size()) {
        m_error = "no such mail in the outbox";
        return false;
    }
    // Later records move down by one: removing record 1 of four turns records 2 and 3 into 1 and
    // 2.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return Rewrite(lines);
}

} // namespace zlvo::community
