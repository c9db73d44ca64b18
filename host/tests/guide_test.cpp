// The personal guide's show search: matching titles, and the search page and its hit list in a
// session at byte level.
#include <gtest/gtest.h>

#include "sample_week_session.h"
#include "zlvhost/guide.h"
#include "zlvhost/session.h"

namespace zlvhost {
namespace {

TEST(GuideShowSearch, NamesAndTitles) {
    EXPECT_EQ(GuideShowNames("City_Hospital^^Roommates^_"), (std::vector<std::string>{"City Hospital", "Roommates"}));
    struct Row {
        const char* title;
        const char* name;
        bool matches;
    };
    const Row rows[] = {
        {"City Hospital", "city hospital", true},
        {"Harbor Lights: The Reunion", "Harbor Lights", true},
        {"Roommates Forever", "Room", false},             // not at a word's end
        {"The Restless Hearts Special", "The Restless Hea", true}, // a name cut to 16 characters
        {"News", "Evening News", false},
        {"Anything", "", false},
    };
    for (const Row& r : rows) EXPECT_EQ(GuideTitleMatches(r.title, r.name), r.matches) << r.title << " / " << r.name;
}

using GuideSession = testing::SampleWeekSession;

// The titles of a hit list page's entries ("~L title" up to the end of the entry's row).
std::vector<std::string> Titles(const std::string& bytes) {
    std::vector<std::string> titles;
    for (std::size_t at = bytes.find("~L "); at != std::string::npos; at = bytes.find("~L ", at + 3)) {
        std::size_t end = at + 3;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20) ++end;
        titles.push_back(bytes.substr(at + 3, end - at - 3));
    }
    return titles;
}

TEST_F(GuideSession, TheShowSearchListsTodaysAiringsOfTheShows) {
    Session s(m_svc);
    s.Start();
    s.Feed("tester\x1b!4\rpw1234\x1b!4\r");
    const std::string page = s.Feed("zlv_ptv0\x1b!4\r").bytes;
    EXPECT_NE(page.find("\x0eo\x0e/"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 6), "\x1fHN\x1bS\x11"); // the cursor on the first field
    EXPECT_EQ(s.CurrentPage(), Session::Page::GuideSearch);

    // Show names, two empty fields, the day of month, an empty field; then Send.
    const std::string hits =
        s.Feed("City_Hospital^Roommates\x1b(4\r\x1b(4\r\x1b(4\r24\x1b(4\r\x1b(4\r\x1b!4\r").bytes;
    EXPECT_EQ(s.CurrentPage(), Session::Page::HitList);
    const auto titles = Titles(hits);
    ASSERT_FALSE(titles.empty());
    for (const std::string& t : titles) EXPECT_TRUE(t == "City Hospital" || t == "Roommates") << t;
    EXPECT_NE(hits.find("Personal Zelvo - New York"), std::string::npos);
    EXPECT_EQ(hits.find("DEC 25"), std::string::npos);

    // Back on the first page returns to the guide search page; a day without the shows is an empty
    // list (its count line says 0), so that the member's guide for the day is written empty.
    s.Feed("\x1b\"4\r");
    EXPECT_EQ(s.CurrentPage(), Session::Page::GuideSearch);
    const std::string none = s.Feed("No_Such_Show\x1b(4\r\x1b(4\r\x1b(4\r24\x1b(4\r\x1b(4\r\x1b!4\r").bytes;
    EXPECT_EQ(none.find("@A\x18N"), std::string::npos);
    EXPECT_TRUE(Titles(none).empty());
    EXPECT_NE(none.find("0 airings of your shows today."), std::string::npos);
    EXPECT_EQ(s.CurrentPage(), Session::Page::HitList);
}

} // namespace
} // namespace zlvhost
