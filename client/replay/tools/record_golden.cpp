// zlvo_record_golden: records the golden calls (the demo host's main paths, one call each) with the
// real client against a fresh in-process demo host, for `./test` to replay. Run by scripts/record-golden.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/services.h"
#include "app/startup.h"
#include "replay/call_recorder.h"
#include "session/dialogs.h"
#include "ui/command.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;

namespace {

struct GoldenCall {
    const char* name;
    std::vector<const char*> keywords; // typed in turn, each answered before the next
};

// The golden set. Each call signs on as a new member, goes to its keywords and logs off.
const GoldenCall kCalls[] = {
    {"signon_logoff", {}},
    {"departments", {"soaps", "news", "grapevi", "zlv_shop", "zlv_csrv"}},
    {"chat_room", {"chat"}},
    {"mail", {"mail"}},
    {"forum", {"forum"}},
    {"talk_show", {"tlkshow"}},
};

void Pump(int ms, FrameWindow* frame, const char* password) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (auto* prompt = dynamic_cast<HostPromptDialog*>(frame->HostPrompt())) {
            if (prompt->Field()) prompt->Field()->setText(QString::fromLatin1(password));
            SendCommand(prompt, prompt->Form().okButton);
        }
    }
}

bool Record(const GoldenCall& call, const std::filesystem::path& out) {
    const std::string user = std::string("gold") + std::to_string(&call - kCalls);
    const char* password = "golden7";
    zlv::profile::WriteUserString("Zelvo Online", "UserID", user.c_str());
    zlv::profile::WriteUserString("Zelvo Online", "UserPSW", password);
    auto* frame = new FrameWindow(RealServices(), nullptr);
    frame->resize(800, 600);
    frame->show();
    frame->TimerTick();
    frame->TimerTick();
    Pump(50, frame, password);
    std::string error;
    const std::filesystem::path file = out / (std::string(call.name) + ".zrec");
    if (!replay::StartRecording(file.string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    bool ok = frame->SignOn() != nullptr;
    if (ok) SendCommand(frame->SignOn(), 4006);
    QElapsedTimer t;
    t.start();
    while (ok && !frame->Splash() && t.elapsed() < 30000) Pump(20, frame, password);
    ok = ok && frame->Splash() != nullptr;
    Pump(500, frame, password);
    for (const char* keyword : call.keywords) {
        if (!ok) break;
        SendRequest(1007, 1017, keyword);
        Pump(800, frame, password);
    }
    if (ok) {
        SendCommand(frame, 1004);
        Pump(200, frame, password);
    }
    replay::StopRecording();
    delete frame;
    Pump(50, frame, password);
    std::printf("%s %s\n", ok ? "recorded" : "FAILED", file.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zlvo_record_golden OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    char name[] = "/tmp/zlvo-golden-XXXXXX";
    if (!mkdtemp(name)) return 1;
    const std::filesystem::path root = name;
    setenv("ZELVO_HOME", (root / "home").c_str(), 1);
    setenv("ZELVO_CONFIG", (root / "config").c_str(), 1);
    setenv("ZELVO_NO_SOUND", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::filesystem::create_directories(root / "config");
    int qargc = 1;
    QApplication app(qargc, argv);
    QString error;
    if (!EnterWorkingDirectory(InstalledDataDir(), &error) || !StartShell()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    zlvhost::HostOptions options;
    options.dataDir = (root / "demohost").string();
    options.passwordIterations = 1000;
    options.startDelay_ms = 50;
    zlvhost::SetDemoHostOptions(options);
    SetServiceWaitForTesting([](std::uint32_t) {});
    SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
    SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    for (const auto& [key, value] : {std::pair{"PhoneNumber", "(212)555-0100"}, {"NetworkScript", "0"},
                                     {"FirstTimeMessage", "0"}, {"ModemInit", "ATZV1E1&C1&D2"}})
        zlv::profile::WriteUserString("Zelvo Online", key, value);
    int failed = 0;
    for (const GoldenCall& call : kCalls) failed += Record(call, out) ? 0 : 1;
    StopShell();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(root);
    return failed == 0 ? 0 : 1;
}
