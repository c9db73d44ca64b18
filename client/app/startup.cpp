// Start-up of the client: data folder, working directory, libraries, resources, classes.
#include "app/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QThreadPool>
#include <QElapsedTimer>
#include <cstdio>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>

#include "app/frame.h"
#include "ui/bitmaps.h"
#include "ui/page_trace.h"
#include "ui/resources.h"
#include "ui/sound.h"
#include "zlv/atomic_file.h"
#include "zlv/comm.h"
#include "zlv/dirs.h"
#if defined(ZLVO_HAS_DEMO_HOST)
#include "zlvhost/host.h"
#endif

namespace zlvo {

namespace {
void* g_hFaceLibrary = nullptr;
QElapsedTimer g_sinceStart;

// The application's style, with its title-bar pictures kept once read. Every document window asks
// for them as it is made (its own and its system menu's), and with the pixmap cache off (below) the
// style read each one again from its file for every page. The pictures are the style's own.
class KeptTitleBarIconsStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
        if (option || icon < SP_TitleBarMenuButton || icon > SP_TitleBarContextHelpButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        auto it = m_kept.find(icon);
        if (it == m_kept.end()) it = m_kept.emplace(icon, QProxyStyle::standardIcon(icon, nullptr, widget)).first;
        return it->second;
    }

private:
    mutable std::map<int, QIcon> m_kept;
};
} // namespace

void MarkProgramStart() { g_sinceStart.start(); }

void ReportStartupStep(const char* what) {
    if (!g_sinceStart.isValid() || !qEnvironmentVariableIsSet("ZELVO_TIMING")) return;
    std::fprintf(stderr, "zlvo: %s after %lld ms\n", what, static_cast<long long>(g_sinceStart.elapsed()));
}

QStringList DataDirCandidates() {
    QStringList candidates;
    const QString chosen = qEnvironmentVariable("ZELVO_DATA");
    if (!chosen.isEmpty()) candidates << QDir(chosen).absolutePath();
    // The build tree and an installation lay the data out alike, beside bin/.
    candidates << QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/zelvo/data")));
    return candidates;
}

QString InstalledDataDir() {
    for (const QString& candidate : DataDirCandidates()) {
        if (QFileInfo(candidate + QStringLiteral("/therules.txt")).isFile()) return QDir(candidate).canonicalPath();
    }
    return {};
}

QString MissingDataText() {
    return QStringLiteral("Zelvo Online could not find its data folder (the rules, the modem list, the telephone book "
                          "and the help). It looked in:\n\n%1\n\nBuild the program again (the build places the data "
                          "beside bin/), reinstall it, or name the folder in the environment variable ZELVO_DATA.")
        .arg(DataDirCandidates().join(QLatin1Char('\n')));
}

bool EnterWorkingDirectory(const QString& dataDir, QString* error) {
    const std::string home = zlv::DataDir();
    if (!zlv::MakeDirs(home)) {
        if (error) *error = QStringLiteral("Cannot create the folder %1.").arg(QString::fromStdString(home));
        return false;
    }
    if (!dataDir.isEmpty() && zlv::SeedDirectory(dataDir.toStdString(), home) < 0) {
        if (error) *error = QStringLiteral("Cannot fill the folder %1.").arg(QString::fromStdString(home));
        return false;
    }
    if (!QDir::setCurrent(QString::fromStdString(home))) {
        if (error) *error = QStringLiteral("Cannot enter the folder %1.").arg(QString::fromStdString(home));
        return false;
    }
    QDir().mkpath(QStringLiteral("clips"));
    // Temporary files of writes that a crash interrupted: the files they were replacing are whole.
    for (const std::string& folder : {std::string("."), std::string("clips"), zlv::ConfigDir()})
        zlv::RemoveStaleTemporaries(folder);
    return true;
}

void RegisterDemoService() {
#if defined(ZLVO_HAS_DEMO_HOST)
    if (!zlv::comm::HasDemoServiceStarter()) zlv::comm::SetDemoServiceStarter(&zlvhost::StartDemoSession);
#endif
}

bool StartShell() {
    RegisterDemoService();
    // The face library by name; the program runs without it (faces then draw nothing).
    g_hFaceLibrary = dlopen("libzlvface.so", RTLD_NOW | RTLD_LOCAL);
    if (!g_hFaceLibrary) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/libzlvface.so"));
        g_hFaceLibrary = dlopen(QFile::encodeName(beside).constData(), RTLD_NOW | RTLD_LOCAL);
    }
    SetFaceLibrary(g_hFaceLibrary);
    LoadBitmapLibrary();
    const QVector<QRgb> palette = PaletteFromBitmap(kBmpLogo, nullptr);
    CreateSharedResources(palette);
    // The style caches its drawings of buttons, boxes and frames under names made from each widget's
    // own palette, and every service window sets its own colours: the names never repeat, and the
    // cache keeps every name it was ever given, even once the drawing is gone (a few hundred bytes a
    // window, for as long as the program runs). Without the cache the style draws them afresh.
    QPixmapCache::setCacheLimit(0);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        !dynamic_cast<KeptTitleBarIconsStyle*>(QApplication::style()))
        QApplication::setStyle(new KeptTitleBarIconsStyle);
    // Qt's raster painting hands every large fill and picture to the global thread pool in bands and
    // waits for them all: each band wakes a thread of its own, and on a busy machine the repaint
    // waits for every one of them to be scheduled. The client's windows are small and the client runs
    // nothing else in that pool: one thread, kept, does each fill in turn with a single hand-over.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    trace::InitPageTraceFromSettings();
    return RegisterShellClasses();
}

void StopShell() {
    StopSounds();
    SetFaceLibrary(nullptr);
    if (g_hFaceLibrary) dlclose(g_hFaceLibrary);
    g_hFaceLibrary = nullptr;
    FreeBitmapLibrary();
    ReleaseSharedResources();
}

} // namespace zlvo
