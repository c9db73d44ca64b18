// The read-only edit field class "ROEDIT".
#include "ui/roedit.h"

#include <QEvent>

#include "ui/text_fields.h"
#include "ui/window_registry.h"

namespace zlvo {

ReadOnlyEdit::ReadOnlyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setCursor(Qt::ArrowCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Input is stopped here, before QLineEdit can hand it to its key and mouse handlers; accepting it
// keeps it from going on to the parent widget.
bool ReadOnlyEdit::event(QEvent* event) {
    if (IsUserInputEvent(event->type())) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

bool RegisterReadOnlyEditClass() {
    // A repeated call succeeds without registering the class a second time.
    if (IsWindowClassRegistered(QStringLiteral("ROEDIT"))) return true;
    return RegisterWindowClass({QStringLiteral("ROEDIT"), ClassBackground::None,
                                [](QWidget* parent, const CmdArg&) -> QWidget* { return new ReadOnlyEdit(parent); }});
}

} // namespace zlvo
