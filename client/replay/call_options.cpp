// The client's recording and replay options, and what ends a headless replay with its exit code.
#include "replay/call_options.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/services.h"
#include "replay/call_recorder.h"
#include "setup/credentials.h"
#include "replay/call_replayer.h"
#include "ui/message_box.h"

namespace zlvo::replay {
namespace {

// Owns the temporary folder. Make must run before any code reads ZELVO_HOME or ZELVO_CONFIG, since
// it redirects both through the environment.
struct Sandbox {
    std::filesystem::path root;
    bool Make(std::string& error) {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X in this string in place, so pattern holds the real name
        // afterwards: with TMPDIR=/var/tmp it could end as /var/tmp/zlvo-replay-a1B2c3. An empty
        // TMPDIR counts as unset.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zlvo-replay-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            error = "The replay's folder cannot be made in " + pattern + ": " + std::strerror(errno) + ".";
            return false;
        }
        root = pattern;
        std::error_code ec;
        std::filesystem::create_directories(root / "config", ec);
        ::setenv("ZELVO_HOME", (root / "home").c_str(), 1);
        ::setenv("ZELVO_CONFIG", (root / "config").c_str(), 1);
        return true;
    }
    ~Sandbox() {
        std::error_code ec;
        // root stays empty until mkdtemp has succeeded, so a failed Make removes nothing.
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

} // namespace

bool ParseCallOptions(int& argc, char** argv, CallOptions& options, std::string& error) {
    // Arguments not meant for the client move down over those taken out. For "zlvo --replay a
    // -style fusion", argc falls from 5 to 3 and -style lands in argv[1].
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a file name.";
                return false;
            }
            // The client enters its data folder at start: a name is taken from where it was given.
            std::error_code ec;
            // The increment consumes the file name, so the outer loop neither tests it as an
            // option nor leaves it for Qt.
            const std::filesystem::path path = std::filesystem::absolute(argv[++i], ec);
            into = ec ? std::string(argv[i]) : path.string();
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
    // Keeps the convention that argv ends in a null pointer; out never exceeds the old argc, so
    // the slot exists.
    argv[argc] = nullptr;
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot be used together.";
        return false;
    }
    if ((options.fast || options.headless) && options.replay.empty()) {
        error = "--fast and --headless go with --replay FILE.";
        return false;
    }
    // Qt reads this variable when the application object is created, so it has to be set before
    // that.
    if (options.headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!options.replay.empty()) {
        // A replay runs in data and settings folders of its own, removed at exit: the recorded
        // call changes none of the user's files or settings.
        static Sandbox sandbox;
        if (!sandbox.Make(error)) return false;
        // The replayer later sets passwords made of '*' from the recorded settings; kept in
        // memory, they do not reach the user's credential store.
        setup::credentials::KeepInMemoryOnly();
    }
    return true;
}

// True means that an export was requested, not that it worked: a failure shows in exitCode and on
// stderr. On false, exitCode is left untouched.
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
    // Closing flushes the last bytes, so a late write error such as a full disk is noticed by the
    // test that follows.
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
    if (recording && recording->header.side == callrec::Side::Host) {
        // Dropping the recording sends a host file through the same error path as an unreadable
        // one.
        recording.reset();
        error = options.replay + " is the host's side of a call (zlvhost --record): the client replays its own "
                "recordings only. zlvrec list shows it, and zlvrec vdt writes its page stream.";
    }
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
    // The frame is the replayer's parent and deletes it, so the replayer outlives this function.
    auto* replayer = new CallReplayer(std::move(*recording), frame, options.fast, frame);
    replayer->SetApplySettings(true);
    const bool headless = options.headless;
    QObject::connect(replayer, &CallReplayer::finished, frame, [replayer, frame, headless]() {
        const ReplayResult& r = replayer->Result();
        std::fprintf(r.agreed ? stdout : stderr, "%s\n", r.report.toLocal8Bit().constData());
        if (headless) {
            QApplication::exit(r.agreed ? 0 : 1);
            return;
        }
        // From here on boxes and dialogs wait for the user again instead of being answered by the
        // replay's hooks.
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
