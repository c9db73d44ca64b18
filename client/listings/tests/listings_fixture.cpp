// Shared set-up of the listings tests.
#include "listings_fixture.h"

#include "listings/search_forms.h"
#include "routing/window_routing.h"
#include "testing/environment.h"
#include "testing/local_noon.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/settings.h"

// Only the addresses of these three are taken here, for the list handed to the test environment
// below.
void ZlvoInitArea_pages();
void ZlvoInitArea_listings();
void ZlvoInitArea_community();

namespace zlvo::listingstest {

using test::LocalNoon;

namespace {
// The clock installed in SetUp reads this at each call, so a SetToday in mid-test counts from the
// next reading on.
std::time_t g_today = 0;

// Kept for its side effect: the environment is registered while static objects are initialised,
// before the tests run.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment(
    {"listings_tests", true, {&ZlvoInitArea_pages, &ZlvoInitArea_community, &ZlvoInitArea_listings}, {}, {}});

} // namespace

std::time_t Wednesday() { return LocalNoon(2026, 6, 10); }
std::time_t Saturday() { return LocalNoon(2026, 6, 13); }
void SetToday(std::time_t t) { g_today = t; }

void ListingsTest::SetUp() {
    // The old call is ended and its events are pumped before the state is replaced, so leftovers
    // don't act on the fresh state.
    routing::EndOfCall();
    Pump();
    routing::Routing() = routing::RoutingState{};
    routing::SetSelectionCode(0);
    SetToday(Wednesday());
    listings::SetClockForTesting([] { return g_today; });
    m_frame = new StandInFrame;
    m_frame->show();
    SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
    routing::SetRoutingDebug([](const std::string&) {});
    settings::Set("MyListingArea", "0");
}

void ListingsTest::TearDown() {
    routing::EndOfCall();
    Pump();
    // The hooks outlive the frame, so whatever its destruction triggers still meets the test's
    // versions.
    delete m_frame;
    Pump();
    SetMessageHook({});
    routing::SetRoutingDebug({});
    listings::SetClockForTesting({});
}

void ListingsTest::Route(int id, std::intptr_t value, const char* text) {
    // The text goes before the value here, the reverse of Route's own order.
    SendCommandText(m_frame, id, text, value);
}

} // namespace zlvo::listingstest
