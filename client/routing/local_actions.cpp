// Local follow-ups of finished uploads.
#include "routing/local_actions.h"

#include <cstdio>

#include "ui/text_util.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace zlvo::routing {

void MarkSurveySent() {
    if (std::FILE* f = std::fopen("zlvoqest.ans", "wb")) std::fclose(f);
    zlv::profile::WriteString("./quest.ini", "quest", "SurveyPoint", "0");
}

void MarkFaceTextSent(const std::string& userId) {
    if (userId.empty() || !IsLettersAndDigits(userId)) return;
    const std::string path = userId + ".fce";
    std::string content;
    if (!zlv::ReadWholeFile(path, content)) return;
    const std::size_t lf = content.find('\n');
    if (lf == std::string::npos || lf + 1 >= content.size()) return;
    content[lf + 1] = '0';
    zlv::WriteFileAtomic(path, content);
}

void EmptyOutbox() {
    if (std::FILE* f = std::fopen("outbox.msg", "wb")) std::fclose(f);
}

} // namespace zlvo::routing
