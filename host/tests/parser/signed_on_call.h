// The fixture of the parser tests that need one member signed on: a host in a folder of its own
// with the member "tester", and a call of the parser client at the index.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "parser_client.h"
#include "zlvhost/host.h"
#include "zlvhost/session.h"

namespace zlvhost::testing {

// Writes the sample week from `firstDay` as an XMLTV file "week.xml" into `dir`; its path, empty when
// it could not be written.
std::string WriteSampleWeek(const std::string& dir, std::int64_t firstDay);

class SignedOnCall : public ::testing::Test {
protected:
    // A host with the default options, then the call.
    void SetUp() override;
    void TearDown() override;

    // The host's options: the data folder (made here), quick password hashing, no start delay.
    HostOptions Options();
    // Opens the host with `options` and adds the member "tester" (password "pw1234").
    void OpenHost(const HostOptions& options);
    // A new call, signed on at the index, with the client's log cleared.
    void SignOn();

    std::string m_dir;
    Host m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ParserClient> m_client;
};

} // namespace zlvhost::testing
