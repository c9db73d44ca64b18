// Survey file parsing and answer record formatting.
#include "survey_file.h"

#include <algorithm>
#include <cctype>

namespace quest {
namespace {

// Turns the text of a survey file into checked questions, and one answer into the record text
// stored for it. ParseSurvey cuts the content into lines, reads the count from the first, then
// hands the following ones to ParseQuestion, which splits at '>' and checks what the leading type
// digit demands. A failure clears the output, so the caller gets a complete survey or an empty
// one. FormatRecord works the other way and needs the Question beside the Answer, since the type
// decides which part of the answer is read. No state is kept between calls.
std::vector<std::string> SplitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        // A last line without LF still counts, while an LF at the very end adds no empty line:
        // "1\n3 A>B\n" gives two lines.
        if (end == std::string_view::npos)
            end = content.size();
        std::size_t stop = end;
        // The stop > start test keeps an empty line from looking back into the line before it.
        if (stop > start && content[stop - 1] == '\r')
            --stop;
        // The scan goes on from next, so the tail of an overlong line is dropped and not read as
        // another line.
        lines.emplace_back(content.substr(start, std::min<std::size_t>(stop - start, kMaxLineChars)));
        start = next;
    }
    return lines;
}

// Splits at every '>'; the last field runs to the end of the text.
std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t gt = text.find('>', start);
        if (gt == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, gt - start));
        start = gt + 1;
    }
}

// A small non-negative decimal number, blanks around it allowed.
bool ParseCount(std::string_view text, int& n) {
    std::size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    // Six digits at most keep n at or below 999999, so the sum below cannot overflow. After false,
    // n may hold part of a number and must not be used.
    if (a == b || b - a > 6)
        return false;
    n = 0;
    for (std::size_t i = a; i < b; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        n = n * 10 + (text[i] - '0');
    }
    return true;
}

std::string LineError(int line, const char* what) { return "Line " + std::to_string(line) + " " + what + "."; }

bool ParseQuestion(const std::string& line, int lineNo, Question& q, std::string& error) {
    if (line.empty() || line[0] < '0' || line[0] > '4') {
        error = LineError(lineNo, "does not start with a question type from 0 to 4");
        return false;
    }
    q = Question{};
    q.nType = line[0] - '0';
    q.nLine = lineNo;
    // Skips the type digit and the one character after it, whatever that is: "1 Viewing>Which"
    // leaves "Viewing>Which". A line of one or two characters has an empty heading.
    std::string_view rest = line.size() > 2 ? std::string_view(line).substr(2) : std::string_view();
    std::size_t gt = rest.find('>');
    q.szHeading = std::string(rest.substr(0, gt));
    std::string_view body = gt == std::string_view::npos ? std::string_view() : rest.substr(gt + 1);

    // An information page keeps its body whole, so a '>' in its text survives, and it may lack a
    // body altogether.
    if (q.nType == kInfoPage) {
        q.szText = std::string(body);
        return true;
    }
    if (gt == std::string_view::npos) {
        error = LineError(lineNo, "has no question after its heading");
        return false;
    }
    std::vector<std::string> fields = SplitFields(body);
    q.szQuestion = fields[0];
    if (q.nType == kComment)
        return true;

    if (q.nType == kSingleChoice || q.nType == kMultipleChoice) {
        // A trailing '>' closes the last item; it does not add an empty one.
        if (fields.size() > 1 && fields.back().empty())
            fields.pop_back();
        for (std::size_t i = 1; i < fields.size() && q.items.size() < kMaxListItems; ++i)
            q.items.push_back(fields[i]);
        if (q.items.empty()) {
            error = LineError(lineNo, "is a list question without items");
            return false;
        }
        return true;
    }

    int count = 0;
    if (fields.size() < 2 || !ParseCount(fields[1], count) || count < 1 || count > kMaxFields) {
        error = LineError(lineNo, "does not give a field count from 1 to 4");
        return false;
    }
    // Fields 0 and 1 are the question and the count: "Your name>2>Name>Town" has 4 fields, just
    // enough for 2 labels. Further fields are ignored.
    if (fields.size() < static_cast<std::size_t>(2 + count)) {
        error = LineError(lineNo, "has fewer field labels than its count");
        return false;
    }
    q.labels.assign(fields.begin() + 2, fields.begin() + 2 + count);
    return true;
}

} // namespace

bool ParseSurvey(std::string_view content, Survey& out, std::string& error) {
    out = Survey{};
    std::vector<std::string> lines = SplitLines(content);
    int count = 0;
    if (lines.empty() || !ParseCount(lines[0], count)) {
        error = "Line 1 does not give the number of questions.";
        return false;
    }
    if (count == 0) {
        error = "The survey holds no questions.";
        return false;
    }
    // Checked before the resize, so a huge count in a short file reserves nothing.
    if (lines.size() - 1 < static_cast<std::size_t>(count)) {
        error = "The survey announces " + std::to_string(count) + " questions but holds only " +
                std::to_string(lines.size() - 1) + ".";
        return false;
    }
    out.questions.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto index = static_cast<std::size_t>(i);
        if (!ParseQuestion(lines[index + 1], i + 2, out.questions[index], error)) {
            out = Survey{};
            return false;
        }
    }
    return true;
}

std::string FormatRecord(int number, const Question& question, const Answer& answer) {
    std::string head = "Q" + std::to_string(number) + ": ";
    auto letter = [](int row) { return static_cast<char>('a' + row); };
    auto validRow = [](int row) { return row >= 0 && row < kMaxListItems; };
    switch (question.nType) {
    case kSingleChoice:
        if (answer.selected.size() == 1 && validRow(answer.selected[0]))
            return head + letter(answer.selected[0]) + ";";
        return head + "No selection made;";
    case kMultipleChoice: {
        // Sorted without duplicates, so the order of clicking does not show: rows 3, 0, 3 give
        // "a,d;". One row out of range discards the whole selection.
        std::vector<int> rows = answer.selected;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        bool valid = !rows.empty() && rows.size() <= static_cast<std::size_t>(kMaxListItems) &&
                     std::all_of(rows.begin(), rows.end(), validRow);
        if (!valid)
            return head + "No selection made;";
        std::string record = head;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            record += letter(rows[i]);
            record += i + 1 < rows.size() ? ',' : ';';
        }
        return record;
    }
    case kComment:
        return head + answer.szText + ";";
    case kFields: {
        std::string record = head;
        // Empty fields keep their place, so two blank entries give ",;" after the number.
        for (std::size_t i = 0; i < answer.fields.size(); ++i) {
            if (i)
                record += ',';
            record += answer.fields[i].substr(0, kMaxFieldChars);
        }
        return record + ";";
    }
    // An information page ends here; SurveyRun::Answer takes the empty text as nothing to write.
    default:
        return {};
    }
}

} // namespace quest
