// A stand-in for the frame window in tests of pages and panes, and screenshots of windows.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QString>
#include <vector>

#include "ui/command.h"

namespace zlvo::test {

// A frame window with a document area: its commands are logged, and the routed ones run as the
// real frame runs them. It is the main frame while it lives.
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

// Saves a picture of a window as NAME.png in $ZELVO_SCREENSHOT_DIR when that is set.
void Screenshot(QWidget* window, const QString& name);

} // namespace zlvo::test
