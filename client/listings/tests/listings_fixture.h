// Shared set-up of the listings tests: the application with the shell, the page and listings
// classes, a stand-in frame that runs the routing, the requests sent to the parser logged, a fixed
// clock, and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <string>
#include <vector>

#include "ui/command.h"

namespace zlvo::listingstest {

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

// A frame window whose routed commands run as the real frame runs them.
class StandInFrame final : public QMainWindow, public CommandTarget {
public:
    StandInFrame();
    ~StandInFrame() override;
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    std::vector<int> commands;

private:
    QMdiArea* m_area;
};

// Fixture: a stand-in frame, requests logged, routing state cleared, the clock at `kToday`.
class ListingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Routes a frame command as the parser's callbacks do.
    void Route(int id, std::intptr_t value = 0, const char* text = nullptr);
    std::vector<Request> TakeRequests();
    StandInFrame* m_frame = nullptr;
    std::vector<Request> m_requests;
};

// Wednesday 10 June 2026, noon local time.
std::time_t Wednesday();
// Saturday 13 June 2026, noon local time.
std::time_t Saturday();
void SetToday(std::time_t t);

} // namespace zlvo::listingstest
