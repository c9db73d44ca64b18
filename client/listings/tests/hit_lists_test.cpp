// The hit lists offscreen, filled through the frame's routing: what Cancel sends with and without
// a form of their own, paging with More, the hidden list of every page, group headings and the
// opening of a record. With ZELVO_SCREENSHOT_DIR set, pictures of a search with its hit list.
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "listings/hit_lists.h"
#include "listings_fixture.h"
#include "routing/window_routing.h"
#include "ui/command_ids.h"
#include "ui/window_registry.h"
#include "vidparse.h"

using namespace zlvo;
using namespace zlvo::listingstest;

namespace {

using Requests = std::vector<Request>;

class HitListsTest : public ListingsTest {
protected:
    routing::WindowSlots& Slots() { return routing::Routing().windows; }
    listings::HitList* Hits() { return dynamic_cast<listings::HitList*>(Slots().hwndHitList.data()); }
    QListWidget* List(int id) { return FindControlAs<QListWidget>(Slots().hwndHitList, id); }
    // One page of a listings hit list as the host delivers it.
    void ListingsPage(const std::vector<const char*>& lines, int total) {
        Route(cmd::OpenListingsHitList);
        Route(cmd::HitDescription, 0, "Listings - New York");
        Route(cmd::HitCount, total);
        for (const char* line : lines) Route(cmd::ListingEntry, 0, line);
        Route(cmd::HitListShown);
    }
};

TEST_F(HitListsTest, CancelDependsOnWhetherTheListHasAFormOfItsOwn) {
    // Without a page: the blank page, the blank search beside the list, and Cancel sends ReqStarIndex.
    Route(cmd::OpenHitList);
    ASSERT_NE(Hits(), nullptr);
    EXPECT_EQ(WindowClassName(Slots().hwndSearch), QStringLiteral("vexaBlankSearch"));
    EXPECT_TRUE(Hits()->IsStandAlone());
    EXPECT_FALSE(Hits()->IsListingsKind());
    TakeRequests();
    FindControlAs<QAbstractButton>(Hits(), ctl::Button2)->click();
    EXPECT_EQ(TakeRequests(), (Requests{{ReqStarIndex, 0, ""}}));
    SendCommand(Hits(), ctl::LeaveButton); // the page's Leave
    EXPECT_EQ(TakeRequests(), (Requests{{ReqStarIndex, 0, ""}}));

    // Beside a custom listings search: Cancel aborts to the index.
    Route(cmd::ClosePanes); // the host moved on: the page and its panes close
    Route(cmd::OpenListingsSearch);
    Pump();
    Route(cmd::OpenListingsHitList);
    ASSERT_NE(Hits(), nullptr);
    EXPECT_TRUE(Hits()->IsListingsKind());
    EXPECT_FALSE(Hits()->IsStandAlone());
    TakeRequests();
    FindControlAs<QAbstractButton>(Hits(), ctl::Button2)->click();
    EXPECT_EQ(TakeRequests(), (Requests{{ReqAbortToIndex, 0, ""}}));
}

// Three pages: the visible list shows the last page, the hidden list every line of all three;
// a line (a group heading or a listing) is chosen by its row with its full text.
TEST_F(HitListsTest, ListingsPagesWithMore) {
    Route(cmd::OpenListingsSearch);
    Pump();
    TakeRequests();
    const std::vector<std::vector<const char*>> pages = {
        {"8:00pm", "~K HBO ~L The Late Movie", "~K CNN ~L World Report"},
        {"8:30pm", "~K A&E ~L Biography"},
        {"9:00pm", "~K NICK ~L Cartoon Hour", "~K TNT ~L Western Night", "~K USA ~L Mystery Theatre"},
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            FindControlAs<QAbstractButton>(Hits(), ctl::Button1)->click(); // More
            EXPECT_EQ(TakeRequests(), (Requests{{ReqNext, 0, ""}}));
            Route(cmd::HitListClear); // the host's next page empties the visible list
        }
        ListingsPage(pages[p], 9);
    }
    Route(cmd::HitListDone); // last page: More goes
    ASSERT_NE(Hits(), nullptr);
    EXPECT_FALSE(FindControl(Hits(), ctl::Button1)->isVisibleTo(Hits()));
    EXPECT_FALSE(FindControl(Hits(), ctl::Button1Label)->isVisibleTo(Hits()));
    EXPECT_EQ(FindControlAs<QLabel>(Hits(), ctl::Count)->text(), QStringLiteral("Total Items: 9\n"));
    EXPECT_TRUE(FindControl(Hits(), ctl::Count)->isVisibleTo(Hits()));
    QListWidget* visible = List(ctl::MainList);
    QListWidget* hidden = List(ctl::HiddenList);
    ASSERT_EQ(visible->count(), 4);
    ASSERT_EQ(hidden->count(), 9);
    EXPECT_EQ(hidden->item(3)->text(), QStringLiteral("8:30pm"));
    EXPECT_EQ(Hits()->LineText(0), QStringLiteral("9:00pm"));
    EXPECT_EQ(Hits()->LineText(3), QStringLiteral("~K USA ~L Mystery Theatre"));
    EXPECT_EQ(visible->currentRow(), 0);
    EXPECT_TRUE(visible->updatesEnabled());
    Screenshot(routing::PageDocument(Slots().hwndPage), QStringLiteral("listings-hitlist"));

