// The search forms offscreen, opened and filled through the frame's routing as the host drives
// them: their fields, what each button and a submission send, the time chooser and the calendar.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "listings/cal_search.h"
#include "listings/horoscope_chooser.h"
#include "listings/search_forms.h"
#include "listings_fixture.h"
#include "routing/window_routing.h"
#include "ui/command_ids.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"

using namespace zlvo;
using namespace zlvo::listingstest;
using zlvo::listings::CalendarControl::FirstDay;
namespace SearchControl = zlvo::listings::SearchControl;
namespace TimeControl = zlvo::listings::TimeControl;

namespace {

using Requests = std::vector<Request>;

// The requests of a submission of `fields`.
Requests Submission(const std::vector<std::string>& fields) {
    // Each field goes out as its own request with its index, empty ones included, and one submit
    // request closes the list. Two fields {"", "x"} therefore make three requests: field 0 empty,
    // field 1 "x", submit.
    Requests r;
    for (std::size_t i = 0; i < fields.size(); ++i) r.push_back({ReqSetFormField, static_cast<int>(i), fields[i]});
    r.push_back({ReqSubmitForm, 0, ""});
    return r;
}

QString Text(QWidget* pane, int id) {
    if (auto* label = FindControlAs<QLabel>(pane, id)) return label->text();
    return QStringLiteral("<none>");
}

void Click(QWidget* pane, int id) {
    auto* button = FindControlAs<QAbstractButton>(pane, id);
    // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
    // failure recorded. The same holds for Type and Choose.
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void Type(QWidget* pane, int id, const char* text) {
    auto* edit = FindControlAs<QLineEdit>(pane, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    // Sends single key presses, so the field's length limit and key handling take part as they do
    // for a user. The text is added to what the field already holds.
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

void Choose(QWidget* pane, int id, const QString& choice) {
    auto* combo = FindControlAs<QComboBox>(pane, id);
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(choice);
    // findText gives -1 for a choice that isn't in the list, and setting index -1 would silently
    // clear the drop-down instead of failing.
    ASSERT_GE(index, 0) << choice.toStdString();
    combo->setCurrentIndex(index);
}

class SearchFormsTest : public ListingsTest {
protected:
    // Returns a reference to the live slots, so a window opened by a later Route shows up without
    // fetching the state again.
    routing::WindowSlots& Slots() { return routing::Routing().windows; }
};

// The generic form has as many fields as its creating command says, typed up to 16 characters,
// and sends exactly those fields.
TEST_F(SearchFormsTest, GenericFormSendsItsFields) {
    // The sixth command opens a form with five fields, like the fifth, so the count can't be
    // derived from the command's position.
    const struct {
        int command, fields;
    } cases[] = {{cmd::OpenSearch, 1},  {cmd::OpenSearch2, 2}, {cmd::OpenSearch3, 3},
                 {cmd::OpenSearch4, 4}, {cmd::OpenSearch5, 5}, {cmd::OpenSearch6, 5}};
    for (const auto& c : cases) {
        // Closes the form of the previous case, so that the slot read below can only hold the one
        // this case opens.
        routing::CloseServicePanesAndPage();
        Pump();
        Route(c.command);
        QWidget* form = Slots().hwndSearch;
        ASSERT_NE(form, nullptr) << c.command;
        EXPECT_EQ(WindowClassName(form), QStringLiteral("vexaSearchClass"));
        EXPECT_EQ(dynamic_cast<listings::GenericSearch*>(form)->FieldCount(), c.fields) << c.command;
        // Field ids run on from ctl::Input, so this id is one past the last field. For two fields,
        // Input and Input + 1 exist and Input + 2 must not.
        EXPECT_EQ(FindControl(form, ctl::Input + c.fields), nullptr) << c.command;
        Route(cmd::SearchTitle, 0, "Find a member");
        // Five label texts are sent whatever the number of fields; those without a field must be
        // dropped and not create a label, which the check on Label1 + c.fields confirms.
        for (int k = 0; k < 5; ++k) Route(cmd::SearchLabel1 + k, 0, "Name:");
        Route(cmd::SearchLabel6, 0, "no such label"); // quietly ignored
        EXPECT_EQ(Text(form, ctl::Title), QStringLiteral("Find a member"));
        EXPECT_EQ(Text(form, ctl::Label1), QStringLiteral("Name:"));
        EXPECT_EQ(FindControl(form, ctl::Label1 + c.fields), nullptr) << c.command;
        for (int k = 0; k < c.fields; ++k) Type(form, ctl::Input + k, k == 0 ? "seventeen letters" : "ok");
        // Empties the log, so that the comparison below sees just what the click sends.
        TakeRequests();
        Click(form, SearchControl::SearchButton);
        std::vector<std::string> expected(static_cast<std::size_t>(c.fields), "ok");
        expected[0] = "seventeen letter"; // typed at most 16 characters
        EXPECT_EQ(TakeRequests(), Submission(expected)) << c.command;
    }
}

TEST_F(SearchFormsTest, GenericFormButtons) {
    // The keyword expected from the My TV button, zlv_ptv2, ends in this area number.
    settings::Set("MyListingArea", "2");
    Route(cmd::OpenSearch3);
    QWidget* form = Slots().hwndSearch;
    ASSERT_NE(form, nullptr);
    TakeRequests();
    const struct {
        int button;
        Requests requests;
    } cases[] = {
        {SearchControl::PartyButton, {{ReqGotoService, KeywordServiceCommand, "party"}}},
        {SearchControl::ForumsButton, {{ReqGotoService, KeywordServiceCommand, "forum"}}},
        {SearchControl::TalkShowButton, {{ReqGotoService, KeywordServiceCommand, "tlkshow"}}},
        {SearchControl::MyTvButton, {{ReqGotoService, KeywordServiceCommand, "zlv_ptv2"}}},
        {SearchControl::CancelButton, {{ReqStarIndex, 0, ""}}},
        {SearchControl::SearchButton, Submission({"", "", ""})},
        {ctl::Button1, Submission({"", "", ""})},
    };
    // The buttons are clicked one after another on the same form, so none of them may close it or
    // change its fields. The untouched fields are sent as three empty texts, not left out.
    for (const auto& c : cases) {
        Click(form, c.button);
        EXPECT_EQ(TakeRequests(), c.requests) << c.button;
    }
    // The home button acts through a frame command instead of a request. The frame has recorded
    // the commands routed so far, so its list is cleared first.
    m_frame->commands.clear();
    Click(form, SearchControl::HomeButton);
    EXPECT_EQ(m_frame->commands, std::vector<int>{cmd::FocusCover}); // back to the main menu window
    EXPECT_TRUE(TakeRequests().empty());
    // Ready from the host asks for nothing but an empty send; Enter in a field searches.
    Route(cmd::SearchReady);
    // Lets posted work run, so that a submission the form might post on ready would show up in the
    // log.
    Pump();
    EXPECT_EQ(TakeRequests(), (Requests{{ReqSendEmpty1069, 0, ""}}));
    Type(form, ctl::Input2, "x");
    QTest::keyClick(FindControl(form, ctl::Input2), Qt::Key_Return); // Enter in a field searches
    // The text keeps its position: typed into the second field, it goes out as field 1 between two
    // empty ones.
    EXPECT_EQ(TakeRequests(), Submission({"", "x", ""}));
}

TEST_F(SearchFormsTest, DropDownFormSendsItsChoices) {
    // One command opens the drop-down forms of different sizes; the value sent with it sets the
    // number of fields, here three.
    Route(cmd::OpenMultiCombo, PageMultiList3);
    QWidget* form = Slots().hwndMultiCombo;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dynamic_cast<listings::GenericSearch*>(form)->FieldCount(), 3);
    Route(cmd::MultiComboTitle, 0, "Find a forum");
    Route(cmd::MultiComboLabel1, 0, "Topic:");
    for (const char* choice : {"Soaps", "Sports"}) Route(cmd::MultiComboItem1, 0, choice);
    Route(cmd::MultiComboItem2, 0, "Any");
    Route(cmd::MultiComboItem5, 0, "ignored: no fifth field");
    EXPECT_EQ(Text(form, ctl::Label1), QStringLiteral("Topic:"));
    // The typed form submits through Button1 as well as through its search button; this form has
    // no such button.
    EXPECT_EQ(FindControl(form, ctl::Button1), nullptr);
    // The host's lines make no choice: untouched drop-downs send empty texts, not "Soaps".
    EXPECT_EQ(FindControlAs<QComboBox>(form, ctl::Input)->currentIndex(), -1);
    TakeRequests();
    Click(form, SearchControl::SearchButton);
    EXPECT_EQ(TakeRequests(), Submission({"", "", ""}));
    Choose(form, ctl::Input, QStringLiteral("Sports"));
    Choose(form, ctl::Input2, QStringLiteral("Any"));
    TakeRequests();
    Click(form, SearchControl::SearchButton);
    // The third drop-down was never given any lines, yet its field is still sent, empty.
    EXPECT_EQ(TakeRequests(), Submission({"Sports", "Any", ""}));
}

TEST_F(SearchFormsTest, SingleDropDownAndPickFromList) {
    Route(cmd::OpenComboSearch);
    QWidget* combo = Slots().hwndComboSearch;
    ASSERT_NE(combo, nullptr);
    Route(cmd::ComboSearchTitle, 0, "Soap Summaries");
    Route(cmd::ComboSearchDescription, 0, "Choose a soap");
    for (const char* soap : {"All My Days", "General Ward"}) Route(cmd::ComboSearchItem, 0, soap);
    EXPECT_EQ(Text(combo, ctl::Instruction), QStringLiteral("Choose a soap"));
    TakeRequests();
    // On this form Button2 searches and Button1 cancels.
    Click(combo, ctl::Button2);
    EXPECT_EQ(TakeRequests(), Submission({""})); // untouched: no soap chosen
    Choose(combo, ctl::DropDown, QStringLiteral("General Ward"));
    Click(combo, ctl::Button2);
    EXPECT_EQ(TakeRequests(), Submission({"General Ward"}));
    Click(combo, ctl::Button1);
    EXPECT_EQ(TakeRequests(), (Requests{{ReqStarIndex, 0, ""}}));

    // The second half tests another form, so the first is closed and its events are pumped before
    // the next one opens.
    routing::CloseServicePanesAndPage();
    Pump();
    Route(cmd::OpenListSearch);
    QWidget* list = Slots().hwndListSearch;
    ASSERT_NE(list, nullptr);
    for (const char* line : {"Cast members", "Episode guide", "Ratings"}) Route(cmd::ListSearchItem, 0, line);
    Route(cmd::ListSearchReady); // StatusListSearchReady: the first line is chosen and focused
    auto* lines = FindControlAs<QListWidget>(list, ctl::PickList);
    ASSERT_EQ(lines->count(), 3);
    EXPECT_EQ(lines->currentRow(), 0);
    TakeRequests();
    // Emits the signal directly, which spares the test from working out where the line is drawn.
    emit lines->itemDoubleClicked(lines->item(1));
    lines->setCurrentRow(2);
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Return); // Enter on a line acts as a double-click
    // The request carries the row index and the line's text. Just two requests are expected, so
    // moving to row 2 sends nothing by itself; Enter does.
    EXPECT_EQ(TakeRequests(),
              (Requests{{ReqSelectFieldPair, 1, "Episode guide"}, {ReqSelectFieldPair, 2, "Ratings"}}));
}

// PageListingsSearch opens the custom listings search, which starts with today's listings; its own
// search sends the five fields.
TEST_F(SearchFormsTest, CustomListingsSearch) {
    // The selection code is still 0 from SetUp. With the code of a department button the same
    // command opens the calendar search form instead, as the next two tests show.
    Route(cmd::OpenListingsSearch);
    QWidget* form = Slots().hwndListingsSearch;
    ASSERT_NE(form, nullptr);
    Pump(); // the posted ready
    // The opening search is posted, so it reaches the log only after the pump. It carries nothing
    // but the day, 10 for the fixture's Wednesday.
    EXPECT_EQ(TakeRequests(), Submission({"", "", "", "10", ""}));
    EXPECT_EQ(FindControlAs<QComboBox>(form, SearchControl::Network)->count(), 58);
    EXPECT_EQ(FindControlAs<QComboBox>(form, SearchControl::Airdate)->itemText(0), QStringLiteral("WED 10"));
    Type(form, SearchControl::ShowTitle, "Star Trek");
    Type(form, SearchControl::Word, "Picard");
    Choose(form, SearchControl::Category, QStringLiteral("Science Fiction"));
    Choose(form, SearchControl::Airdate, QStringLiteral("FRI 12"));
    Choose(form, SearchControl::Network, QStringLiteral("HBO"));
    Click(form, ctl::Button1);
    // The blank in the title turns into an underscore while the one in the category stays, and
    // "FRI 12" is cut down to its day.
    EXPECT_EQ(TakeRequests(), Submission({"Star_Trek", "Picard", "Science Fiction", "12", "HBO"}));
    // Delete takes a choice back; Enter in a field searches.
    QTest::keyClick(FindControl(form, SearchControl::Category), Qt::Key_Delete);
    // Backspace clears a drop-down just as Delete does. The airdate isn't touched and so is still
    // sent as 12.
    QTest::keyClick(FindControl(form, SearchControl::Network), Qt::Key_Backspace);
    QTest::keyClick(FindControl(form, SearchControl::Word), Qt::Key_Return);
    EXPECT_EQ(TakeRequests(), Submission({"Star_Trek", "Picard", "", "12", ""}));
    // A second PageListingsSearch while the search is open changes nothing.
    Route(cmd::OpenListingsSearch);
    // A repeated opening search would be posted, so without the pump the empty log would prove
    // nothing.
    Pump();
    EXPECT_EQ(Slots().hwndListingsSearch, form);
    EXPECT_TRUE(TakeRequests().empty());
}

// Tonight's Primetime: no calendar, the chosen time slot with the category, today's date.
TEST_F(SearchFormsTest, PrimetimeSearchWithTimeSlot) {
    // Must come before the command, because the code decides which form opens and under which
    // title.
    routing::SetSelectionCode(code::PrimetimeButton);
    Route(cmd::OpenListingsSearch);
    QWidget* form = Slots().hwndCalSearch;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Text(form, ctl::Title), QStringLiteral("Tonight's Primetime Listings"));
    EXPECT_EQ(FindControl(form, pane::Calendar), nullptr);
    QWidget* time = FindControl(form, pane::Time);
    ASSERT_NE(time, nullptr);
    Pump();
    EXPECT_EQ(TakeRequests(), Submission({"", "", "", "10", ""}));

    // A slot of 0 means that only the period is clicked, which selects the period as a whole:
    // Evening alone is ZLVT3. With a slot, FirstSlot + 5 is the sixth full hour, 11:00pm in the
    // evening, and FirstSlot + 6 the first half hour, 12:30pm in the afternoon.
    const struct {
        int period, slot;
        const char *shown, *id;
    } choices[] = {
        {TimeControl::FirstPeriod + 2, 0, "Search Time: Evening", "ZLVT3"},
        {TimeControl::FirstPeriod + 2, TimeControl::FirstSlot + 5, "Search Time: 11:00pm", "ZLVT51"},
        {TimeControl::FirstPeriod + 3, TimeControl::FirstSlot, "Search Time: 12:00", "ZLVT5"},
        {TimeControl::FirstPeriod + 1, TimeControl::FirstSlot + 6, "Search Time: 12:30pm", "ZLVT30"},
    };
    // The cases run on one form and each replaces the choice before it. The last one, ZLVT30,
    // stays selected and is what the search further down sends.
    for (const auto& c : choices) {
        Click(time, c.period);
        if (c.slot) Click(time, c.slot);
        EXPECT_EQ(Text(form, SearchControl::SearchTime).toStdString(), c.shown);
        EXPECT_EQ(Text(form, SearchControl::TimeSlot).toStdString(), c.id);
    }
    // The slot buttons are shared by the periods and take new labels with each one. Afternoon was
    // clicked last, so they now run from 12:00 to 5:30.
    EXPECT_EQ(FindControlAs<QAbstractButton>(time, TimeControl::FirstSlot)->text(), QStringLiteral("12:00"));
    EXPECT_EQ(FindControlAs<QAbstractButton>(time, TimeControl::LastSlot)->text(), QStringLiteral("5:30"));
    Choose(form, SearchControl::Category, QStringLiteral("Drama"));
    Type(form, SearchControl::Word, "doctor");
    Click(form, ctl::Button2);
    EXPECT_EQ(TakeRequests(), Submission({"", "doctor", "Drama ZLVT30", "10", ""}));
    // A search uses up the time slot: the line and the id are blank again, and the next search
    // goes without a slot unless one is picked anew.
    EXPECT_EQ(Text(form, SearchControl::SearchTime), QStringLiteral("Search Time:"));
    EXPECT_EQ(Text(form, SearchControl::TimeSlot), QString());
    // Without a slot the category goes with a single blank. The word takes no more characters than
    // a submission sends.
    FindControlAs<QLineEdit>(form, SearchControl::Word)->clear();
    Type(form, SearchControl::Word, "sixteen-letters!");
    EXPECT_EQ(FindControlAs<QLineEdit>(form, SearchControl::Word)->text(), QStringLiteral("sixteen-letters"));
    QTest::keyClick(FindControl(form, SearchControl::Word), Qt::Key_Return);
    // The category, unlike the slot, survives the first search and is sent again here without
    // being chosen a second time.
    EXPECT_EQ(TakeRequests(), Submission({"", "sixteen-letters", "Drama ", "10", ""}));
}

// Extended Listings on a Saturday: the calendar offers buttons 6..19; its Search sends no date.
TEST_F(SearchFormsTest, ExtendedListingsCalendar) {
    // The date moves to Saturday before the form opens, so that the calendar is built for that
    // day.
    SetToday(Saturday());
    routing::SetSelectionCode(code::ExtendedListingsButton);
    Route(cmd::OpenListingsSearch);
    QWidget* form = Slots().hwndCalSearch;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Text(form, ctl::Title), QStringLiteral("Extended Listings"));
    QWidget* calendar = FindControl(form, pane::Calendar);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(WindowClassName(calendar), QStringLiteral("vexaCalendar"));
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(FindControl(calendar, FirstDay + k)->isEnabled(), k >= 6 && k <= 19) << k;
    Pump();
    // Drops what opening the form has sent, leaving the log to the clicks below.
    TakeRequests();
    Click(FindControl(form, pane::Time), TimeControl::FirstPeriod); // Morning
    Click(calendar, FirstDay + 6);  // today
    Click(calendar, FirstDay + 19); // two Fridays on
    // Clicking a day searches at once. The grid begins on Sunday the 7th, so button 6 sends 13 and
    // button 19 sends 26. The chosen morning, ZLVT1, goes with the first search only, as that
    // search clears it, and picking the period sends nothing of its own.
    EXPECT_EQ(TakeRequests(), [] {
        Requests r = Submission({"", "", "ZLVT1", "13", ""});
        for (const Request& q : Submission({"", "", "", "26", ""})) r.push_back(q);
        return r;
    }());
    // Sends the command straight to the calendar, because click() on a disabled button does
    // nothing and would never test the calendar's own check. The comparison after the next click
    // would show any request this caused.
    SendCommand(calendar, FirstDay + 20); // disabled: nothing
    Click(form, ctl::Button2);
    EXPECT_EQ(TakeRequests(), Submission({"", "", "", "", ""}));
    Click(form, ctl::Button1);
    EXPECT_EQ(TakeRequests(), (Requests{{ReqStarIndex, 0, ""}}));
}

