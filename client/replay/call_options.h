// The client's recording and replay options: `--record FILE`, `--replay FILE [--fast] [--headless]`,
// `--export-vdt RECORDING OUT.vdt`, read before the window system starts and acted on once the
// frame window exists.
#pragma once

#include <string>

class QWidget;

namespace zlvo::replay {

struct CallOptions {
    std::string record;    // --record FILE
    std::string replay;    // --replay FILE
    std::string exportIn;  // --export-vdt IN OUT
    std::string exportOut;
    bool fast = false;
    bool headless = false;
};

// Takes the options out of the argument list (the rest stays for Qt). False with `error` on a
// malformed list. Sets QT_QPA_PLATFORM=offscreen for --headless.
bool ParseCallOptions(int& argc, char** argv, CallOptions& options, std::string& error);
// The export runs without any window: true when asked for, with the exit code in `exitCode`.
bool RunExport(const CallOptions& options, int& exitCode);
// Starts recording or the replay on the frame. False with `exitCode` when the program must end.
bool StartCallOptions(const CallOptions& options, QWidget* frame, int& exitCode);

} // namespace zlvo::replay