    emit visible->itemDoubleClicked(visible->item(2));
    visible->setCurrentRow(0);
    visible->setFocus();
    QTest::keyClick(visible, Qt::Key_Return); // Enter on a line acts as a double-click
    EXPECT_EQ(TakeRequests(),
              (Requests{{ReqSelectItem, 2, "~K TNT ~L Western Night"}, {ReqSelectItem, 0, "9:00pm"}}));
}

TEST_F(HitListsTest, PlainHitList) {
    Route(cmd::OpenHitList);
    Route(cmd::HitDescription, 0, "Soap Summaries");
    for (const char* line : {"Mon\t06/08\tAll My Days", "Tue\t06/09\tGeneral Ward"}) Route(cmd::HitEntry, 0, line);
    Route(cmd::HitListShown);
    QListWidget* visible = List(ctl::MainList);
    ASSERT_EQ(visible->count(), 2);
    EXPECT_EQ(List(ctl::HiddenList), nullptr);
    Screenshot(routing::PageDocument(Slots().hwndPage), QStringLiteral("plain-hitlist"));
    TakeRequests();
    visible->setCurrentRow(1);
    SendCommand(Hits(), ctl::MainList, 2);
    EXPECT_EQ(TakeRequests(), (Requests{{ReqSelectItem, 1, "Tue\t06/09\tGeneral Ward"}}));
    // StatusServicePage closes the list; the form stays.
    Route(cmd::CloseHitList);
    Pump();
    EXPECT_EQ(Slots().hwndHitList, nullptr);
    EXPECT_NE(Slots().hwndSearch, nullptr);
}

// Pictures of the forms beside a hit list (looked at by hand; nothing asserted on pixels).
TEST_F(HitListsTest, ScreenshotsOfTheForms) {
    if (qgetenv("ZELVO_SCREENSHOT_DIR").isEmpty()) GTEST_SKIP() << "no screenshot directory";
    const struct {
        int selection;
        const char* name;
    } forms[] = {{0, "custom-listings"},
                 {code::PrimetimeButton, "primetime"},
                 {code::ExtendedListingsButton, "extended-listings"}};
    for (const auto& f : forms) {
        routing::CloseServicePanesAndPage();
        Pump();
        routing::SetSelectionCode(f.selection);
        Route(cmd::OpenListingsSearch);
        ListingsPage(
            {"8:00pm", "~K HBO ~L The Late Movie", "~K CNN ~L World Report", "8:30pm", "~K A&E ~L Biography"},
            5);
        Pump();
        Screenshot(routing::PageDocument(Slots().hwndPage), QString::fromLatin1(f.name));
    }
    routing::CloseServicePanesAndPage();
    Pump();
    Route(cmd::OpenSearch4);
    Route(cmd::SearchTitle, 0, "Find a Member");
    for (int k = 0; k < 4; ++k) Route(cmd::SearchLabel1 + k, 0, "Screen name:");
    Pump();
    Screenshot(routing::PageDocument(Slots().hwndPage), QStringLiteral("generic-form"));
    routing::CloseServicePanesAndPage();
    Pump();
    Route(cmd::OpenHoroscope);
    Pump();
    Screenshot(routing::PageDocument(Slots().hwndPage), QStringLiteral("horoscopes"));
}

} // namespace
