// Numeric commands between windows, control identifiers, the beep and the busy cursor.
#include "ui/command.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <optional>

namespace zlvo {

namespace {
// Name of the dynamic Qt property that holds a control's number. SetControlId writes it and
// ControlId reads it, so both must use this one constant.
const char* const kControlIdProperty = "zlvoControlId";
int g_nBeeps = 0;
// True while SetBusyCursor has one cursor of its own on Qt's override stack. WaitCursor objects do
// not show up here.
bool g_bBusy = false;
// A depth, not a flag, because causes nest: a command sent inside a HostCause may open a second
// one, and when that one ends the count drops from 2 to 1 and the outer cause still holds.
int g_nHostCauses = 0;
} // namespace

// The cause lasts exactly as long as the object, so it has to be a named local: an unnamed
// temporary would end with its own statement.
HostCause::HostCause() { ++g_nHostCauses; }
HostCause::~HostCause() { --g_nHostCauses; }
bool HostCaused() { return g_nHostCauses > 0; }

// Passes a null text, by which a receiver can tell a plain value from a text command.
std::intptr_t SendCommand(QObject* target, int id, std::intptr_t value) {
    return SendCommandText(target, id, nullptr, value);
}

// CommandTarget does not derive from QObject, so the receiver is found by a dynamic_cast across to
// its other base class. The cast of a null target is null as well, which covers both cases with
// one test. A result of 0 can therefore mean "not delivered" or be the handler's own answer.
std::intptr_t SendCommandText(QObject* target, int id, const char* text, std::intptr_t value) {
    auto* receiver = dynamic_cast<CommandTarget*>(target);
    if (!receiver) return 0;
    return receiver->OnCommand(id, CmdArg{value, text});
}

// Queues a call on the target's event loop and returns at once; the handler's result is dropped.
// The handler runs after the current code has returned to the loop, so the state it finds may
// differ from the state at the time of posting.
void PostCommand(QObject* target, int id, std::intptr_t value) {
    if (!target) return;
    QPointer<QObject> guard(target);
    // Read now and carried along, since the HostCause around the sender has normally ended by the
    // time the event loop runs the call.
    const bool hostCaused = HostCaused();
    QMetaObject::invokeMethod(
        target,
        [guard, id, value, hostCaused]() {
            if (!guard) return;
            // HostCause can be neither copied nor moved, so the optional builds it in place, and
            // only when it is wanted. Declared outside the if, it lives to the end of the lambda
            // and so covers the whole SendCommand, nested sends and posts included.
            std::optional<HostCause> cause;
            if (hostCaused) cause.emplace();
            SendCommand(guard.data(), id, value);
        },
        Qt::QueuedConnection);
}

// Works like PostCommand, with a text that travels inside the queued call. The receiver gets a
// pointer into that copy, which is gone once the call has run, so a handler that wants to keep the
// text must copy it.
void PostCommandText(QObject* target, int id, const char* text, std::intptr_t value) {
    if (!target) return;
    QPointer<QObject> guard(target);
    // Null and empty must stay apart: constData() of a null QByteArray points to an empty string
    // and is not null. Without this flag a posted null text would arrive as "".
    const bool hasText = text != nullptr;
    // QByteArray(text) copies up to the terminating zero, so the text cannot contain zero bytes.
    const QByteArray copy = hasText ? QByteArray(text) : QByteArray();
    const bool hostCaused = HostCaused();
    QMetaObject::invokeMethod(
        target,
        [guard, id, value, hasText, copy, hostCaused]() {
            if (!guard) return;
            std::optional<HostCause> cause;
            if (hostCaused) cause.emplace();
            SendCommandText(guard.data(), id, hasText ? copy.constData() : nullptr, value);
        },
        Qt::QueuedConnection);
}

// A second call replaces the number. Nothing checks that it is unique in the dialog; see
// FindControl for what happens with duplicates.
void SetControlId(QWidget* control, int id) {
    if (control) control->setProperty(kControlIdProperty, id);
}

// 0 stands for "no number", so 0 is of no use as a real control number: a control set to 0 looks
// the same as one never numbered.
int ControlId(const QWidget* control) {
    if (!control) return 0;
    const QVariant v = control->property(kControlIdProperty);
    return v.isValid() ? v.toInt() : 0;
}

// Searches all descendants, not just direct children, and leaves out the parent itself. With
// duplicate numbers the first one in findChildren order wins. An id of 0 matches the first
// descendant without a number. Each call walks the widget tree again. The widget found stays owned
// by its parent, and FindControlAs turns a result of the wrong class into null.
QWidget* FindControl(const QWidget* parent, int id) {
    if (!parent) return nullptr;
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (ControlId(child) == id) return child;
    }
    return nullptr;
}

void Beep() {
    ++g_nBeeps;
    QApplication::beep();
}

int BeepCount() { return g_nBeeps; }

// Qt keeps override cursors on a stack, so each push needs exactly one pop. The early return keeps
// that balance: true, true, false pushes once, ignores the second call and pops once. A false with
// nothing pushed does nothing, and so cannot pop a cursor that a WaitCursor put there.
void SetBusyCursor(bool busy) {
    if (busy == g_bBusy) return;
    g_bBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Tells what SetBusyCursor last set, not what the screen shows: inside a WaitCursor alone it is
// false although the wait cursor is up.
bool IsBusyCursor() { return g_bBusy; }

// Pushes a cursor of its own without looking at g_bBusy, so scopes may nest and may overlap with
// the busy state. Both push the same shape, so if the busy state ends inside such a scope, the pop
// takes one wait cursor and the other one keeps showing until the scope ends.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace zlvo
