// The fixture of host tests that drive a session at byte level: services over a store in memory with
// the member "tester" (password "pw1234") and the sample week's listings, today 2026-12-24.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "zlvhost/session.h"

namespace zlvhost::testing {

class SampleWeekSession : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_store.SetIterations(1000);
        ASSERT_TRUE(m_store.Open(":memory:", error)) << error;
        m_store.CreateMember("tester", "pw1234");
        ASSERT_TRUE(m_listings.LoadXmltv(SampleWeekXmltv(kToday - 4), error)) << error;
        m_svc.store = &m_store;
        m_svc.listings = &m_listings;
        m_svc.online = &m_online;
        m_svc.today = [] { return kToday; };
    }
    // A new session of "tester", signed on by typing the name and password.
    std::unique_ptr<Session> SignedOn() {
        auto s = std::make_unique<Session>(m_svc);
        s->Start();
        s->Feed("tester\x1b!4\r");
        s->Feed("pw1234\x1b!4\r");
        EXPECT_TRUE(s->SignedOn());
        return s;
    }
    static constexpr std::int64_t kToday = 20811; // 2026-12-24
    Store m_store;
    Listings m_listings;
    OnlineRegistry m_online;
    Services m_svc;
};

} // namespace zlvhost::testing
