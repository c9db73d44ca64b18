// Numeric commands between the client's windows ("sent" is a direct call, "posted" a queued call on
// the event loop), control identifiers, the beep and the busy cursor.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QWidget>
#include <cstdint>

namespace zlvo {

// A command's parameter: a value, a text, or both (a few commands carry an index and a text).
// A text passed with a sent command belongs to the sender and is valid only during the call.
struct CmdArg {
    std::intptr_t value = 0;
    const char* text = nullptr;
};

// Every window kind that takes commands implements this one entry point.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual std::intptr_t OnCommand(int id, const CmdArg& arg) = 0;
};

// Sends a command at once (nested inside the caller). Returns the target's result, 0 when the
// target is null or takes no commands.
std::intptr_t SendCommand(QObject* target, int id, std::intptr_t value = 0);
std::intptr_t SendCommandText(QObject* target, int id, const char* text, std::intptr_t value = 0);
// Posts a command for later. A text is copied into the posted command, so the sender's buffer may
// go away; a target destroyed before the command runs gets nothing.
void PostCommand(QObject* target, int id, std::intptr_t value = 0);
void PostCommandText(QObject* target, int id, const char* text, std::intptr_t value = 0);

// What the host's bytes set going (the parser's callbacks, the commands they post, the parser's
// tick) runs inside a HostCause; what runs outside one is the user's doing. A posted command keeps
// the cause it was posted under. A call recorder replays only the user's requests: the client
// makes the others again by itself.
class HostCause final {
public:
    HostCause();
    ~HostCause();
    HostCause(const HostCause&) = delete;
    HostCause& operator=(const HostCause&) = delete;
};
bool HostCaused();

// Control identifiers: every control of a dialog or pane is found by its number.
void SetControlId(QWidget* control, int id);
int ControlId(const QWidget* control); // 0 when it has none
QWidget* FindControl(const QWidget* parent, int id);
template <typename T>
T* FindControlAs(const QWidget* parent, int id) {
    return qobject_cast<T*>(FindControl(parent, id));
}

// The standard beep. Counted, so that tests can see it.
void Beep();
int BeepCount();

// The wait cursor while a host reply is awaited (status 1007) and the arrow again (1008). Either
// call is idempotent: two busy reports followed by one ready leave the arrow.
void SetBusyCursor(bool busy);
bool IsBusyCursor();

// The hourglass around a blocking step (a program start, a hang-up), nestable.
class WaitCursor final {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zlvo
