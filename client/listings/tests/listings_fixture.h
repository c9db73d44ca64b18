// Shared set-up of the listings tests: the shared test environment with the page and listings
// classes, the stand-in frame that runs the routing, the requests sent to the parser logged, and a
// fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "testing/requests.h"
#include "testing/run_until.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"

namespace zlvo::listingstest {

using test::Pump;
using test::Request;
using test::Screenshot;
using test::StandInFrame;

// Fixture: a stand-in frame, requests logged, routing state cleared, the clock at `kToday`.
class ListingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Routes a frame command as the parser's callbacks do.
    void Route(int id, std::intptr_t value = 0, const char* text = nullptr);
    std::vector<Request> TakeRequests() { return m_requestLog.Take(); }
    StandInFrame* m_frame = nullptr;
    test::RequestLog m_requestLog; // answers every request 1
    std::vector<Request>& m_requests = m_requestLog.requests;
};

// Wednesday 10 June 2026, noon local time.
std::time_t Wednesday();
// Saturday 13 June 2026, noon local time.
std::time_t Saturday();
void SetToday(std::time_t t);

} // namespace zlvo::listingstest
