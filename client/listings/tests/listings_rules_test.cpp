// The listings tables and text rules: time slots, calendar days, airdates, the fields the forms
// submit and the split of listings lines.
#include <gtest/gtest.h>

#include "listings/listings_rules.h"
#include "listings_fixture.h"

using namespace zlvo::listings;

// Slot numbers count half hours within a period, while the buttons run first through the hours
// (105 to 110) and then through the half hours (111 to 116). Evening starts at ZLVT41, so button
// 110 is 41 + 2 * 5 = ZLVT51 and button 116, half an hour later, is ZLVT52.
TEST(ListingsRules, TimeSlots) {
    const struct {
        int period, button;
        const char *label, *display, *id;
    } cases[] = {
        {0, 105, "6:00", "6:00am", "ZLVT17"},   {0, 116, "11:30", "11:30am", "ZLVT28"},
        {1, 105, "12:00", "12:00pm", "ZLVT29"}, {1, 111, "12:30", "12:30pm", "ZLVT30"},
        {2, 110, "11:00", "11:00pm", "ZLVT51"}, {2, 116, "11:30", "11:30pm", "ZLVT52"},
        {3, 105, "12:00", "12:00", "ZLVT5"},    {3, 111, "12:30", "12:30am", "ZLVT6"},
        {3, 110, "5:00", "5:00am", "ZLVT15"},
    };
    // Midnight is the odd case: its display text is plain "12:00" without am or pm, while the next
    // slot shows "12:30am".
    for (const auto& c : cases) {
        const TimeSlot slot = SlotOf(c.period, c.button);
        EXPECT_EQ(slot.label, c.label) << c.period << " " << c.button;
        EXPECT_EQ(slot.display, c.display) << c.period << " " << c.button;
        EXPECT_EQ(slot.id, c.id) << c.period << " " << c.button;
    }
    // Whole periods have the ids ZLVT1 to ZLVT4, period index plus one, which is why the single
    // slots begin at ZLVT5 with midnight.
    EXPECT_EQ(PeriodId(0), "ZLVT1");
    EXPECT_EQ(PeriodId(3), "ZLVT4");
    EXPECT_STREQ(PeriodName(3), "Late Nite");
}

TEST(ListingsRules, CalendarOnASaturdayOffersTodayAndTheThirteenDaysAfter) {
    const std::time_t saturday = zlvo::listingstest::Saturday();
    const auto days = CalendarDays(saturday);
    ASSERT_EQ(days.size(), 21u);
    // The grid starts on Sunday the 7th, so button k stands for June 7 + k. Saturday the 13th is
    // button 6, and thirteen days later is button 19; the days before and after that range are
    // shown but disabled.
    for (int k = 0; k < 21; ++k) EXPECT_EQ(days[static_cast<std::size_t>(k)].enabled, k >= 6 && k <= 19) << k;
    EXPECT_EQ(days[0].day, "07"); // the Sunday of the week
    EXPECT_EQ(days[6].day, "13");
    EXPECT_EQ(days[20].day, "27");
    EXPECT_EQ(DayOfMonth(CalendarDate(saturday, 6)), "13");
    EXPECT_EQ(DayOfMonth(CalendarDate(saturday, 19)), "26");
}

TEST(ListingsRules, AirdatesAndTheDayTheySend) {
    const auto dates = AirdateChoices(zlvo::listingstest::Wednesday());
    ASSERT_EQ(dates.size(), 14u);
    EXPECT_EQ(dates.front(), "WED 10");
    // Entry k lies k days after today: 10 + 4 gives Sunday the 14th, and the last entry, 10 + 13,
    // the 23rd.
    EXPECT_EQ(dates[4], "SUN 14");
    EXPECT_EQ(dates.back(), "TUE 23");
    EXPECT_EQ(ListingsFields("", "", "", dates[4], "")[3], "14");
}

TEST(ListingsRules, FormFields) {
    using V = std::vector<std::string>;
    // Blanks in the title become underscores, and the airdate loses its weekday, so "FRI 12" is
    // sent as "12".
    EXPECT_EQ(ListingsFields("Star Trek Voyager", "space", "Drama", "FRI 12", "HBO"),
              (V{"Star_Trek_Voyager", "space", "Drama", "12", "HBO"}));
    EXPECT_EQ(ListingsFields("", "", "", "", ""), (V{"", "", "", "", ""}));
    EXPECT_EQ(ListingsFields(std::string(40, 'x'), "", "", "", "")[0], std::string(31, 'x'));
    const struct {
        const char *word, *category, *slot, *day;
        V fields;
    } calendar[] = {
        {"cops", "Drama", "ZLVT3", "10", {"", "cops", "Drama ZLVT3", "10", ""}},
        {"", "Drama", "", "", {"", "", "Drama ", "", ""}},
        {"", "", "ZLVT30", "", {"", "", "ZLVT30", "", ""}},
        {"sixteen-letters!", "", "", "09", {"", "sixteen-letters", "", "09", ""}},
    };
    // Category and slot share the third field. A blank follows a category even when no slot comes
    // after it, but a slot alone gets no blank in front. The word is cut to 15 characters, which
    // drops the "!" of the last case.
    for (const auto& c : calendar) EXPECT_EQ(CalendarFields(c.word, c.category, c.slot, c.day), c.fields) << c.word;
    EXPECT_EQ(TodayFields(zlvo::listingstest::Saturday()), (V{"", "", "", "13", ""}));
}

TEST(ListingsRules, ListingsLines) {
    const struct {
        const char* line;
        const char *head, *badge, *rest;
        bool badged;
    } cases[] = {
        {"8:00pm~K HBO ~L Home Box Office", "8:00pm", "HBO", "Home Box Office", true},
        {"~K A&E ~L Bio~X graphy", "", "A&E", "Biography", true}, // under its group heading, with a code
        {"9:30pm", "9:30pm", "", "", false},                                 // a group heading
        {"10:00pm ~K", "10:00pm ", "", "", false},                           // one tilde: no badge, no rest
        {"", "", "", "", false},
    };
    // The two-character codes and the blanks around the badge disappear, and a later code inside
    // the rest goes together with its blank, so "Bio~X graphy" joins up as "Biography". With one
    // tilde the head keeps its trailing blank.
    for (const auto& c : cases) {
        const ListingsLine split = SplitListingsLine(c.line);
        EXPECT_EQ(split.head, c.head) << c.line;
        EXPECT_EQ(split.hasBadge, c.badged) << c.line;
        EXPECT_EQ(split.badge, c.badge) << c.line;
        EXPECT_EQ(split.rest, c.rest) << c.line;
    }
}

TEST(ListingsRules, NetworksOfTheListingAreaAndCategories) {
    // The custom search form's network drop-down is expected to hold the same 58 names, because
    // the fixture sets listing area 0.
    EXPECT_EQ(NetworkNames(0).size(), 58u);
    EXPECT_EQ(NetworkNames(7), NetworkNames(2));
    EXPECT_EQ(NetworkNames(0).front(), "2");
    EXPECT_EQ(Categories().size(), 18u);
    EXPECT_EQ(Categories()[14], "Science Fiction");
}
