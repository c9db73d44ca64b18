// The session set-up requests.
#include "routing/session_start.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ui/text_util.h"
#include "vidparse.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace zlvo::routing {

namespace {
// Splits a text into lines (CR LF or LF).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // getline cuts at LF alone, so in a CR LF file the CR is still at the end of the line and
        // would end up in the description and the answer text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }
} // namespace

std::vector<ParserRequest> SessionSetupRequests(const SessionStartInput& in) {
    std::vector<ParserRequest> out;
    out.push_back({ReqResetParser, 0, {}});
    out.push_back({ReqSetAutoReply, 0, in.userId});
    out.push_back({ReqSetAutoKeyword, 0, in.userPassword});
    out.push_back({ReqSetNetworkText, 0, in.networkId + "|" + in.networkPassword});
    if (in.surveyPoint == -1) {
        out.push_back({ReqSetUploadFile, 0, "zlvoqest.ans"});
        out.push_back({ReqQueueSurveyUpload, 0, "surveyid"});
    }
    std::string face = "0";
    if (in.faceFile) {
        const std::vector<std::string> lines = Lines(*in.faceFile);
        // A face file that was read but is empty gives an empty description; the "0" above stays
        // only when there was no file.
        face = lines.empty() ? std::string() : Cut(lines[0], 39);
        // At most four characters go to atoi, so "1" and "1 x" both count as 1, while a file of
        // one line queues no answer.
        if (lines.size() > 1 && std::atoi(Cut(lines[1], 4).c_str()) == 1) {
            // The text keeps its line breaks as CR LF, which the parser sends as "~~".
            std::string answer;
            // The break goes before each line but the first, so lines a and b give a CR LF b,
            // without a break at the end.
            for (std::size_t i = 2; i < lines.size(); ++i) answer += (i > 2 ? "\r\n" : "") + lines[i];
            out.push_back({ReqQueueAnswer, 0, answer});
        }
    }
    out.push_back({ReqQueueFaceText, 0, face});
    if (in.outboxSize > 1) out.push_back({ReqQueueOutbox, 0, "outbox.msg"});
    if (in.guideUpdate) out.push_back({ReqQueueLocalCommand, 0, "zlv_ptv" + std::to_string(in.listingArea)});
    return out;
}

SessionStartInput ReadSessionStartInput(bool guideUpdate, SettingReader readSetting, SettingReader readPassword) {
    SessionStartInput in;
    in.userId = Cut(readSetting("UserID"), 128);
    in.userPassword = readPassword("UserPSW");
    in.networkId = readSetting("NetworkID");
    in.networkPassword = readPassword("NetworkPSW");
    in.surveyPoint = zlv::profile::GetInt("./quest.ini", "quest", "SurveyPoint", 0);
    // The empty id is refused first, since it would name the bare file ".fce"; the id tested here
    // is already cut to 128 characters.
    if (!in.userId.empty() && IsLettersAndDigits(in.userId)) {
        std::string content;
        if (zlv::ReadWholeFile(in.userId + ".fce", content)) in.faceFile = content;
    }
    std::string outbox;
    if (zlv::ReadWholeFile("outbox.msg", outbox)) in.outboxSize = static_cast<long>(outbox.size());
    in.guideUpdate = guideUpdate;
    // A missing or non-numeric area becomes 0 here, as atoi reports no error.
    in.listingArea = std::atoi(readSetting("MyListingArea").c_str());
    return in;
}

} // namespace zlvo::routing
