// View > Zoom: the "Zoom" setting applied as Qt's scale factor at start-up, the menu, the keys and
// the restart that makes a new zoom take effect.
#include "app/zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/zoom_rules.h"

namespace zlvo::zoom {

namespace {
// Turns the saved zoom into QT_SCALE_FACTOR before Qt starts, and turns a new choice into a
// restart of the process. ApplyAtStart has to run before the real application object is made,
// because Qt reads the variable then; it also records the arguments and the user's own factor for
// RestartIfRequested. Menu entries and keys both end in Choose, which saves the setting and, when
// off line, sets g_restart and closes the frame. g_current stays what this run is drawn at, while
// g_chosen follows the setting, so the two can differ until the next start.
constexpr const char* kZoomKey = "Zoom";
int g_current = 100;
int g_chosen = kFit;
bool g_restart = false;
std::vector<std::string> g_arguments; // the program's own, for starting again
// Kept apart from g_userFactor because an empty variable and an unset one both read as an empty
// byte array; the restart puts the first back and unsets the second.
bool g_hadUserFactor = false;
QByteArray g_userFactor;

// Text that is no number, a zero or a negative value counts as 1.0, which leaves the zoom as the
// whole factor.
double UserFactor() {
    bool ok = false;
    const double factor = g_userFactor.toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

QString PercentText(int percent) { return QStringLiteral("%1 %").arg(percent); }
// The menu's texts with their Alt letters (1, 5, 2, 3).
QString StepText(int step) {
    switch (step) {
    // 150 takes its Alt letter from the 5, since its 1 would clash with that of 100.
    case 150: return QStringLiteral("1&50 %");
    default: return QLatin1Char('&') + PercentText(step);
    }
}
QString KeyText(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }
} // namespace

void ApplyAtStart(int argc, char** argv) {
    g_arguments.assign(argv, argv + argc);
    g_hadUserFactor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    g_userFactor = qgetenv("QT_SCALE_FACTOR");
    g_chosen = ParseSetting(settings::Get(kZoomKey));
    g_current = g_chosen;
    if (g_chosen == kFit) {
        // The screen as the program would see it at 100 %: a short-lived application object.
        // It gets a copy of the arguments: it takes out Qt's own (-platform ...), which the real one needs.
        QSize area(1024, 768);
        {
            std::vector<std::string> copies(g_arguments);
            std::vector<char*> probeArgv;
            for (std::string& argument : copies) probeArgv.push_back(argument.data());
            probeArgv.push_back(nullptr);
            int probeArgc = argc;
            // Qt keeps a reference to probeArgc and uses the pointer array, so both are declared
            // first and outlive the probe. The user's factor is still in the environment here, so
            // the area is already measured in units scaled by it, and the fitted percentage can
            // multiply that base.
            QGuiApplication probe(probeArgc, probeArgv.data());
            if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry().size();
        }
        g_current = FitPercent(area.width(), area.height());
    }
    // A user factor of 1.25 at 150 % gives 1.25 * 150 / 100 = 1.875. At 100 % without a user
    // factor the variable stays unset.
    if (g_current != 100 || g_hadUserFactor)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(UserFactor() * g_current / 100.0));
}

int Current() { return g_current; }
int Chosen() { return g_chosen; }

void AddZoomMenu(QMenu* menu, QWidget* frame, std::function<bool()> offline) {
    QMenu* zoomMenu = menu->addMenu(QStringLiteral("&Zoom"));
    auto* group = new QActionGroup(zoomMenu);
    auto add = [&](const QString& text, int choice) {
        QAction* action = zoomMenu->addAction(text);
        action->setCheckable(true);
        action->setData(choice);
        group->addAction(action);
        // The signal comes from the user's pick and not from setChecked, so updating the checks
        // below does not call Choose. offline() is asked at the pick, not when the menu is built.
        QObject::connect(action, &QAction::triggered, frame, [frame, choice, offline]() { Choose(choice, frame, offline()); });
    };
    for (int step : kSteps)
        add(StepText(step) + (step == 100 ? QLatin1Char('\t') + KeyText(QKeySequence(Qt::CTRL | Qt::Key_0)) : QString()), step);
    // The fitted percentage is known only when this run was itself sized by Fit; otherwise
    // g_current is a fixed step and the text leaves it out.
    add(g_chosen == kFit ? QStringLiteral("&Fit to Screen (%1)").arg(PercentText(g_current)) : QStringLiteral("&Fit to Screen"), kFit);
    // The menus are built once and shown many times: the check follows the setting.
    QObject::connect(zoomMenu, &QMenu::aboutToShow, group, [group]() {
        for (QAction* action : group->actions()) action->setChecked(action->data().toInt() == g_chosen);
    });
    zoomMenu->addSeparator();
    // The part after the tab is shown in the menu's shortcut column but binds no key;
    // InstallZoomKeys does that. Stepping starts from g_current, so repeated picks before a
    // restart give the same step.
    QObject::connect(zoomMenu->addAction(QStringLiteral("Zoom &In\t") + KeyText(QKeySequence(QKeySequence::ZoomIn))),
                     &QAction::triggered, frame, [frame, offline]() { Choose(StepUp(g_current), frame, offline()); });
    QObject::connect(zoomMenu->addAction(QStringLiteral("Zoom &Out\t") + KeyText(QKeySequence(QKeySequence::ZoomOut))),
                     &QAction::triggered, frame, [frame, offline]() { Choose(StepDown(g_current), frame, offline()); });
}

namespace {
void ToggleFullScreen(QWidget* frame) {
    if (frame->isFullScreen()) frame->showNormal();
    else frame->showFullScreen();
}
} // namespace

void AddFullScreenItem(QMenu* menu, QWidget* frame) {
    QAction* action = menu->addAction(QStringLiteral("F&ull Screen\t") + KeyText(QKeySequence(Qt::Key_F11)));
    action->setCheckable(true);
    // The check is read from the window at each showing, because F11 changes the state without
    // touching this action.
    QObject::connect(menu, &QMenu::aboutToShow, action, [action, frame]() { action->setChecked(frame->isFullScreen()); });
    QObject::connect(action, &QAction::triggered, frame, [frame]() { ToggleFullScreen(frame); });
}

void InstallZoomKeys(QWidget* frame, std::function<bool()> offline) {
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), frame);
    fullScreen->setContext(Qt::ApplicationShortcut);
    QObject::connect(fullScreen, &QShortcut::activated, frame, [frame]() { ToggleFullScreen(frame); });
    struct Key {
        QKeySequence keys;
        int (*next)(int);
    };
    const Key keys[] = {
        {QKeySequence(QKeySequence::ZoomIn), StepUp},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), StepUp}, // the plus key without Shift
        {QKeySequence(QKeySequence::ZoomOut), StepDown},
        {QKeySequence(Qt::CTRL | Qt::Key_0), [](int) { return 100; }},
    };
    for (const Key& key : keys) {
        auto* shortcut = new QShortcut(key.keys, frame);
        shortcut->setContext(Qt::ApplicationShortcut);
        // The pointer is copied out because the connected lambda outlives `keys`, which `key`
        // refers to.
        int (*next)(int) = key.next;
        QObject::connect(shortcut, &QShortcut::activated, frame, [frame, next, offline]() {
            // Choose may close the frame, so the keys do nothing while a modal dialog is open.
            if (!QApplication::activeModalWidget()) Choose(next(g_current), frame, offline());
        });
    }
}

