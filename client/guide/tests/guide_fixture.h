// Shared set-up of the guide window tests: the application with the shell and the page, listings
// and guide classes; per test a temporary working folder, settings in memory, the requests sent
// to the parser and the messages shown, a stand-in frame that runs the routed commands, and
// screenshots.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "guide_test_dir.h"
#include "testing/requests.h"
#include "testing/run_until.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/message_box.h"

namespace zlvo::guidetest {

using test::Pump;
using test::Request;
using test::Screenshot;
using test::StandInFrame;

// Wednesday 10 June 2026, noon local time.
std::time_t Wednesday();

class GuideWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the user's profile "bob.dat" with these show names and 1-based selected numbers.
    void WriteShows(const std::vector<std::string>& shows, const std::string& selection);
    // The stored show names and the show list's selection line.
    std::vector<std::string> StoredShows() const;
    std::string StoredShowSelection() const;
    std::vector<Request> TakeRequests() { return m_requestLog.Take(); }

    guide::testing::TempDir m_dir;
    QString m_oldDir;
    std::map<std::string, std::string> m_settings;
    StandInFrame* m_frame = nullptr;
    test::RequestLog m_requestLog; // answers every request 1
    std::vector<Request>& m_requests = m_requestLog.requests;
    std::vector<ShownMessage> m_messages;
    int m_nAnswer = kIdYes;                   // what message boxes answer
    std::function<int(QDialog*)> m_onModal;   // how nested modal dialogs are answered
};

} // namespace zlvo::guidetest
