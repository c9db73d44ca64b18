// TV Trivia: tonight's quiz of five questions made from the evening's listings (on which channel
// a show is, at what time it starts), the answers checked the way a member would type them, and
// the score.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zlvhost {

class Listings;

struct TriviaQuestion {
    std::string line;     // the quiz list's line, at most 38 characters
    std::string question; // the whole question
    std::string answer;   // the answer as the score page gives it
    // What counts as right: channel names and numbers (a channel question) or minutes of the day
    // (a time question); any of them.
    std::vector<std::string> channels;
    std::vector<int> startMinutes;
};
struct TriviaQuiz {
    std::vector<TriviaQuestion> questions; // five, or none without listings for the evening
};

inline constexpr int kTriviaQuestions = 5;

// The quiz of `day` (days since 1970) in listing area `area`: shows of 7 PM to 11 PM, chosen by
// the day, channel and time questions in turn. The same day gives the same quiz.
TriviaQuiz MakeTriviaQuiz(const Listings& listings, int area, std::int64_t day);
// True when `typed` answers `q`: a channel by its short or long name or number (case and blanks
// aside), a time as "8", "8:30", "8pm", "8:30 PM" or "20:30" (an hour without AM or PM is taken
// as the evening's).
bool TriviaAnswerIsRight(const TriviaQuestion& q, std::string_view typed);
// The score page's text: the count of right answers, then each question with the answer given,
// right or wrong, and the right answer; paragraphs separated by "\n".
std::string TriviaScoreText(const TriviaQuiz& quiz, const std::vector<std::string>& answers, int* right = nullptr);

} // namespace zlvhost
