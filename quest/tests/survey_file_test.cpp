// Survey file parsing and answer records, as tables of cases.
#include <gtest/gtest.h>

#include "survey_file.h"
#include "zlv/atomic_file.h"

namespace quest {
namespace {

// Feeds tables of survey texts to ParseSurvey and tables of answers to FormatRecord, and compares
// what comes back. Refused texts must give an error holding the row's reason. Accepted texts are
// checked field by field, including the limits on list items and line length. The record rows pair
// a question type and an answer with the exact text expected. The last test parses the survey file
// in the source tree, so a change to that file or to the parser can fail here.
struct BadSurvey {
    const char* name;
    const char* content;
    const char* reason; // part of the message
};
// GoogleTest picks this up by argument type and shows the row's name in failure output instead of
// the raw bytes of the struct.
void PrintTo(const BadSurvey& row, std::ostream* os) { *os << row.name; }

class MalformedSurvey : public testing::TestWithParam<BadSurvey> {};

TEST_P(MalformedSurvey, IsRefusedWithTheLineAndReason) {
    Survey survey;
    std::string error;
    EXPECT_FALSE(ParseSurvey(GetParam().content, survey, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    // A refusal must leave no questions behind, even when lines before the bad one were good, as
    // in the EmptyQuestionLine row.
    EXPECT_TRUE(survey.questions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MalformedSurvey,
    testing::Values(BadSurvey{"Empty", "", "Line 1 does not give the number"},
                    BadSurvey{"CountNotNumber", "three\n", "Line 1 does not give the number"},
                    BadSurvey{"NoQuestions", "0\n", "holds no questions"},
                    BadSurvey{"FewerLinesThanCount", "3\r\n1 H>Q>a\r\n", "announces 3 questions but holds only 1"},
                    BadSurvey{"UnknownType", "1\n9 H>Q\n", "Line 2 does not start with a question type"},
                    BadSurvey{"EmptyQuestionLine", "2\n3 H>Q>\n\n", "Line 3 does not start"},
                    BadSurvey{"ListWithoutItems", "1\n1 H>Q>\n", "Line 2 is a list question without items"},
                    BadSurvey{"HeadingOnly", "1\n2 Heading\n", "Line 2 has no question"},
                    BadSurvey{"FieldCountTooLarge", "1\n4 H>Q>5>a>b>c>d>e\n", "field count from 1 to 4"},
                    BadSurvey{"FieldCountMissing", "1\n4 H>Q\n", "field count from 1 to 4"},
                    BadSurvey{"FewerLabelsThanCount", "1\n4 H>Q>3>a>b\n", "fewer field labels"}),
    [](const testing::TestParamInfo<BadSurvey>& info) { return std::string(info.param.name); });

// Mixes "\r\n", "\n" and a last line without any line end in one text, so each question also
// checks that the line ends before it were taken off correctly.
TEST(SurveyParse, ReadsEveryTypeWithLineEndsAndLimits) {
    std::string manyItems = "1 H>Pick>";
    for (char c = 'a'; c <= 'y'; ++c) // 25 items
        manyItems += std::string(1, c) + ">";
    std::string content = "6\r\n"
                          "0 Welcome>Text with > inside\r\n"
                          "1 Shows>Which?>News>Sport>\r\n" +
                          manyItems + "\n" +
                          "3 Say>Anything?>\n"
                          "4 You>Name and town>2>Name>Town>ignored\n"
                          "2 Last>Days>Mon>Tue"; // no line end: nothing is cut
    Survey s;
    std::string error;
    ASSERT_TRUE(ParseSurvey(content, s, error)) << error;
    ASSERT_EQ(s.questions.size(), 6u);
    EXPECT_EQ(s.questions[0].szHeading, "Welcome");
    // A question of type 0 is split at the first ">" only; later ones belong to its text.
    EXPECT_EQ(s.questions[0].szText, "Text with > inside");
    EXPECT_EQ(s.questions[1].szQuestion, "Which?");
    EXPECT_EQ(s.questions[1].items, (std::vector<std::string>{"News", "Sport"}));
    // The line offers 25 items, a to y, but only the first 20 are kept, so the last one is "t",
    // the 20th letter.
    EXPECT_EQ(s.questions[2].items.size(), 20u);
    EXPECT_EQ(s.questions[2].items.back(), "t");
    EXPECT_EQ(s.questions[3].szQuestion, "Anything?");
    // The field count 2 takes two labels, and the rest of the line, "ignored", is dropped.
    EXPECT_EQ(s.questions[4].labels, (std::vector<std::string>{"Name", "Town"}));
    EXPECT_EQ(s.questions[5].items, (std::vector<std::string>{"Mon", "Tue"}));
    EXPECT_EQ(s.questions[5].nLine, 7);
}

// The surplus of a cut line must be skipped up to its line end. If it were read as the next line,
// the second question would not be "Second".
TEST(SurveyParse, CutsOverlongLinesWithoutShiftingTheQuestions) {
    std::string content = "2\n3 H>" + std::string(3000, 'x') + "\n3 Second>Q2>\n";
    Survey s;
    std::string error;
    ASSERT_TRUE(ParseSurvey(content, s, error)) << error;
    // The cut applies to the whole line, and "3 H>" takes four of its characters, which leaves
    // kMaxLineChars - 4 for the question.
    EXPECT_EQ(s.questions[0].szQuestion.size(), static_cast<std::size_t>(kMaxLineChars - 4));
    EXPECT_EQ(s.questions[1].szHeading, "Second");
}

struct RecordCase {
    const char* name;
    int type;
    Answer answer;
    const char* record;
};
void PrintTo(const RecordCase& row, std::ostream* os) { *os << row.name; }

class AnswerRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(AnswerRecord, IsWrittenAsTheFileHoldsIt) {
    // Only the type is set on the question: the expected records depend on it, the question number
    // 4 and the answer, not on headings or item texts.
    Question q;
    q.nType = GetParam().type;
    EXPECT_EQ(FormatRecord(4, q, GetParam().answer), GetParam().record);
}

// Gives the rows 0 to n - 1; AllRows(20) selects every row that has a letter, a to t.
std::vector<int> AllRows(int n) {
    std::vector<int> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(i);
    return rows;
}

// Rows count from 0, so row 1 is written as "b" and row 20 falls outside a to t and counts as no
// selection. The selection {2, 0} comes out as "a,c", in list order and not in the order of
// picking.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnswerRecord,
    testing::Values(RecordCase{"InfoPage", 0, {}, ""},
                    RecordCase{"SingleSecond", 1, {{1}, {}, {}}, "Q4: b;"},
                    RecordCase{"SingleNone", 1, {}, "Q4: No selection made;"},
                    RecordCase{"SingleBeyondTwenty", 1, {{20}, {}, {}}, "Q4: No selection made;"},
                    RecordCase{"MultiInListOrder", 2, {{2, 0}, {}, {}}, "Q4: a,c;"},
                    RecordCase{"MultiOne", 2, {{3}, {}, {}}, "Q4: d;"},
                    RecordCase{"MultiAllTwenty", 2, {AllRows(20), {}, {}}, "Q4: a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t;"},
                    RecordCase{"MultiNone", 2, {}, "Q4: No selection made;"},
                    RecordCase{"CommentUnescaped", 3, {{}, "ok; a,b", {}}, "Q4: ok; a,b;"},
                    RecordCase{"CommentEmpty", 3, {}, "Q4: ;"},
                    RecordCase{"FieldsJoined", 4, {{}, {}, {"Ann", "Leeds"}}, "Q4: Ann,Leeds;"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quest

namespace quest {
namespace {

TEST(ShippedSurvey, ParsesWhole) {
    std::string content;
    // An unreadable file ends the test here, so that it is not mistaken for a parse error.
    ASSERT_TRUE(zlv::ReadWholeFile(std::string(ZELVO_SOURCE_DIR) + "/data/zlvoqest.srv", content));
    Survey survey;
    std::string error;
    EXPECT_TRUE(ParseSurvey(content, survey, error)) << error;
}

} // namespace
} // namespace quest
