// Survey file parsing and the answer records written for each question (no Qt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quest {

constexpr int kMaxLineChars = 2047;   // longer survey lines are cut here
constexpr int kMaxListItems = 20;     // list items that can be chosen; later items are not shown
constexpr int kMaxCommentChars = 500; // free comment limit
constexpr int kMaxFieldChars = 512;   // each labelled entry field
constexpr int kMaxFields = 4;

enum QuestionType { kInfoPage = 0, kSingleChoice = 1, kMultipleChoice = 2, kComment = 3, kFields = 4 };

struct Question {
    int nType = kInfoPage;
    int nLine = 0;                      // line number in the survey file (the count line is 1)
    std::string szHeading;
    std::string szQuestion;             // types 1 to 4
    std::string szText;                 // type 0: the information text
    std::vector<std::string> items;     // types 1 and 2: at most kMaxListItems
    std::vector<std::string> labels;    // type 4: 1 to kMaxFields labels
};

struct Survey {
    std::vector<Question> questions;
};

// Parses a whole survey file: the count line N, then N question lines (later lines are ignored).
// Lines end at LF, a CR before it is dropped. Returns false with a one-sentence reason in `error`
// (naming the line) when the file does not hold N well-formed questions.
bool ParseSurvey(std::string_view content, Survey& out, std::string& error);

// What the user gave for one question.
struct Answer {
    std::vector<int> selected;          // types 1 and 2: selected list rows
    std::string szText;                 // type 3
    std::vector<std::string> fields;    // type 4, one per label
};

// The answer record of question `number` (its position among the question lines): "" for an
// information page, else "Q<n>: ...;" as the answer file holds it. A list answer without a valid
// selection (type 1: one row 0 to 19; type 2: 1 to 20 rows, each 0 to 19) records
// "No selection made". Answer texts are written unchanged (no escaping).
std::string FormatRecord(int number, const Question& question, const Answer& answer);

} // namespace quest
