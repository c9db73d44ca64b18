// The exported entries of the questionnaire library.
#include "quest.h"

#include "survey_dialog.h"

// Bridges C callers to SurveyDialog: TAKESURVEY builds one on the stack and enters its modal loop
// only if Start succeeds, while SURVEYDLGPROC passes a command to one already open.
extern "C" QUEST_API int TAKESURVEY(QWidget* owner, const char* surveyFile, const char* answerFile,
                                    const char* progressFile) {
    quest::SurveyDialog dialog(owner, surveyFile ? surveyFile : QUEST_SURVEY_FILE,
                               answerFile ? answerFile : QUEST_ANSWER_FILE,
                               progressFile ? progressFile : QUEST_PROGRESS_FILE);
    if (dialog.Start())
        dialog.exec();
    return 1;
}

extern "C" QUEST_API int SURVEYDLGPROC(QWidget* dialog, uint16_t command, intptr_t /*param*/) {
    // Null or another widget type casts to null and returns 0.
    auto* survey = qobject_cast<quest::SurveyDialog*>(dialog);
    return survey && survey->Command(command) ? 1 : 0;
}
