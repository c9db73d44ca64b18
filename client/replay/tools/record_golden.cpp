// zlvo_record_golden: records the golden calls (the demo host's main paths, one call each) with the
// real client against a fresh in-process demo host, for `./test` to replay. Run by scripts/record-golden.
//
// Each call runs in a process of its own (the program starts itself once per call), so that every
// call begins with a new member, a new host and empty data folders, as its replay does.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/frame.h"
#include "app/services.h"
#include "app/startup.h"
#include "replay/call_recorder.h"
#include "session/host_prompt.h"
#include "testing/pane_steps.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "vidparse.h"
#include "zlv/profile.h"
#include "zlvhost/host.h"

using namespace zlvo;
using namespace zlvo::test;

namespace {

// With one call name main goes straight to RecordOne; otherwise it starts this program again once
// per call and waits for each. RecordOne prepares a temporary folder, the environment and the demo
// host's options, then hands over to Record, which signs on, runs the call's steps and logs off
// while the recorder is on. Each step goes through Step, which keeps the event loop turning with
// Pump until its condition holds. The steps reach panes through Slots() and the frame through
// g_frame. A failed step travels up as false, so the recording is removed and the exit code is 1.
constexpr const char* kPassword = "golden7";
// Null until Record creates the frame and again after it deletes it; Pump tests this, so it can
// also run without a frame.
FrameWindow* g_frame = nullptr;

// Runs the event loop for `ms`, answering the host's password prompts.
void Pump(int ms) {
    // The time is checked only between passes, so `ms` is a minimum: a slow event handler makes
    // the call last longer.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Looked for after every pass, because a prompt can come up at any moment of a step. The
        // cast gives null both for no prompt and for another kind of dialog.
        if (auto* prompt = g_frame ? dynamic_cast<HostPromptDialog*>(g_frame->HostPrompt()) : nullptr) {
            if (prompt->Field()) prompt->Field()->setText(QString::fromLatin1(kPassword));
            SendCommand(prompt, prompt->Form().okButton);
        }
    }
}

// One step of a call: the user's `action`, then the event loop until `done` holds with the client
// idle, and a moment more for the page's last bytes. False (named) when either fails.
bool Step(const char* name, const std::function<bool()>& action, const std::function<bool()>& done) {
    // The action runs once and is not repeated. When it returns false the wait is skipped and the
    // step is reported as not taken.
    const bool acted = action();
    QElapsedTimer t;
    t.start();
    while (acted && !(done() && !IsBusyCursor()) && t.elapsed() < 20000) Pump(20);
    // The loop above also ends after 20 seconds, so `done` is asked once more to tell success from
    // a timeout.
    if (!acted || !done()) {
        std::fprintf(stderr, "  the step \"%s\" %s\n", name, acted ? "did not finish" : "could not be taken");
        return false;
    }
    Pump(400);
    return true;
}

// The keyword is also the step's name in the failure message.
bool Page(const char* keyword, const std::function<bool()>& done) {
    return Step(keyword, [keyword] { return Keyword(keyword); }, done);
}

// A zero result counts as the command having been taken; the step then waits for the viewer's slot
// to become null.
bool CloseViewer() {
    return Step("close the viewer", [] { return SendCommand(Slots().hwndHostViewer, cmd::ViewerClose) == 0; },
                [] { return Slots().hwndHostViewer == nullptr; });
}

// The name is both the word given on the command line and the stem of the file, so mail becomes
// mail.zrec. It must be unique, since the lookup in main takes the first match.
struct GoldenCall {
    const char* name;
    std::function<bool(const std::string& user)> steps; // after the welcome page, before logoff
};

