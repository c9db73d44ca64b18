// The search forms offscreen, opened and filled through the frame's routing as the host drives
// them: their fields, what each button and a submission send, the time chooser and the calendar.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "listings/search_forms.h"
#include "listings_fixture.h"
#include "routing/window_routing.h"
#include "ui/settings.h"
#include "ui/window_registry.h"

using namespace zlvo;
using namespace zlvo::listingstest;

namespace {

using Requests = std::vector<Request>;

// The requests of a submission of `fields`.
Requests Submission(const std::vector<std::string>& fields) {
    Requests r;
    for (std::size_t i = 0; i < fields.size(); ++i) r.push_back({1005, static_cast<int>(i), fields[i]});
    r.push_back({1006, 0, ""});
    return r;
}

QString Text(QWidget* pane, int id) {
    if (auto* label = FindControlAs<QLabel>(pane, id)) return label->text();
    return QStringLiteral("<none>");
}

void Click(QWidget* pane, int id) {
    auto* button = FindControlAs<QAbstractButton>(pane, id);
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void Type(QWidget* pane, int id, const char* text) {
    auto* edit = FindControlAs<QLineEdit>(pane, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

void Choose(QWidget* pane, int id, const QString& choice) {
    auto* combo = FindControlAs<QComboBox>(pane, id);
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(choice);
    ASSERT_GE(index, 0) << choice.toStdString();
    combo->setCurrentIndex(index);
}

class SearchFormsTest : public ListingsTest {
protected:
    routing::WindowSlots& Slots() { return routing::Routing().windows; }
};

// The generic form has as many fields as its creating command says, typed up to 16 characters,
// and sends exactly those fields.
TEST_F(SearchFormsTest, GenericFormSendsItsFields) {
    const struct {
        int command, fields;
    } cases[] = {{3057, 1}, {3066, 2}, {3067, 3}, {3068, 4}, {3069, 5}, {3070, 5}};
    for (const auto& c : cases) {
        routing::CloseServicePanesAndPage();
        Pump();
        Route(c.command);
        QWidget* form = Slots().hwndSearch;
        ASSERT_NE(form, nullptr) << c.command;
        EXPECT_EQ(WindowClassName(form), QStringLiteral("vexaSearchClass"));
        EXPECT_EQ(dynamic_cast<listings::GenericSearch*>(form)->FieldCount(), c.fields) << c.command;
        EXPECT_EQ(FindControl(form, 2162 + c.fields), nullptr) << c.command;
        Route(3058, 0, "Find a member");
        for (int k = 0; k < 5; ++k) Route(3059 + k, 0, "Name:");
        Route(3065, 0, "no such label"); // quietly ignored
        EXPECT_EQ(Text(form, 1705), QStringLiteral("Find a member"));
        EXPECT_EQ(Text(form, 2131), QStringLiteral("Name:"));
        EXPECT_EQ(FindControl(form, 2131 + c.fields), nullptr) << c.command;
        for (int k = 0; k < c.fields; ++k) Type(form, 2162 + k, k == 0 ? "seventeen letters" : "ok");
        TakeRequests();
        Click(form, 4004);
        std::vector<std::string> expected(static_cast<std::size_t>(c.fields), "ok");
        expected[0] = "seventeen letter"; // typed at most 16 characters
        EXPECT_EQ(TakeRequests(), Submission(expected)) << c.command;
    }
}

TEST_F(SearchFormsTest, GenericFormButtons) {
    settings::Set("MyListingArea", "2");
    Route(3067);
    QWidget* form = Slots().hwndSearch;
    ASSERT_NE(form, nullptr);
    TakeRequests();
    const struct {
        int button;
        Requests requests;
    } cases[] = {
        {4000, {{1007, 1017, "party"}}},   {4001, {{1007, 1017, "forum"}}},
        {4002, {{1007, 1017, "tlkshow"}}}, {4005, {{1007, 1017, "zlv_ptv2"}}},
        {4006, {{1016, 0, ""}}},           {4004, Submission({"", "", ""})},
        {1500, Submission({"", "", ""})},
    };
    for (const auto& c : cases) {
        Click(form, c.button);
        EXPECT_EQ(TakeRequests(), c.requests) << c.button;
    }
    m_frame->commands.clear();
    Click(form, 4003);
    EXPECT_EQ(m_frame->commands, std::vector<int>{2251}); // back to the main menu window
    EXPECT_TRUE(TakeRequests().empty());
    // Ready from the host asks for nothing but an empty send; Enter in a field searches.
    Route(3118);
    Pump();
    EXPECT_EQ(TakeRequests(), (Requests{{1069, 0, ""}}));
    Type(form, 2163, "x");
    QTest::keyClick(FindControl(form, 2163), Qt::Key_Return); // Enter in a field searches
    EXPECT_EQ(TakeRequests(), Submission({"", "x", ""}));
}

TEST_F(SearchFormsTest, DropDownFormSendsItsChoices) {
    Route(2346, 1039);
    QWidget* form = Slots().hwndMultiCombo;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dynamic_cast<listings::GenericSearch*>(form)->FieldCount(), 3);
    Route(2348, 0, "Find a forum");
    Route(3162, 0, "Topic:");
    for (const char* choice : {"Soaps", "Sports"}) Route(2351, 0, choice);
    Route(2352, 0, "Any");
    Route(2355, 0, "ignored: no fifth field");
    EXPECT_EQ(Text(form, 2131), QStringLiteral("Topic:"));
    EXPECT_EQ(FindControl(form, 1500), nullptr);
    // The host's lines make no choice: untouched drop-downs send empty texts, not "Soaps".
    EXPECT_EQ(FindControlAs<QComboBox>(form, 2162)->currentIndex(), -1);
    TakeRequests();
    Click(form, 4004);
    EXPECT_EQ(TakeRequests(), Submission({"", "", ""}));
    Choose(form, 2162, QStringLiteral("Sports"));
    Choose(form, 2163, QStringLiteral("Any"));
    TakeRequests();
    Click(form, 4004);
    EXPECT_EQ(TakeRequests(), Submission({"Sports", "Any", ""}));
}

TEST_F(SearchFormsTest, SingleDropDownAndPickFromList) {
    Route(2257);
    QWidget* combo = Slots().hwndComboSearch;
    ASSERT_NE(combo, nullptr);
    Route(2265, 0, "Soap Summaries");
    Route(2267, 0, "Choose a soap");
    for (const char* soap : {"All My Days", "General Ward"}) Route(2269, 0, soap);
    EXPECT_EQ(Text(combo, 1600), QStringLiteral("Choose a soap"));
    TakeRequests();
    Click(combo, 1501);
    EXPECT_EQ(TakeRequests(), Submission({""})); // untouched: no soap chosen
    Choose(combo, 1707, QStringLiteral("General Ward"));
    Click(combo, 1501);
    EXPECT_EQ(TakeRequests(), Submission({"General Ward"}));
    Click(combo, 1500);
    EXPECT_EQ(TakeRequests(), (Requests{{1016, 0, ""}}));

    routing::CloseServicePanesAndPage();
    Pump();
    Route(2256);
    QWidget* list = Slots().hwndListSearch;
    ASSERT_NE(list, nullptr);
    for (const char* line : {"Cast members", "Episode guide", "Ratings"}) Route(2268, 0, line);
    Route(2262); // status 1050: the first line is chosen and focused
    auto* lines = FindControlAs<QListWidget>(list, 1706);
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(lines->currentRow(), 0);
    TakeRequests();
    emit lines->itemDoubleClicked(lines->item(1));
    lines->setCurrentRow(2);
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Return); // Enter on a line acts as a double-click
    EXPECT_EQ(TakeRequests(), (Requests{{1064, 1, "Episode guide"}, {1064, 2, "Ratings"}}));
}

// Page-show 1001 opens the custom listings search, which starts with today's listings; its own
// search sends the five fields.
TEST_F(SearchFormsTest, CustomListingsSearch) {
    Route(2258);
    QWidget* form = Slots().hwndListingsSearch;
    ASSERT_NE(form, nullptr);
    Pump(); // the posted ready
    EXPECT_EQ(TakeRequests(), Submission({"", "", "", "10", ""}));
    EXPECT_EQ(FindControlAs<QComboBox>(form, 1710)->count(), 58);
    EXPECT_EQ(FindControlAs<QComboBox>(form, 1708)->itemText(0), QStringLiteral("WED 10"));
    Type(form, 1712, "Star Trek");
    Type(form, 1711, "Picard");
    Choose(form, 1709, QStringLiteral("Science Fiction"));
    Choose(form, 1708, QStringLiteral("FRI 12"));
    Choose(form, 1710, QStringLiteral("HBO"));
    Click(form, 1500);
    EXPECT_EQ(TakeRequests(), Submission({"Star_Trek", "Picard", "Science Fiction", "12", "HBO"}));
    // Delete takes a choice back; Enter in a field searches.
    QTest::keyClick(FindControl(form, 1709), Qt::Key_Delete);
    QTest::keyClick(FindControl(form, 1710), Qt::Key_Backspace);
    QTest::keyClick(FindControl(form, 1711), Qt::Key_Return);
    EXPECT_EQ(TakeRequests(), Submission({"Star_Trek", "Picard", "", "12", ""}));
    // A second 1001 while the search is open changes nothing.
    Route(2258);
    Pump();
    EXPECT_EQ(Slots().hwndListingsSearch, form);
    EXPECT_TRUE(TakeRequests().empty());
}

// Tonight's Primetime: no calendar, the chosen time slot with the category, today's date.
TEST_F(SearchFormsTest, PrimetimeSearchWithTimeSlot) {
    routing::SetSelectionCode(1292);
    Route(2258);
    QWidget* form = Slots().hwndCalSearch;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Text(form, 1705), QStringLiteral("Tonight's Primetime Listings"));
    EXPECT_EQ(FindControl(form, 2260), nullptr);
    QWidget* time = FindControl(form, 2357);
    ASSERT_NE(time, nullptr);
    Pump();
    EXPECT_EQ(TakeRequests(), Submission({"", "", "", "10", ""}));

    const struct {
        int period, slot;
        const char *shown, *id;
    } choices[] = {
        {103, 0, "Search Time: Evening", "ZLVT3"},   {103, 110, "Search Time: 11:00pm", "ZLVT51"},
        {104, 105, "Search Time: 12:00", "ZLVT5"},   {102, 111, "Search Time: 12:30pm", "ZLVT30"},
    };
    for (const auto& c : choices) {
        Click(time, c.period);
        if (c.slot) Click(time, c.slot);
        EXPECT_EQ(Text(form, 1601).toStdString(), c.shown);
        EXPECT_EQ(Text(form, 1602).toStdString(), c.id);
    }
    EXPECT_EQ(FindControlAs<QAbstractButton>(time, 105)->text(), QStringLiteral("12:00"));
    EXPECT_EQ(FindControlAs<QAbstractButton>(time, 116)->text(), QStringLiteral("5:30"));
    Choose(form, 1709, QStringLiteral("Drama"));
    Type(form, 1711, "doctor");
    Click(form, 1501);
    EXPECT_EQ(TakeRequests(), Submission({"", "doctor", "Drama ZLVT30", "10", ""}));
    EXPECT_EQ(Text(form, 1601), QStringLiteral("Search Time:"));
    EXPECT_EQ(Text(form, 1602), QString());
    // Without a slot the category goes with a single blank. The word takes no more characters than
    // a submission sends.
    FindControlAs<QLineEdit>(form, 1711)->clear();
    Type(form, 1711, "sixteen-letters!");
    EXPECT_EQ(FindControlAs<QLineEdit>(form, 1711)->text(), QStringLiteral("sixteen-letters"));
    QTest::keyClick(FindControl(form, 1711), Qt::Key_Return);
    EXPECT_EQ(TakeRequests(), Submission({"", "sixteen-letters", "Drama ", "10", ""}));
}

// Extended Listings on a Saturday: the calendar offers buttons 6..19; its Search sends no date.
TEST_F(SearchFormsTest, ExtendedListingsCalendar) {
    SetToday(Saturday());
    routing::SetSelectionCode(1107);
    Route(2258);
    QWidget* form = Slots().hwndCalSearch;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Text(form, 1705), QStringLiteral("Extended Listings"));
    QWidget* calendar = FindControl(form, 2260);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(WindowClassName(calendar), QStringLiteral("vexaCalendar"));
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(FindControl(calendar, 101 + k)->isEnabled(), k >= 6 && k <= 19) << k;
    Pump();
    TakeRequests();
    Click(FindControl(form, 2357), 101); // Morning
    Click(calendar, 107);                 // today
    Click(calendar, 120);                 // two Fridays on
    EXPECT_EQ(TakeRequests(), [] {
        Requests r = Submission({"", "", "ZLVT1", "13", ""});
        for (const Request& q : Submission({"", "", "", "26", ""})) r.push_back(q);
        return r;
    }());
    SendCommand(calendar, 121); // disabled: nothing
    Click(form, 1501);
    EXPECT_EQ(TakeRequests(), Submission({"", "", "", "", ""}));
    Click(form, 1500);
    EXPECT_EQ(TakeRequests(), (Requests{{1016, 0, ""}}));
}

TEST_F(SearchFormsTest, HoroscopeChooser) {
    Route(2255);
    QWidget* form = Slots().hwndHoroscope;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TakeRequests(), (Requests{{1002, 1043, ""}, {1010, 1043, ""}}));
    EXPECT_EQ(routing::SelectionCode(), 1043);
    for (int sign = 1037; sign <= 1049; ++sign) EXPECT_NE(FindControl(form, sign), nullptr) << sign;
    Click(form, 1045);
    EXPECT_EQ(TakeRequests(), (Requests{{1002, 1045, ""}, {1010, 1045, ""}}));
    EXPECT_EQ(routing::SelectionCode(), 1045);
    Click(form, 1050);
    EXPECT_EQ(TakeRequests(), (Requests{{1016, 0, ""}}));
}

} // namespace
