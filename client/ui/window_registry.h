// The registry of window classes: every window kind ("vexa..." names) with the factory that makes it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "ui/command.h"

namespace zlvo {

// Background a class paints before its own drawing.
enum class ClassBackground { None, Black, Blue, White, Pattern };

// Makes one window of a class as a child of `parent` (or top-level when null) with the creation
// data the creator passes (a value, a text or both).
using WindowFactory = std::function<QWidget*(QWidget* parent, const CmdArg& creation)>;

struct WindowClass {
    QString name;
    ClassBackground background = ClassBackground::None;
    WindowFactory factory;
};

// Registers a class. False when the name is empty, has no factory or is registered already.
bool RegisterWindowClass(const WindowClass& windowClass);
bool IsWindowClassRegistered(const QString& name);
QStringList RegisteredWindowClasses();
// Makes a window of the class: it carries the class name (WindowClassName) and the class
// background. Null for an unknown class.
QWidget* CreateWindowOfClass(const QString& name, QWidget* parent, const CmdArg& creation = {});
// The class a window was made from; empty for windows not made by the registry.
QString WindowClassName(const QWidget* window);
// Applies a class background to a widget.
void ApplyClassBackground(QWidget* window, ClassBackground background);

} // namespace zlvo