// A call added here also appears in the usage text, the lookup by name and the default run. Steps
// are joined with && or an early return, so the first failure ends the call.
const std::vector<GoldenCall>& Calls() {
    static const std::vector<GoldenCall> calls = {
        {"signon_logoff", [](const std::string&) { return true; }},
        {"departments",
         [](const std::string&) {
             for (const char* keyword : {"soaps", "news", "grapevi", "zlv_shop", "zlv_csrv"})
                 if (!Page(keyword, [] { return Lines(Slots().hwndHitList) > 0; })) return false;
             return true;
         }},
        {"chat_room",
         [](const std::string&) {
             // The lambdas below hold this by reference, which works because Step has finished
             // with them when it returns.
             const QString said = QStringLiteral("Hello from the golden call");
             return Page("chat", [] { return Lines(Slots().hwndChatRooms) > 1; }) &&
                    Step("enter a room", [] { return Activate(Slots().hwndChatRooms); },
                         [] { return Slots().hwndGroupChat != nullptr; }) &&
                    Step("say a line", [&] { return SayInGroupChat(said); }, [&] { return GroupChatShows(said); });
         }},
        {"mail",
         [](const std::string& user) {
             // A mail to oneself, then the message list and the message.
             return Page("mail", [] { return Slots().hwndMail != nullptr; }) &&
                    Step("screen-name entry", [] { return Activate(Slots().hwndMail); }, MailNameEntryShown) &&
                    Step("mail writer", [&] { return OpenMailWriter(user); }, [] { return Slots().hwndMailWrite != nullptr; }) &&
                    Step("send the mail",
                         [] { return SendMail(QStringLiteral("Golden"), QStringLiteral("A letter to myself.")); },
                         [] { return true; }) &&
                    Page("read", [] { return Lines(Slots().hwndHitList) > 0; }) &&
                    Step("open the message", [] { return Activate(Slots().hwndHitList); },
                         [] { return MessageText().contains(QStringLiteral("myself")); });
         }},
        {"forum",
         [](const std::string&) {
             return Page("forum", [] { return Lines(Slots().hwndForumList) > 0; }) &&
                    Step("a forum's topics", [] { return Activate(Slots().hwndForumList); }, ForumTopicsShown);
         }},
        {"talk_show", [](const std::string&) { return Page("tlkshow", [] { return Slots().hwndTalkShow != nullptr; }); }},
        {"horoscopes",
         [](const std::string&) {
             // The first step waits for the pane and the viewer's record together. In the second,
             // the comma discards what SendRequest gives back and reports the action as taken.
             return Page("horo1", [] { return Slots().hwndHoroscope != nullptr && ViewerFinished(); }) && CloseViewer() &&
                    Step("another sign", [] { return SendRequest(ReqHoroscopeSign, HoroscopeAquarius, nullptr), true; }, ViewerFinished) &&
                    CloseViewer();
         }},
        {"listings",
         [](const std::string&) {
             // Today's listings, two more pages, and the record of the last line.
             static int before = 0;
             // `before` is static, so both lambdas use it without a capture. It is taken anew for
             // each page: if page 2 brings the list from 20 to 40 lines, page 3 is done only above
             // 40.
             const auto more = [] {
                 before = Lines(Slots().hwndHitList, ctl::HiddenList);
                 return MoreLines();
             };
             const auto grown = [] { return Lines(Slots().hwndHitList, ctl::HiddenList) > before; };
             return Page("zlv_lst", [] { return Slots().hwndListingsSearch != nullptr && Lines(Slots().hwndHitList) > 0; }) &&
                    Step("page 2", more, grown) && Step("page 3", more, grown) &&
                    Step("a listing's record", [] { return OpenLine(Slots().hwndHitList, -1); }, ViewerFinished) &&
                    CloseViewer();
         }},
    };
    return calls;
}

