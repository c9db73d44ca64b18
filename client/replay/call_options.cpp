// The client's recording and replay options, and what ends a headless replay with its exit code.
#include "replay/call_options.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/services.h"
#include "replay/call_recorder.h"
#include "replay/call_replayer.h"
#include "ui/message_box.h"

namespace zlvo::replay {

bool ParseCallOptions(int& argc, char** argv, CallOptions& options, std::string& error) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a file name.";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (std::strcmp(a, "--record") == 0) {
            if (!value(options.record)) return false;
        } else if (std::strcmp(a, "--replay") == 0) {
            if (!value(options.replay)) return false;
        } else if (std::strcmp(a, "--export-vdt") == 0) {
            if (!value(options.exportIn) || !value(options.exportOut)) return false;
        } else if (std::strcmp(a, "--fast") == 0) {
            options.fast = true;
        } else if (std::strcmp(a, "--headless") == 0) {
            options.headless = true;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    argv[argc] = nullptr;
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot be used together.";
        return false;
    }
    if ((options.fast || options.headless) && options.replay.empty()) {
        error = "--fast and --headless go with --replay FILE.";
        return false;
    }
    if (options.headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

bool RunExport(const CallOptions& options, int& exitCode) {
    if (options.exportIn.empty()) return false;
    std::string error;
    const auto recording = callrec::ReadFile(options.exportIn, error);
    if (!recording) {
        std::fprintf(stderr, "%s\n", error.c_str());
        exitCode = 1;
        return true;
    }
    const std::string stream = callrec::VideotexStream(*recording);
    std::ofstream out(options.exportOut, std::ios::binary | std::ios::trunc);
    out.write(stream.data(), static_cast<std::streamsize>(stream.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s cannot be written.\n", options.exportOut.c_str());
        exitCode = 1;
        return true;
    }
    exitCode = 0;
    return true;
}

bool StartCallOptions(const CallOptions& options, QWidget* frame, int& exitCode) {
    std::string error;
    if (!options.record.empty() && !StartRecording(options.record, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        QMessageBox::critical(frame, QStringLiteral("Zelvo Online"), QString::fromStdString(error));
        exitCode = 1;
        return false;
    }
    if (options.replay.empty()) return true;
    auto recording = callrec::ReadFile(options.replay, error);
    if (!recording) {
        std::fprintf(stderr, "%s\n", error.c_str());
        if (!options.headless) QMessageBox::critical(frame, QStringLiteral("Zelvo Online"), QString::fromStdString(error));
        exitCode = 1;
        return false;
    }
    // Nobody answers boxes during a replay: each takes its default, as the recorded user did.
    SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
    SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    if (options.fast) SetServiceWaitForTesting([](std::uint32_t) {});
    auto* replayer = new CallReplayer(std::move(*recording), frame, options.fast, frame);
    const bool headless = options.headless;
    QObject::connect(replayer, &CallReplayer::finished, frame, [replayer, frame, headless]() {
        const ReplayResult& r = replayer->Result();
        std::fprintf(r.agreed ? stdout : stderr, "%s\n", r.report.toLocal8Bit().constData());
        if (headless) {
            QApplication::exit(r.agreed ? 0 : 1);
            return;
        }
        SetMessageHook({});
        SetModalHook({});
        QMessageBox box(r.agreed ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("Replay"),
                        r.report, QMessageBox::Ok, frame);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
    replayer->Start();
    return true;
}

} // namespace zlvo::replay
