// The read-only area, the bounded input and the user-event rule of read-only fields.
#include "ui/text_fields.h"

#include <QTextCursor>
#include <algorithm>

#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"

namespace zlvo {

// Two kinds of text field are set up here. The read-only area drops user input at two points, in
// its own event handler and in a filter on its viewport, both asking IsUserInputEvent. The bounded
// input lets every edit happen first and then trims it, because Enforce runs on each textChanged
// signal. A trim ends with the buffer-full notice going to the main frame.
const char* const kBufferFullNotice = "Edit buffer full. Hit send.";

bool IsUserInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    // Wheel, paint and resize events land here and keep their normal handling, so a read-only area
    // can still be scrolled.
    default: return false;
    }
}

ReadOnlyArea::ReadOnlyArea(int id, const QRect& geometry, bool bordered, QWidget* parent) : QPlainTextEdit(parent) {
    SetControlId(this, id);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(bordered ? QFrame::Box : QFrame::NoFrame);
    viewport()->setCursor(Qt::ArrowCursor);
    // Mouse, context menu and drop events reach the viewport, a child widget, before the area
    // itself, so overriding event() alone would not catch them.
    viewport()->installEventFilter(this);
    setGeometry(geometry);
}

bool ReadOnlyArea::event(QEvent* event) {
    if (IsUserInputEvent(event->type())) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool ReadOnlyArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && IsUserInputEvent(event->type())) {
        // Accepting the event as well as returning true keeps Qt from offering it to the parent
        // widget.
        event->accept();
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

BoundedInput::BoundedInput(int id, const QRect& geometry, int limit, QWidget* parent)
    : QPlainTextEdit(parent), m_nLimit(limit) {
    SetControlId(this, id);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setGeometry(geometry);
    connect(this, &QPlainTextEdit::textChanged, this, &BoundedInput::Enforce);
}

void BoundedInput::Enforce() {
    // The removals below emit textChanged again, and without this flag they would re-enter the
    // method in mid-cut.
    if (m_bEnforcing) return;
    const QString text = toPlainText();
    if (text.size() <= m_nLimit) return;
    m_bEnforcing = true;
    // The characters just typed or pasted are the ones before the cursor: drop the excess there.
    QTextCursor cursor = textCursor();
    const int excess = static_cast<int>(text.size()) - m_nLimit;
    const int end = cursor.position();
    // With a limit of 10, 13 characters and the cursor at 8, the excess is 3 and positions 5 to 8
    // go. With the cursor at 2, start is held at 0, only 2 characters go, and the tail cut removes
    // the last one.
    const int start = std::max(0, end - excess);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (toPlainText().size() > m_nLimit) { // the cursor sat before the excess (text set whole): cut the tail
        QTextCursor tail(document());
        tail.setPosition(m_nLimit);
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
    }
    setTextCursor(cursor);
    m_bEnforcing = false;
    SendCommandText(MainFrame(), cmd::SystemMessage, kBufferFullNotice);
}

} // namespace zlvo
