// One sitting of the questionnaire: progress file, survey position and the answer file (no Qt).
#pragma once

#include <cstdio>
#include <string>

#include "survey_file.h"

namespace quest {

// The question position kept in the progress file ("SurveyPoint"): the number of question lines
// already shown and answered, or -1 when the survey is complete.
class SurveyRun final {
public:
    SurveyRun(std::string surveyPath, std::string answerPath, std::string progressPath);
    ~SurveyRun();
    SurveyRun(const SurveyRun&) = delete;
    SurveyRun& operator=(const SurveyRun&) = delete;

    // "FieldTitle" of the progress file (at most 127 characters; empty when missing).
    std::string FieldTitle() const;
    // True when the progress file marks the survey as completed.
    bool IsCompleted() const;
    // Empties the answer file and starts again from question 0 (for retaking a completed survey).
    bool EraseAnswers(std::string& error);

    // Reads and checks the survey file (changes nothing). False with a message for the user when
    // the survey cannot be shown.
    bool Load(std::string& error);
    // Opens the answer file for appending and takes the stored position; Load must have succeeded.
    // False with a message for the user when the answer file cannot be opened.
    bool Begin(std::string& error);

    // Moves to the next question: returns it, or null when every question has been answered, in
    // which case the files are closed and the survey is recorded as complete.
    const Question* ShowNext();
    // The question on screen (null before the first ShowNext and after completion).
    const Question* Current() const { return m_pCurrent; }
    // Questions left, the one on screen included.
    int Remaining() const;
    // Number of the question on screen among the question lines (from 0).
    int CurrentNumber() const { return m_nSurveyPoint - 1; }

    // Appends the record of the question on screen and records it as answered. False with a
    // message when the answer file cannot be written (the position is then left unanswered).
    bool Answer(const quest::Answer& answer, std::string& error);
    // Stops for now: closes the files and records the question on screen as not yet answered.
    void FinishLater();

    // False when the last write of the progress file failed.
    bool ProgressSaved() const { return m_bProgressSaved; }

private:
    void WritePoint(int point);
    void CloseAnswers();

    std::string m_szSurvey;
    std::string m_szAnswers;
    std::string m_szProgress;
    Survey m_survey;
    std::FILE* m_pAnswers = nullptr;
    int m_nSurveyPoint = 0;
    const Question* m_pCurrent = nullptr;
    bool m_bLoaded = false;
    bool m_bOpen = false;
    bool m_bProgressSaved = true;
};

} // namespace quest
