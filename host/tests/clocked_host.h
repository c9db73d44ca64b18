// The fixture of host tests whose members sign on by typed requests: a host in a folder of its own,
// with a clock the test sets, and the members' sessions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "zlvhost/host.h"
#include "zlvhost/session.h"

namespace zlvhost::testing {

class ClockedHost : public ::testing::Test {
protected:
    // A typed line and the Send key.
    static std::string Send(const std::string& text) { return text + "\x1b!4\r"; }

    // Opens the host (quick password hashing, no start delay, `quotas`) in a new folder, its clock
    // m_now, with the members `names` (password "pw1234").
    void OpenHost(std::initializer_list<const char*> names, const Quotas& quotas = {}) {
        char dir[] = "/tmp/zlvhost-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        HostOptions o;
        o.dataDir = m_dir;
        o.passwordIterations = 1000;
        o.startDelay_ms = 0;
        o.quotas = quotas;
        m_host = std::make_unique<Host>();
        std::string error;
        ASSERT_TRUE(m_host->Open(o, error)) << error;
        m_host->SharedServices().now = [this] { return m_now; };
        for (const char* name : names) m_host->AccountStore().CreateMember(name, "pw1234");
    }

    // A new session of the member `name`, signed on by typing the name and password.
    Session& TypedSignOn(const std::string& name) {
        Session& s = NewSession();
        s.Start();
        s.Feed(Send(name));
        s.Feed(Send("pw1234"));
        EXPECT_TRUE(s.SignedOn()) << name;
        return s;
    }

    // A new session, not started, kept until the test ends.
    Session& NewSession() {
        m_sessions.push_back(std::make_unique<Session>(m_host->SharedServices()));
        return *m_sessions.back();
    }

    // The sessions end before the host, and the host closes before its folder goes.
    void TearDown() override {
        m_sessions.clear();
        m_host.reset();
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }

    std::string m_dir;
    std::unique_ptr<Host> m_host;
    std::vector<std::unique_ptr<Session>> m_sessions;
    static constexpr std::int64_t kStart = 1798081200; // 2026-12-24 03:00 UTC, where m_now starts
    std::int64_t m_now = kStart;
};

} // namespace zlvhost::testing
