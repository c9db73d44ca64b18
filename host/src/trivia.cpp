// TV Trivia: tonight's five questions from the listings, the answer check and the score page.
#include "zlvhost/trivia.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

#include "word_mixer.h"
#include "zlvhost/content.h"

namespace zlvhost {

namespace {

// A fixed salt of its own keeps the quiz's picks apart from other content that mixes the same
// numbers.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) { return SaltedMix(a, b, 0x2545F491u); }

// In C++ the remainder takes the sign of the dividend, so 1440 is added and the remainder taken
// again: -30 gives 1410, which is 23:30 of the day before.
int MinuteOfDay(std::int64_t start_min) { return static_cast<int>(((start_min % 1440) + 1440) % 1440); }

// Expects 0 to 1439. Hours 0 and 12 both print as 12: 0 gives "12:00 AM", 720 gives "12:00 PM" and
// 1170 gives "7:30 PM".
std::string ClockText(int minuteOfDay) {
    const int h = minuteOfDay / 60, m = minuteOfDay % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", h % 12 == 0 ? 12 : h % 12, m, h < 12 ? "AM" : "PM");
    return text;
}

// Letters and digits only, in lower case.
std::string Plain(std::string_view s) {
    std::string out;
    // Read as unsigned char, because std::isalnum is undefined for the negative values a plain
    // char can have.
    for (unsigned char c : s)
        if (std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

// The result has at most `size` bytes, the three dots included: 18 keeps up to 15 bytes of the
// title. `size` must be at least 3, or the subtraction wraps around.
std::string Shortened(const std::string& title, std::size_t size) {
    if (title.size() <= size) return title;
    std::string t = title.substr(0, size - 3);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t + "...";
}

// Minutes of the day a member's time means; -1 when it is no time.
int TypedMinutes(std::string_view typed) {
    std::string t;
    // Dropping blanks and dots lets "7:30 P.M." and "7:30pm" go the same way from here.
    for (unsigned char c : typed)
        if (!std::isspace(c) && c != '.') t.push_back(static_cast<char>(std::tolower(c)));
    int suffix = 0; // 1 AM, 2 PM
    static const std::pair<std::string_view, int> kSuffixes[] = {{"am", 1}, {"pm", 2}, {"a", 1}, {"p", 2}};
    for (const auto& [end, kind] : kSuffixes) {
        // The text must be longer than the suffix, so a lone "pm" stays whole and then fails the
        // digit check.
        if (t.size() > end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0) {
            suffix = kind;
            t.resize(t.size() - end.size());
            break;
        }
    }
    int hour = 0, minute = 0;
    const auto colon = t.find(':');
    const std::string hours = t.substr(0, colon);
    const std::string minutes = colon == std::string::npos ? std::string() : t.substr(colon + 1);
    auto digits = [](const std::string& s) { return !s.empty() && s.size() <= 2 && std::all_of(s.begin(), s.end(), ::isdigit); };
    // At most two digits on each side also means std::stoi below can neither throw nor overflow.
    // "7" passes; "730", "7:" and "7:5" do not.
    if (!digits(hours) || (colon != std::string::npos && (minutes.size() != 2 || !digits(minutes)))) return -1;
    hour = std::stoi(hours);
    minute = minutes.empty() ? 0 : std::stoi(minutes);
    // With AM or PM the hour must be on the 12-hour clock, so "13pm" and "0am" are no times, while
    // a bare "19:30" is.
    if (minute > 59 || hour > 23 || (suffix && (hour < 1 || hour > 12))) return -1;
    // 12 AM becomes hour 0 and 12 PM stays 12. Without a suffix 1 to 11 move to the evening, so
    // "7:30" gives 19 * 60 + 30 = 1170; 0 and 12 to 23 stand as typed.
    if (suffix == 1) hour %= 12;
    else if (suffix == 2) hour = hour % 12 + 12;
    else if (hour >= 1 && hour < 12) hour += 12; // the evening's quiz
    return hour * 60 + minute;
}

} // namespace

// The picks depend only on the day, the area and the search hits, so the same listings give the
// same quiz again. The result is either a full quiz or one without questions, which callers must
// expect.
TriviaQuiz MakeTriviaQuiz(const Listings& listings, int area, std::int64_t day) {
    TriviaQuiz quiz;
    const Area& a = Areas()[static_cast<std::size_t>(std::clamp(area, 0, kAreaCount - 1))];
    ListingQuery q;
    q.area = area;
    q.day = DateFromDays(day).day;
    q.from_min = 19 * 60;
    q.to_min = 23 * 60;
    const auto hits = listings.Search(q, day, 600);
    // Also keeps the remainder by hits.size() below from dividing by zero.
    if (hits.empty()) return quiz;
    std::set<std::string> used;
    // Day 100 gives 700 for area 0 and 702 for area 2, so areas differ on the same day. The
    // arithmetic is unsigned and may wrap without harm.
    const std::uint32_t seed = static_cast<std::uint32_t>(day) * 7u + static_cast<std::uint32_t>(area);
    // Picks can hit the same programme again, so there are twice as many tries as hits. The bound
    // also ends the loop when the evening has too few different titles.
    for (std::uint32_t k = 0; k < hits.size() * 2 && static_cast<int>(quiz.questions.size()) < kTriviaQuestions; ++k) {
        const ListingHit& hit = hits[Mix(seed, k) % hits.size()];
        const Programme& p = *hit.programme;
        // insert() reports false for a title already in the set, so no title is asked about twice
        // in one quiz.
        if (p.title.empty() || !used.insert(p.title).second) continue;
        const int minute = MinuteOfDay(hit.start_min);
        const Channel& channel = a.channels[static_cast<std::size_t>(p.channel)];
        // The number this question will have; odd ones ask for the channel and even ones for the
        // time.
        const int n = static_cast<int>(quiz.questions.size()) + 1;
        TriviaQuestion t;
        if (n % 2 == 1) {
            // Which channel: every channel showing the title at that time is right.
            t.question = "On which channel does \"" + p.title + "\" start at " + ClockText(minute) + " tonight?";
            t.line = std::to_string(n) + ". " + Shortened(p.title, 18) + ", " + ClockText(minute) + ": channel?";
            // The long name is added in parentheses only when it says more than the short one.
            t.answer = channel.shortName + (channel.longName.empty() || channel.longName == channel.shortName ? "" : " (" + channel.longName + ")");
            // The picked hit matches itself here, so its own channel is among the right answers.
            // Short and long names are both accepted.
            for (const ListingHit& h : hits) {
                if (h.programme->title != p.title || MinuteOfDay(h.start_min) != minute) continue;
                const Channel& c = a.channels[static_cast<std::size_t>(h.programme->channel)];
                t.channels.push_back(c.shortName);
                if (!c.longName.empty()) t.channels.push_back(c.longName);
            }
        } else {
            // What time: every start of the title on that channel this evening is right.
            t.question = "At what time does \"" + p.title + "\" start on " + channel.shortName + " tonight?";
            t.line = std::to_string(n) + ". " + Shortened(p.title, 18) + " on " + channel.shortName + ": time?";
            for (const ListingHit& h : hits)
                if (h.programme->title == p.title && h.programme->channel == p.channel)
                    t.startMinutes.push_back(MinuteOfDay(h.start_min));
            // std::unique removes only neighbouring duplicates, so the sort must come first. It
            // also puts the answer in order of time, as in "7:00 PM or 9:30 PM".
            std::sort(t.startMinutes.begin(), t.startMinutes.end());
            t.startMinutes.erase(std::unique(t.startMinutes.begin(), t.startMinutes.end()), t.startMinutes.end());
            for (std::size_t i = 0; i < t.startMinutes.size(); ++i)
                t.answer += (i ? " or " : "") + ClockText(t.startMinutes[i]);
        }
        if (t.line.size() > 38) t.line = std::to_string(n) + ". " + Shortened(p.title, 28) + (n % 2 ? ": channel?" : ": time?");
        quiz.questions.push_back(std::move(t));
    }
    if (static_cast<int>(quiz.questions.size()) < kTriviaQuestions) quiz.questions.clear();
    return quiz;
}

// One check serves both kinds of question: the list that does not belong to the kind is empty and
// matches nothing. Case, blanks and punctuation do not count in channel names.
bool TriviaAnswerIsRight(const TriviaQuestion& q, std::string_view typed) {
    const std::string plain = Plain(typed);
    // Without this an answer of punctuation alone would equal a channel name that has no letters
    // or digits.
    if (plain.empty()) return false;
    for (const std::string& c : q.channels)
        if (Plain(c) == plain) return true;
    // -1 stands both for a channel question and for text that is no time, and the test below turns
    // it away.
    const int minutes = q.startMinutes.empty() ? -1 : TypedMinutes(typed);
    return minutes >= 0 && std::find(q.startMinutes.begin(), q.startMinutes.end(), minutes) != q.startMinutes.end();
}

std::string TriviaScoreText(const TriviaQuiz& quiz, const std::vector<std::string>& answers, int* right) {
    int count = 0;
    std::string details;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const TriviaQuestion& q = quiz.questions[i];
        // The list may be shorter than the quiz; a missing answer counts as an empty one and shows
        // as "(none)".
        std::string typed = i < answers.size() ? answers[i] : std::string();
        // For blanks alone the search returns npos, and erasing that many characters empties the
        // string.
        typed.erase(0, typed.find_first_not_of(' '));
        while (!typed.empty() && typed.back() == ' ') typed.pop_back();
        const bool ok = TriviaAnswerIsRight(q, typed);
        count += ok;
        details += "\n\n" + std::to_string(i + 1) + ". " + q.question + "\nYour answer: " + (typed.empty() ? "(none)" : typed) +
                   (ok ? " - right!" : " - the answer is " + q.answer + ".");
    }
    // The caller may pass null when only the text is wanted.
    if (right) *right = count;
    const int total = static_cast<int>(quiz.questions.size());
    // Doubling the count avoids a rounded half: of five, 3 right gives 6 > 5 and earns the second
    // verdict, while 2 gives 4 and does not.
    std::string verdict = count == total   ? "A perfect score: you know your listings!"
                          : count * 2 > total ? "Well done: more right than wrong."
                                              : "Better luck tomorrow: the quiz changes every day.";
    return "TV Trivia: your score\n\nYou answered " + std::to_string(count) + " of " + std::to_string(total) +
           " questions right. " + verdict + details + "\n\nTomorrow brings five new questions.";
}

} // namespace zlvhost
