// Exports of the questionnaire library: the survey dialog and its command entry.
//
// The library shows a survey file question by question in one modal dialog, appends each answer to
// the answer file as it is given, and keeps the user's place in a progress profile file so that
// Finish Later resumes at the question that was on screen.
#pragma once

#include <stdint.h>

#if defined(QUEST_BUILDING)
#define QUEST_API __attribute__((visibility("default")))
#else
#define QUEST_API
#endif

class QWidget;

// The files the client passes (resolved against the working directory).
#define QUEST_SURVEY_FILE "zlvoqest.srv"
#define QUEST_ANSWER_FILE "zlvoqest.ans"
#define QUEST_PROGRESS_FILE "./quest.ini"
// Section and keys of the progress file.
#define QUEST_SECTION "quest"
#define QUEST_KEY_TITLE "FieldTitle"
#define QUEST_KEY_POINT "SurveyPoint"
// "SurveyPoint" of a completed survey whose answers wait to be uploaded.
#define QUEST_POINT_COMPLETED (-1)

// Control identifiers of the dialog SURVEYDLG (objectName of each control is its number).
enum QuestControl : uint16_t {
    QUEST_ID_NEXT = 104,          // "&Next"
    QUEST_ID_FINISH_LATER = 105,  // "Finish &Later"
    QUEST_ID_INSTRUCTION = 106,
    QUEST_ID_HEADING = 107,
    QUEST_ID_ICON = 108,
    QUEST_ID_REMAINING = 109,
    QUEST_ID_QUESTION = 110,
    QUEST_ID_INFO_TEXT = 111,
    QUEST_ID_SINGLE_LIST = 101,
    QUEST_ID_MULTI_LIST = 102,
    QUEST_ID_COMMENT = 103,
    QUEST_ID_FIELD_LABEL = 120,   // 120 .. 123
    QUEST_ID_FIELD_EDIT = 130,    // 130 .. 133
    QUEST_ID_CANCEL = 2           // Escape or the close box: the same as Finish Later
};

#ifdef __cplusplus
extern "C" {
#endif

// Shows the modal questionnaire dialog SURVEYDLG over `owner` (may be null) for the survey file,
// answer file and progress file named (8-bit paths, copied; null reads as the default names above)
// and returns when it closes. Always returns 1. A survey that cannot be read or is malformed, or an
// answer file that cannot be written, is reported in a message box and changes no file.
QUEST_API int TAKESURVEY(QWidget* owner, const char* surveyFile, const char* answerFile,
                         const char* progressFile);

// The command entry of an open SURVEYDLG: runs the control command `command` on `dialog` as if the
// user had pressed that control (QUEST_ID_NEXT, QUEST_ID_FINISH_LATER, QUEST_ID_CANCEL). `param` is
// unused. Returns 1 when the command was carried out, 0 when `dialog` is not a survey dialog or the
// command does not apply (for example Next while it is disabled).
QUEST_API int SURVEYDLGPROC(QWidget* dialog, uint16_t command, intptr_t param);

#ifdef __cplusplus
}
#endif
