// One sitting of the questionnaire: reads the position, appends answers, records progress.
#include "survey_run.h"

#include <cerrno>
#include <cstring>

#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace quest {
namespace {
// Carries a user through a survey across several sittings, with the position kept in the progress
// file and the answers appended to a second file. Load checks the survey, Begin opens the answers
// and takes the stored position, then ShowNext and Answer alternate until ShowNext returns null
// and stores -1. FinishLater breaks off early. m_nSurveyPoint stands one past the question on
// screen, so it is already the right position to store once that question is answered.
constexpr const char* kSection = "quest";
constexpr const char* kKeyTitle = "FieldTitle";
constexpr const char* kKeyPoint = "SurveyPoint";
constexpr int kCompleted = -1;

std::string SystemError() { return std::strerror(errno); }
} // namespace

SurveyRun::SurveyRun(std::string surveyPath, std::string answerPath, std::string progressPath)
    : m_szSurvey(std::move(surveyPath)), m_szAnswers(std::move(answerPath)), m_szProgress(std::move(progressPath)) {}

SurveyRun::~SurveyRun() { CloseAnswers(); }

std::string SurveyRun::FieldTitle() const {
    char title[128];
    zlv::profile::GetString(m_szProgress, kSection, kKeyTitle, "", title, sizeof title);
    return title;
}

bool SurveyRun::IsCompleted() const {
    return zlv::profile::GetInt(m_szProgress, kSection, kKeyPoint, 0) == kCompleted;
}

// Succeeds once the file is emptied, even if the position could not be stored; ProgressSaved
// reports that.
bool SurveyRun::EraseAnswers(std::string& error) {
    std::FILE* f = std::fopen(m_szAnswers.c_str(), "wb");
    if (!f) {
        error = "The answer file " + m_szAnswers + " cannot be emptied: " + SystemError() + ".";
        return false;
    }
    std::fclose(f);
    WritePoint(0);
    return true;
}

bool SurveyRun::Load(std::string& error) {
    std::string content;
    if (!zlv::ReadWholeFile(m_szSurvey, content)) {
        error = "The survey file " + m_szSurvey + " cannot be read.";
        return false;
    }
    std::string reason;
    // The parser clears m_survey on failure, and m_bLoaded stays false, so Begin would try the
    // load again.
    if (!ParseSurvey(content, m_survey, reason)) {
        error = "The survey file " + m_szSurvey + " is damaged. " + reason;
        return false;
    }
    m_bLoaded = true;
    return true;
}

bool SurveyRun::Begin(std::string& error) {
    if (!m_bLoaded && !Load(error))
        return false;
    // Append mode keeps the records of earlier sittings and creates the file if it is missing.
    m_pAnswers = std::fopen(m_szAnswers.c_str(), "ab");
    if (!m_pAnswers) {
        error = "The answer file " + m_szAnswers + " cannot be opened: " + SystemError() + ".";
        return false;
    }
    // A damaged negative position starts from the beginning; -1 here means the caller chose to go
    // on with a completed survey, which then closes at once as complete.
    int point = zlv::profile::GetInt(m_szProgress, kSection, kKeyPoint, 0);
    if (point == kCompleted)
        point = static_cast<int>(m_survey.questions.size());
    m_nSurveyPoint = point < 0 ? 0 : point;
    m_bOpen = true;
    return true;
}

const Question* SurveyRun::ShowNext() {
    m_pCurrent = nullptr;
    if (!m_bOpen)
        return nullptr;
    if (m_nSurveyPoint >= static_cast<int>(m_survey.questions.size())) {
        CloseAnswers();
        m_bOpen = false;
        WritePoint(kCompleted);
        return nullptr;
    }
    // Points into m_survey, so it is valid only until another Load replaces the questions.
    m_pCurrent = &m_survey.questions[static_cast<std::size_t>(m_nSurveyPoint)];
    ++m_nSurveyPoint;
    return m_pCurrent;
}

int SurveyRun::Remaining() const { return static_cast<int>(m_survey.questions.size()) - m_nSurveyPoint + 1; }

bool SurveyRun::Answer(const quest::Answer& answer, std::string& error) {
    // Fails without setting a message when no question is open, for example on a second Answer
    // before ShowNext.
    if (!m_pCurrent || !m_pAnswers)
        return false;
    std::string record = FormatRecord(CurrentNumber(), *m_pCurrent, answer);
    if (!record.empty()) {
        // The flush comes before the position is stored, so a failed write leaves the question on
        // screen and unanswered.
        if (std::fwrite(record.data(), 1, record.size(), m_pAnswers) != record.size() || std::fflush(m_pAnswers) != 0) {
            error = "Your answer could not be written to " + m_szAnswers + ": " + SystemError() + ".";
            return false;
        }
    }
    // Recording the position with each answer keeps a later sitting from asking (and appending)
    // the same question twice when this one ends without Finish Later.
    WritePoint(m_nSurveyPoint);
    m_pCurrent = nullptr;
    return true;
}

void SurveyRun::FinishLater() {
    if (!m_bOpen)
        return;
    CloseAnswers();
    m_bOpen = false;
    // With the third question on screen the point is 3 and 2 is stored, so it is asked again.
    // After an Answer the point already fits.
    WritePoint(m_pCurrent ? m_nSurveyPoint - 1 : m_nSurveyPoint);
    m_pCurrent = nullptr;
}

void SurveyRun::WritePoint(int point) {
    m_bProgressSaved = zlv::profile::WriteString(m_szProgress, kSection, kKeyPoint, std::to_string(point).c_str());
}

void SurveyRun::CloseAnswers() {
    if (m_pAnswers) {
        std::fclose(m_pAnswers);
        m_pAnswers = nullptr;
    }
}

} // namespace quest
