// The registry of window classes and their factories.
#include "ui/window_registry.h"

#include <QPalette>
#include <QVariant>
#include <map>

#include "ui/resources.h"

namespace zlvo {

namespace {
// Window classes live in one map keyed by name, and windows are made by looking up the name and
// calling its factory. A class must therefore be registered before a window of it is requested.
// Each new window carries its class name as a dynamic property under this key, which is how
// WindowClassName finds it later.
const char* const kClassProperty = "zlvoWindowClass";

std::map<QString, WindowClass>& Registry() {
    // Built on first use, so registration also works from static initialisers in other files.
    static std::map<QString, WindowClass> registry;
    return registry;
}
} // namespace

bool RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.name.isEmpty() || !windowClass.factory) return false;
    // emplace never overwrites: a second registration under the same name returns false and the
    // first factory stays.
    return Registry().emplace(windowClass.name, windowClass).second;
}

bool IsWindowClassRegistered(const QString& name) { return Registry().count(name) != 0; }

QStringList RegisteredWindowClasses() {
    QStringList names;
    for (const auto& entry : Registry()) names << entry.first;
    return names;
}

QWidget* CreateWindowOfClass(const QString& name, QWidget* parent, const CmdArg& creation) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    QWidget* window = it->second.factory(parent, creation);
    if (!window) return nullptr;
    // The name and background are set after the factory returns, so a window's constructor does
    // not see its class name yet.
    window->setProperty(kClassProperty, name);
    ApplyClassBackground(window, it->second.background);
    return window;
}

QString WindowClassName(const QWidget* window) {
    if (!window) return {};
    return window->property(kClassProperty).toString();
}

void ApplyClassBackground(QWidget* window, ClassBackground background) {
    if (!window || background == ClassBackground::None) return;
    QPalette pal = window->palette();
    switch (background) {
    case ClassBackground::Black: pal.setBrush(QPalette::Window, Qt::black); break;
    case ClassBackground::Blue: pal.setBrush(QPalette::Window, QColor(0, 0, 255)); break;
    case ClassBackground::White: pal.setBrush(QPalette::Window, Qt::white); break;
    case ClassBackground::Pattern: pal.setBrush(QPalette::Window, Shared().hbrPattern); break;
    case ClassBackground::None: break;
    }
    window->setPalette(pal);
    // A child widget does not fill itself from its palette's Window brush unless this is on.
    window->setAutoFillBackground(true);
}

} // namespace zlvo
