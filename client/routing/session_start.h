// The session set-up requests the client hands the parser at the start of every page phase.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zlvo::routing {

struct ParserRequest {
    std::uint16_t type = 0;
    std::int16_t value = 0;
    std::string text;
    bool operator==(const ParserRequest&) const = default;
};

// What the set-up requests are made of, read from the settings and the working directory.
struct SessionStartInput {
    std::string userId;            // UserID (up to 128 characters)
    std::string userPassword;      // UserPSW, unprotected
    std::string networkId;         // NetworkID
    std::string networkPassword;   // NetworkPSW, unprotected
    int surveyPoint = 0;           // SurveyPoint of section quest in ./quest.ini
    std::optional<std::string> faceFile; // the content of "<UserID>.fce" when it could be read
    long outboxSize = 0;           // size of "outbox.msg" in bytes (0 when missing)
    bool guideUpdate = false;      // the session was started by "Update My Guide"
    int listingArea = 0;           // MyListingArea
};

// The requests in order: ReqResetParser; ReqSetAutoReply user id; ReqSetAutoKeyword password;
// ReqSetNetworkText "id|password"; with SurveyPoint -1: ReqSetUploadFile "zlvoqest.ans" and
// ReqQueueSurveyUpload "surveyid"; from the face file (first line up to 39 characters the
// description, the next read as a number, and when it is 1 the remaining lines joined with CR LF)
// ReqQueueAnswer with the answer text; ReqQueueFaceText with the description ("0" without a file);
// ReqQueueOutbox "outbox.msg" when the outbox is longer than one byte; for a guide update
// ReqQueueLocalCommand with "zlv_ptv<area>".
std::vector<ParserRequest> SessionSetupRequests(const SessionStartInput& input);

// Reads the input from the settings section (through the given password reader, which resolves
// protected values), "./quest.ini", the face file and the outbox of the current directory. A screen
// name that is not letters and digits only names no face file.
using SettingReader = std::string (*)(const char* key);
SessionStartInput ReadSessionStartInput(bool guideUpdate, SettingReader readSetting, SettingReader readPassword);

} // namespace zlvo::routing
