// The text fields the panes share: the multi-line read-only area, the bounded multi-line input, and
// the rule of which user events a read-only field swallows (also used by "ROEDIT").
#pragma once

#include <QEvent>
#include <QPlainTextEdit>
#include <QRect>

namespace zlvo {

// Keys, clicks, mouse moves, context menus and drops: what a read-only field takes none of.
bool IsUserInputEvent(QEvent::Type type);

// A multi-line area that shows host text: no keys, no clicks, no focus, no clipboard, an arrow
// cursor, a vertical scroll bar always shown; `bordered` draws a plain box around it.
class ReadOnlyArea final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadOnlyArea)
public:
    ReadOnlyArea(int id, const QRect& geometry, bool bordered, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A multi-line input of at most `limit` characters. Text that would pass the limit is cut where it
// came in: the characters just typed or pasted before the cursor go (the text already there stays);
// text set as a whole keeps its first `limit` characters. Each cut shows "Edit buffer full. Hit
// send." in the system-message bar.
class BoundedInput final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoundedInput)
public:
    BoundedInput(int id, const QRect& geometry, int limit, QWidget* parent);
    int Limit() const { return m_nLimit; }

private:
    void Enforce();
    int m_nLimit;
    bool m_bEnforcing = false;
};

// The notice of a full input field.
extern const char* const kBufferFullNotice;

} // namespace zlvo
