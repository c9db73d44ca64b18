// Fuzz target: survey file parsing and the records of every question it yields.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "survey_file.h"

// Parses the input as a survey and, when it is accepted, formats a record for each question,
// looking only for crashes and not at the results.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quest::Survey survey;
    std::string error;
    std::string_view content(reinterpret_cast<const char*>(data), size);
    if (!quest::ParseSurvey(content, survey, error))
        return 0;
    quest::Answer answer;
    // First and last lettered rows, then one past the end and a negative one.
    answer.selected = {0, 19, 20, -1};
    answer.szText = "x";
    for (std::size_t i = 0; i < survey.questions.size(); ++i) {
        // One field per label, as many as the question asks for.
        answer.fields.assign(survey.questions[i].labels.size(), "f");
        quest::FormatRecord(static_cast<int>(i), survey.questions[i], answer);
    }
    return 0;
}
