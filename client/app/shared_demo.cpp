// The shared demo service: its socket and store, connecting, and starting the host when none runs.
#include "app/shared_demo.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QString>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "session/companion_link.h"
#include "zlv/comm.h"
#include "zlv/dirs.h"
#include "zlv/program.h"

namespace zlvo {

namespace {
// How long the host stays after its last caller has gone (ZELVO_DEMO_EXIT_IDLE seconds when set).
int IdleExitSeconds() {
    const char* v = std::getenv("ZELVO_DEMO_EXIT_IDLE");
    const int s = v ? std::atoi(v) : 0;
    return s > 0 ? s : 180;
}
// How long a client waits for a host it started.
constexpr auto kStartWait = std::chrono::seconds(10);

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string();
}

// A folder for this user only: made 0700, refused when someone else owns it or others may enter.
bool PrivateFolder(const std::string& path, std::string& why) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "Cannot create the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        why = "The folder " + path + " is not this user's private folder; remove it and try again";
        return false;
    }
    return true;
}

int TryConnect(const std::string& path) {
    sockaddr_un sa{};
    if (path.size() >= sizeof sa.sun_path) return -1;
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

int WaitForSharedHost(const std::string& socket, std::chrono::milliseconds limit) {
    // On the program's own thread the wait turns the event loop (windows repaint, timers and the
    // link's notifiers run; the user's input waits), under the busy cursor.
    QCoreApplication* app = QCoreApplication::instance();
    const bool loop = app && QThread::currentThread() == app->thread();
    const bool cursor = loop && qobject_cast<QGuiApplication*>(app) != nullptr;
    if (cursor) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    int fd = -1;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        fd = TryConnect(socket);
        if (fd >= 0 || std::chrono::steady_clock::now() >= until) break;
        if (loop) {
            QEventLoop wait;
            QTimer::singleShot(50, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (cursor) QGuiApplication::restoreOverrideCursor();
    return fd;
}

SharedDemoPlaces SharedDemoLocations() {
    SharedDemoPlaces p;
    std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) runtime = "/tmp/zelvo-" + std::to_string(::getuid());
    p.socket = runtime + "/zelvo/demo-host.sock";
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty()) data = (Env("HOME").empty() ? std::string("/tmp") : Env("HOME")) + "/.local/share";
    p.store = data + "/zelvo/demohost";
    return p;
}

int ConnectSharedDemo(std::string& why) {
    const SharedDemoPlaces places = SharedDemoLocations();
    const std::string folder = places.socket.substr(0, places.socket.rfind('/'));
    const std::string parent = folder.substr(0, folder.rfind('/'));
    if (Env("XDG_RUNTIME_DIR").empty() && !PrivateFolder(parent, why)) return -1;
    if (!PrivateFolder(folder, why)) return -1;
    if (const int fd = TryConnect(places.socket); fd >= 0) return fd;

    if (!zlv::MakeDirs(places.store)) {
        why = "Cannot create the demo service's folder " + places.store;
        return -1;
    }
    std::vector<std::string> argv = {CompanionProgramPath(QStringLiteral("zlvhost")).toStdString(),
                                     "--unix", places.socket, "--data", places.store,
                                     "--exit-idle", std::to_string(IdleExitSeconds()),
                                     "--log", places.store + "/zlvhost.log"};
    // The access numbers of the client's own phone book (the working directory is its data folder).
    char cwd[4096];
    if (::access("ZLVO.FBK", R_OK) == 0 && ::getcwd(cwd, sizeof cwd)) {
        argv.push_back("--phonebook");
        argv.push_back(std::string(cwd) + "/ZLVO.FBK");
    }
    std::string error;
    if (!zlv::StartProgram(argv, &error)) {
        why = "The demo service did not start (" + error + "); is zlvhost installed beside zlvo?";
        return -1;
    }
    if (const int fd = WaitForSharedHost(places.socket, kStartWait); fd >= 0) return fd;
    why = "The demo service does not answer on " + places.socket + "; see " + places.store + "/zlvhost.log";
    return -1;
}

void RegisterSharedDemoService() { zlv::comm::SetDemoServiceConnector(&ConnectSharedDemo); }

} // namespace zlvo
