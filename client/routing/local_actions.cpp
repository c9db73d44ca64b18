// Local follow-ups of finished uploads.
#include "routing/local_actions.h"

#include <set>
#include <string>
#include <vector>

#include "ui/text_util.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace zlvo::routing {

// Updates the client's small files once an upload is over. For the outbox, positions gather in one
// process-wide set through NoteOutboxMailSent, and RemoveSentOutboxMail uses them up;
// ForgetOutboxMailSent has to come before a new upload's first note.
void MarkSurveySent() {
    zlv::WriteFileAtomic("zlvoqest.ans", "");
    zlv::profile::WriteString("./quest.ini", "quest", "SurveyPoint", "0");
}

void MarkFaceTextSent(const std::string& userId) {
    if (userId.empty() || !IsLettersAndDigits(userId)) return;
    const std::string path = userId + ".fce";
    std::string content;
    if (!zlv::ReadWholeFile(path, content)) return;
    const std::size_t lf = content.find('\n');
    // Without a character after the line feed there is no second line to mark, and lf + 1 would
    // lie past the text.
    if (lf == std::string::npos || lf + 1 >= content.size()) return;
    content[lf + 1] = '0';
    zlv::WriteFileAtomic(path, content);
}

void EmptyOutbox() {
    zlv::WriteFileAtomic("outbox.msg", "");
}

namespace {
std::set<int>& SentOutboxRecords() {
    static std::set<int> sent;
    return sent;
}
} // namespace

void NoteOutboxMailSent(int index) { SentOutboxRecords().insert(index); }
void ForgetOutboxMailSent() { SentOutboxRecords().clear(); }

bool RemoveSentOutboxMail() {
    std::set<int> sent;
    // Taken out first, so the set is empty however this ends and a repeated call changes nothing.
    sent.swap(SentOutboxRecords());
    if (sent.empty()) return true;
    std::string content;
    if (!zlv::ReadWholeFile("outbox.msg", content)) return true;
    // Records are lines; the position counts every line, as the parser's reader does.
    std::string kept;
    int index = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        if (!sent.count(index)) kept.append(content, start, end - start);
        ++index;
        start = end;
    }
    return zlv::WriteFileAtomic("outbox.msg", kept);
}

} // namespace zlvo::routing
