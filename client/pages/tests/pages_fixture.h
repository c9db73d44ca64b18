// Shared set-up of the page tests: the application, the working directory, the bitmap library and
// the window classes; a stand-in frame with a document area that logs its commands and the
// requests sent to the parser; pane stand-ins for the classes later areas build.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <string>
#include <vector>

#include "ui/command.h"

namespace zlvo::pagetest {

// Runs posted commands and deferred deletions.
void Pump();
// Saves a picture of a window as NAME.png in $ZELVO_SCREENSHOT_DIR when that is set.
void Screenshot(QWidget* window, const QString& name);

struct Request {
    int type;
    int value;
    std::string text;
    bool operator==(const Request&) const = default;
};
void PrintTo(const Request& r, std::ostream* os);

// A frame window: its own commands are logged, and the routed ones run as the real frame runs them.
class StandInFrame final : public QMainWindow, public CommandTarget {
public:
    StandInFrame();
    ~StandInFrame() override;
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QMdiArea* Area() const { return m_area; }
    std::vector<int> commands;

private:
    QMdiArea* m_area;
};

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
    std::vector<Request> TakeRequests();
    StandInFrame* m_frame = nullptr;
    std::vector<Request> m_requests;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_debug;
    int m_nMessageAnswer = 6; // Yes
};

} // namespace zlvo::pagetest
