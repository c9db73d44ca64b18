// The client's side of the questionnaire: queueing the answers for upload at session start, the
// box shown while they are sent, and recording the survey as sent when the host confirms.
//
// Built as the static library quest_client, linked into the client program (it is not part of the
// quest shared library). The frame owns one SurveyUpload and routes the parser's statuses to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;

namespace questclient {

// Request types and status codes of the upload (the parser's numbering).
constexpr std::uint16_t kReqSurveyFile = 1078;   // text: the answer file to upload
constexpr std::uint16_t kReqSurveyQueue = 1079;  // text: the survey id; queues the upload
constexpr std::uint16_t kStatusSurveySending = 1009;
constexpr std::uint16_t kStatusSurveyReceived = 1067;
constexpr std::uint16_t kStatusAnswerSent = 1069;
constexpr std::uint16_t kStatusClosePanes = 1003;  // close the pending panes and page
constexpr int kCmdCloseBox = 2125;               // the command that closes the box

// One request for the parser's SENDDATA: type and text.
struct SessionRequest {
    std::uint16_t nType;
    std::string szText;
};

// True when the progress file marks the survey as completed (its answers wait to be sent).
bool SurveyAnswersPending(const std::string& progressPath);
// The host has the answers: empties the answer file, then sets "SurveyPoint" to 0. False when a
// file could not be written (the other step is still attempted).
bool RecordSurveySent(const std::string& answerPath, const std::string& progressPath);

// The modeless box SENDSURVEYDLG ("Online Survey") shown while the answers go out.
class SurveySendBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurveySendBox)

public:
    explicit SurveySendBox(QWidget* parent);
    ~SurveySendBox() override;
    // Command 2125 closes the box; returns true when the command was one the box takes.
    bool Command(int id);
};

// The upload's life in the frame: the session set-up requests and the statuses that open and close
// the box.
class SurveyUpload final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurveyUpload)

public:
    SurveyUpload(QWidget* frame, std::string answerPath = "zlvoqest.ans", std::string progressPath = "./quest.ini");
    ~SurveyUpload() override;

    // The requests to send at the start of a connection: 1078 with the answer file name and 1079
    // with "surveyid" when the survey is complete, none otherwise.
    std::vector<SessionRequest> SessionRequests() const;
    // A parser status: 1009 opens the box; 1067 records the survey as sent and closes it; 1069 and
    // 1003 close it. Returns true when the status was one of these.
    bool OnStatus(std::uint16_t status);
    // The same steps one by one, for a frame that routes the statuses to its own commands
    // (3174 opens the notice, 3175 closes it).
    void OpenBox();
    void CloseBox();
    bool RecordSent();
    // The connection was dropped: closes the box.
    void OnConnectionDropped();
    // The open box, or null.
    SurveySendBox* Box() const;

private:

    QWidget* m_pFrame;
    std::string m_szAnswers;
    std::string m_szProgress;
    SurveySendBox* m_pBox = nullptr;
};

} // namespace questclient

// The box's command entry: command 2125 closes the box `box`. Returns 1 when handled.
extern "C" int SURVEYPROC(QWidget* box, std::uint16_t command);
