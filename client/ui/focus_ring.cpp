// The focus ring: keyboard navigation and the focus frame of ring controls.
#include "ui/focus_ring.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo {

namespace {
// Bounds both the ring's size and the search in Step, so 20 steps always cover a full lap. Raising
// one use without the other would leave controls unreachable.
constexpr int kMaxRing = 20;
const char* const kRingName = "zlvoFocusRing";

// The 2-pixel frame drawn around the focused control; it ignores the mouse.
class FocusFrame final : public QWidget {
public:
    explicit FocusFrame(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(QRect(r.left(), r.top(), r.width(), 2), Qt::black);
        // QRect::bottom() is the last row inside the rectangle, so at height 30 it is 29 and the
        // band fills rows 28 and 29.
        p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), Qt::black);
        p.fillRect(QRect(r.left(), r.top(), 2, r.height()), Qt::black);
        p.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), Qt::black);
    }
};

class FocusRing final : public QObject {
public:
    FocusRing(QWidget* window, std::vector<QWidget*> controls)
        : QObject(window), m_window(window) {
        setObjectName(QString::fromLatin1(kRingName));
        for (QWidget* c : controls) {
            // A control destroyed later leaves a null slot here, so the ring never holds a
            // dangling pointer and the other indexes don't shift.
            m_controls.emplace_back(c);
            c->installEventFilter(this);
        }
    }
    ~FocusRing() override {
        for (const QPointer<QWidget>& c : m_controls)
            if (c) c->removeEventFilter(this);
        // The frame is a child of the controls' parent, not of the ring, so it has to be deleted
        // here. If that parent has already destroyed it, the pointer is null and the delete does
        // nothing.
        delete m_frame;
    }
    void FocusFirst() {
        if (m_controls.empty()) return;
        QWidget* target = m_controls[0].data();
        // Step begins after the index it is given, so this tries slot 1 onwards and comes back to
        // slot 0 last.
        if (!IsUsableControl(target)) target = Step(0, +1);
        if (target) target->setFocus(Qt::TabFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = qobject_cast<QWidget*>(watched);
        const int index = IndexOf(control);
        if (index < 0) return false;
        switch (event->type()) {
        case QEvent::FocusIn: ShowFrame(control); break;
        case QEvent::FocusOut: HideFrame(); break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab moves on release; its press must not also move Qt's own focus chain.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key also sends repeated releases; skipping them limits one long press to a
            // single move or command.
            if (key->isAutoRepeat()) break;
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Shift+Tab must be tested before plain Tab, or the forward branch would take it.
                Enter(control);
            } else if ((key->key() == Qt::Key_Tab && shift) || key->key() == Qt::Key_Backtab ||
                       key->key() == Qt::Key_Left) {
                if (QWidget* prev = Step(index, -1)) prev->setFocus(Qt::BacktabFocusReason);
            } else if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Right) {
                if (QWidget* next = Step(index, +1)) next->setFocus(Qt::TabFocusReason);
            }
            break;
        }
        default: break;
        }
        return false; // every message then goes on to the control itself
    }

private:
    int IndexOf(const QWidget* control) const {
        for (std::size_t i = 0; i < m_controls.size(); ++i)
            if (m_controls[i] == control) return static_cast<int>(i);
        return -1;
    }
    // The next usable control from `index` in direction `dir`, at most 20 steps; null when none.
    QWidget* Step(int index, int dir) const {
        const int n = static_cast<int>(m_controls.size());
        int i = index;
        for (int steps = 0; steps < kMaxRing; ++steps) {
            // Adding n keeps the left side of the remainder non-negative: from index 0 going back
            // in a ring of 5, (0 - 1 + 5) % 5 = 4. The ring must not be empty, which MakeFocusRing
            // ensures. With a single usable control the lap ends on that control again.
            i = (i + dir + n) % n;
            QWidget* c = m_controls[static_cast<std::size_t>(i)].data();
            if (c && IsUsableControl(c)) return c;
        }
        return nullptr;
    }
    // Buttons and item views report their own id, views with the extra argument 2, while text
    // fields all send the same FieldEnter command. Other controls send nothing.
    void Enter(QWidget* control) {
        const int id = ControlId(control);
        if (qobject_cast<QAbstractButton*>(control))
            SendCommand(m_window, id);
        else if (qobject_cast<QAbstractItemView*>(control))
            SendCommand(m_window, id, 2);
        else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
                 qobject_cast<QPlainTextEdit*>(control))
            SendCommand(m_window, cmd::FieldEnter);
    }
    void ShowFrame(QWidget* control) {
        QWidget* parent = control->parentWidget();
        if (!parent) return;
        // The frame is positioned in its parent's coordinates, so it must be a sibling of the
        // focused control and is rebuilt when focus moves to a control with another parent.
        if (!m_frame || m_frame->parentWidget() != parent) {
            delete m_frame;
            m_frame = new FocusFrame(parent);
        }
        const int margin = qobject_cast<QAbstractItemView*>(control) ? 3 : 2;
        // The gap plus the 2-pixel band: a button at x 100, 50 wide, gets a frame at x 96, 58
        // wide; an item view of that size gets x 95, 60 wide.
        const int outer = margin + 2;
        m_frame->setGeometry(control->geometry().adjusted(-outer, -outer, outer, outer));
        m_frame->show();
        // The order matters: the frame rises above its siblings, then the control above the frame,
        // so the frame's area never covers the control.
        m_frame->raise();
        control->raise();
    }
    void HideFrame() {
        if (m_frame) m_frame->hide();
    }

    QWidget* m_window;
    std::vector<QPointer<QWidget>> m_controls;
    QPointer<QWidget> m_frame;

};

// FocusRing has no Q_OBJECT macro, so the object name is what tells it from the window's other
// children. Searching direct children only keeps a nested window's ring from being returned.
FocusRing* RingOf(QWidget* window) {
    return window ? window->findChild<FocusRing*>(QString::fromLatin1(kRingName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}
} // namespace

// isVisible() is also false while an ancestor is hidden, so in a window not yet shown no control
// counts as usable and FocusFirst sets no focus.
bool IsUsableControl(const QWidget* control) {
    return control && control->isEnabled() && control->isVisible();
}

void MakeFocusRing(QWidget* window, const std::vector<int>& controlIds) {
    if (!window) return;
    // Freeing the old ring first keeps one ring per window, as RingOf expects. It goes even if
    // none of the new ids is found.
    FreeFocusRing(window);
    std::vector<QWidget*> controls;
    for (int id : controlIds) {
        // Only controls that were found count towards the limit; ids after the twentieth are
        // dropped.
        if (static_cast<int>(controls.size()) == kMaxRing) break;
        if (QWidget* c = FindControl(window, id)) controls.push_back(c);
    }
    // The window owns the ring as its QObject parent, so the pointer need not be kept.
    if (!controls.empty()) new FocusRing(window, std::move(controls));
}

void FreeFocusRing(QWidget* window) { delete RingOf(window); }

void FocusFirst(QWidget* window, bool flag) {
    if (!flag) return;
    if (FocusRing* ring = RingOf(window)) ring->FocusFirst();
}

} // namespace zlvo
