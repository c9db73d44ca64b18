// The page tests' fixture (the shared test environment with the pages and community areas and the
// stand-in panes registered): a stand-in frame with a document area that logs its commands and the
// requests sent to the parser; pane stand-ins for the classes later areas build.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <string>
#include <vector>

#include "testing/requests.h"
#include "testing/run_until.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"

namespace zlvo::pagetest {

using test::Pump;
using test::Request;
using test::Screenshot;
using test::StandInFrame;

// A pane of a class that a later area builds: logs its commands and has the usual controls
// (1705 title, 1600 text, 1700, 2130..2136, 2178..2183 texts, 2162/2163 fields, lists 2129, 2270, 2204,
// 1706, drop-downs 1707, 2162..2166 for the multi search).
class StandInPane final : public QWidget, public CommandTarget {
public:
    StandInPane(const QString& className, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QString className;
    std::vector<int> commands;
    std::vector<int>* alsoLog = nullptr; // a log that outlives the pane, when set
};
// Registers stand-ins for every pane class the routing names and no area has registered.
void RegisterStandInPanes();

// Fixture: a stand-in frame, requests logged, routing state cleared, messages answered Yes.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<Request> TakeRequests() { return m_requestLog.Take(); }
    StandInFrame* m_frame = nullptr;
    test::RequestLog m_requestLog; // answers every request 1
    std::vector<Request>& m_requests = m_requestLog.requests;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_debug;
    int m_nMessageAnswer = 6; // Yes
};

} // namespace zlvo::pagetest