TEST_F(SearchFormsTest, HoroscopeChooser) {
    Route(cmd::OpenHoroscope);
    QWidget* form = Slots().hwndHoroscope;
    ASSERT_NE(form, nullptr);
    // Opening the chooser already acts like picking the birthday entry: it sends the title and
    // sign requests and records the code, before any button is clicked.
    EXPECT_EQ(TakeRequests(),
              (Requests{{ReqSetTitle, HoroscopeBirthday, ""}, {ReqHoroscopeSign, HoroscopeBirthday, ""}}));
    EXPECT_EQ(routing::SelectionCode(), HoroscopeBirthday);
    // The sign codes are consecutive and serve as control ids too, so one loop covers the buttons,
    // both ends included.
    for (int sign = HoroscopeAquarius; sign <= HoroscopeVirgo; ++sign)
        EXPECT_NE(FindControl(form, sign), nullptr) << sign;
    Click(form, HoroscopePisces);
    // The same number is the button's id, the value in both requests and the selection code
    // recorded afterwards.
    EXPECT_EQ(TakeRequests(),
              (Requests{{ReqSetTitle, HoroscopePisces, ""}, {ReqHoroscopeSign, HoroscopePisces, ""}}));
    EXPECT_EQ(routing::SelectionCode(), HoroscopePisces);
    Click(form, SearchControl::HoroscopeCancel);
    EXPECT_EQ(TakeRequests(), (Requests{{ReqStarIndex, 0, ""}}));
}

} // namespace