void Choose(int percentOrFit, QWidget* frame, bool offline) {
    settings::Set(kZoomKey, SettingText(percentOrFit));
    g_chosen = percentOrFit;
    // The setting is saved by now, so picking the zoom in use can also take back a different
    // choice made earlier on line, without a message or a restart.
    if (percentOrFit == g_current) return;
    if (!offline) {
        ShowMessage(frame, QStringLiteral("The zoom changes when Zelvo Online starts again (after this call)."),
                    QStringLiteral("Zoom"), MsgIcon::Information);
        return;
    }
    // Set before close() so that the request stands once the event loop ends; a refused close
    // withdraws it.
    g_restart = true;
    if (frame && !frame->close()) g_restart = false; // a window kept the program open
}

void RestartIfRequested() {
    if (!g_restart) return;
    // The start-up sets the factor again from the setting, on the user's own base.
    if (g_hadUserFactor) qputenv("QT_SCALE_FACTOR", g_userFactor);
    else qunsetenv("QT_SCALE_FACTOR");
    std::vector<char*> arguments;
    for (std::string& argument : g_arguments) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    // A successful execv does not return, so the line after it runs only on failure.
    execv("/proc/self/exe", arguments.data());
    std::perror("zlvo: cannot start again at the new zoom");
}

} // namespace zlvo::zoom