bool Record(const GoldenCall& call, const std::filesystem::path& out) {
    const std::string user = "golden1";
    // The stored password and the one Pump types come from the same constant, so the client and
    // its prompts agree.
    zlv::profile::WriteUserString("Zelvo Online", "UserID", user.c_str());
    zlv::profile::WriteUserString("Zelvo Online", "UserPSW", kPassword);
    g_frame = new FrameWindow(RealServices(), nullptr);
    g_frame->resize(800, 600);
    g_frame->show();
    g_frame->TimerTick();
    g_frame->TimerTick();
    Pump(50);
    std::string error;
    const std::filesystem::path file = out / (std::string(call.name) + ".zrec");
    // Started before the sign-on, so that the sign-on is part of the recording.
    if (!replay::StartRecording(file.string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    bool ok = Step("sign on",
                   [] { return PressConnect(g_frame->SignOn()); },
                   [] { return g_frame->Splash() != nullptr || Slots().hwndCover != nullptr; });
    // After a failed sign-on the steps are skipped, but the cleanup below runs either way.
    ok = ok && call.steps(user);
    if (ok) SendCommand(g_frame, cmd::Logoff);
    // Gives the logoff time to run while the recorder is still on.
    Pump(300);
    replay::StopRecording();
    delete g_frame;
    // Cleared before the next Pump, which would otherwise ask a deleted frame for its prompt.
    g_frame = nullptr;
    Pump(50);
    std::printf("%s %s\n", ok ? "recorded" : "FAILED", file.c_str());
    // A partial recording must not stay behind where a replay could pick it up.
    if (!ok) std::filesystem::remove(file);
    return ok;
}

// Records one call in this process: a private data folder and host of its own.
int RecordOne(const GoldenCall& call, const std::filesystem::path& out, char* argv0) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char name[] = "/tmp/zlvo-golden-XXXXXX";
    if (!mkdtemp(name)) return 1;
    const std::filesystem::path root = name;
    setenv("ZELVO_HOME", (root / "home").c_str(), 1);
    setenv("ZELVO_CONFIG", (root / "config").c_str(), 1);
    setenv("ZELVO_NO_SOUND", "1", 1);
    // Qt reads the platform when the QApplication is built, so this has to be set before it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::filesystem::create_directories(root / "config");
    // QApplication keeps a reference to the argument count and uses the array for as long as it
    // lives, so both are locals that outlast it.
    int qargc = 1;
    char* qargv[] = {argv0, nullptr};
    QApplication app(qargc, qargv);
    QString error;
    if (!EnterWorkingDirectory(InstalledDataDir(), &error) || !StartShell()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    InitClientAreas();
    zlvhost::HostOptions options;
    options.dataDir = (root / "demohost").string();
    options.passwordIterations = 1000;
    options.startDelay_ms = 50;
    zlvhost::SetDemoHostOptions(options);
    SetServiceWaitForTesting([](std::uint32_t) {});
    // Nobody is there to click: message boxes are answered with OK and modal dialogs are accepted.
    SetMessageHook([](const ShownMessage&) { return static_cast<int>(kIdOk); });
    SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    for (const auto& [key, value] : {std::pair{"PhoneNumber", "(212)555-0100"}, {"NetworkScript", "0"},
                                     {"FirstTimeMessage", "0"}, {"ModemInit", "ATZV1E1&C1&D2"}, {"MyListingArea", "0"}})
        zlv::profile::WriteUserString("Zelvo Online", key, value);
    const bool ok = Record(call, out);
    StopShell();
    // Leaves the working directory first, in case it lies under the folder about to be removed.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(root);
    return ok ? 0 : 1;
}

} // namespace

// Exit codes: 0 when all went well, 1 when a recording failed, 2 for a missing OUTDIR or an
// unknown single name.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: zlvo_record_golden OUTDIR [CALL...]\nCalls:");
        for (const GoldenCall& call : Calls()) std::fprintf(stderr, " %s", call.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Made absolute because RecordOne changes the working directory before the path is used.
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    if (argc == 3) {
        for (const GoldenCall& call : Calls())
            if (std::strcmp(call.name, argv[2]) == 0) return RecordOne(call, out, argv[0]);
        std::fprintf(stderr, "There is no golden call named %s.\n", argv[2]);
        return 2;
    }
    // Every call named (all when none is), each in a process of its own.
    std::vector<std::string> names;
    // Names are not checked here; an unknown one makes its child exit with 2 and counts as a
    // failure.
    for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
    if (names.empty())
        for (const GoldenCall& call : Calls()) names.emplace_back(call.name);
    int failed = 0;
    for (const std::string& name : names) {
        const pid_t child = fork();
        if (child == 0) {
            // The child gets exactly one call name, so it takes the argc == 3 branch above and
            // does not fork again. execl returns only on failure; _exit then leaves without
            // flushing output buffers copied from the parent.
            execl("/proc/self/exe", argv[0], out.c_str(), name.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        // A failed fork is tested first, since waitpid(-1) would wait for any child. A child ended
        // by a signal counts as failed too. Waiting here also keeps the calls one after another.
        if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    return failed == 0 ? 0 : 1;
}
