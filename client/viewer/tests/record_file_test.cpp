// Table tests of the viewer files' default names and clip-library titles.
#include <gtest/gtest.h>

#include <string>

#include "viewer/record_file.h"

namespace zlvo::viewer {
namespace {

struct NameRow {
    const char* title;
    const char* name;
};
void PrintTo(const NameRow& row, std::ostream* os) { *os << row.name; }
class DefaultName : public ::testing::TestWithParam<NameRow> {};
TEST_P(DefaultName, FromTheTitle) { EXPECT_EQ(DefaultRecordName(GetParam().title), GetParam().name); }
INSTANTIATE_TEST_SUITE_P(Rows, DefaultName,
                         ::testing::Values(NameRow{"Horoscopes - Leo", "Horosco.vur"}, NameRow{"a/b", "a_b.vur"},
                                           NameRow{"", "???.vur"}, NameRow{" Tonight ", "_Tonigh.vur"},
                                           NameRow{"Caf\xe9", "Caf_.vur"}));

struct TitleRow {
    std::string contents;
    std::string title;
};
void PrintTo(const TitleRow& row, std::ostream* os) { *os << row.contents.substr(0, 40); }
class ClipTitle : public ::testing::TestWithParam<TitleRow> {};
TEST_P(ClipTitle, FromTheCaptionNearTheEnd) { EXPECT_EQ(RecordFileTitle(GetParam().contents), GetParam().title); }
INSTANTIATE_TEST_SUITE_P(
    Rows, ClipTitle,
    ::testing::Values(TitleRow{"~A My Guide~B ~~ text ~~ ~I My Picks ~J", "My Picks"},
                      TitleRow{"no caption at all", " "},
                      // A caption more than 100 bytes before the end is not looked for.
                      TitleRow{"~I Early ~J " + std::string(100, 'x'), " "},
                      TitleRow{std::string(300, 'y') + "~~ ~I Late Title ~J", "Late Title"},
                      TitleRow{"~I " + std::string(90, 'z'), std::string(78, 'z')}));

class TextTitle : public ::testing::TestWithParam<TitleRow> {};
TEST_P(TextTitle, FromTheFirstLine) { EXPECT_EQ(RecordTitleFromText(GetParam().contents), GetParam().title); }
INSTANTIATE_TEST_SUITE_P(
    Rows, TextTitle,
    ::testing::Values(TitleRow{"~A Star Trek: The Next Generation ~B ~~ Picard meets Q.", "Star Trek: The Next Generation"},
                      TitleRow{"~~ ~~    ~~ Second  line   here ~~ third", "Second line here"},
                      TitleRow{"\r\n  Tonight\r\n", "Tonight"},
                      TitleRow{"", ""}, TitleRow{"~A ~B ~~ ~~", ""},
                      // Long lines are cut after a word.
                      TitleRow{"The quick brown fox jumps over the lazy dog and keeps on running far away", "The quick brown fox jumps over the lazy dog and keeps on..."},
                      TitleRow{std::string(80, 'w'), std::string(57, 'w') + "..."}));

} // namespace
} // namespace zlvo::viewer
