// Accessible names from the labels beside the controls, for every window of the application.
#include "ui/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <climits>
#include <functional>
#include <optional>

namespace zlvo {
namespace {

bool NeedsLabel(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

QString LabelText(const QLabel* label) {
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.simplified();
}

// Of the labels with a text beside `w` (in its parent), the one whose `gap` to `w` is smallest (the
// first of equals); `gap` gives nothing for a label out of place. Null when none.
const QLabel* Nearest(const QWidget* w, const QList<QLabel*>& labels, const std::function<std::optional<int>(const QRect&)>& gap) {
    const QLabel* best = nullptr;
    int bestGap = INT_MAX;
    for (const QLabel* l : labels) {
        if (l->parentWidget() != w->parentWidget() || LabelText(l).isEmpty()) continue;
        const std::optional<int> g = gap(l->geometry());
        if (g && *g < bestGap) {
            bestGap = *g;
            best = l;
        }
    }
    return best;
}

// The label that names `field`: its buddy; else the nearest label ending left of it on its line;
// else the nearest label just above it that overlaps it horizontally. Null when none.
const QLabel* LabelFor(const QWidget* field, const QList<QLabel*>& labels) {
    for (const QLabel* l : labels)
        if (l->buddy() == field && !LabelText(l).isEmpty()) return l;
    const QRect f = field->geometry();
    if (const QLabel* left = Nearest(field, labels, [f](const QRect& r) -> std::optional<int> {
            const int centre = r.center().y();
            if (centre < f.top() || centre > f.bottom() || r.right() > f.left() + 4) return std::nullopt;
            return f.left() - r.right();
        }))
        return left;
    return Nearest(field, labels, [f](const QRect& r) -> std::optional<int> {
        if (r.bottom() > f.top() + 4 || r.right() < f.left() || r.left() > f.right()) return std::nullopt;
        const int gap = f.top() - r.bottom();
        if (gap >= 3 * r.height() + 8) return std::nullopt;
        return gap;
    });
}

// The label that names a picture button without a caption: the nearest one starting right of it
// on its line, else the nearest one just below it. Null when none.
const QLabel* CaptionFor(const QWidget* button, const QList<QLabel*>& labels) {
    const QRect b = button->geometry();
    if (const QLabel* right = Nearest(button, labels, [b](const QRect& r) -> std::optional<int> {
            const int centre = r.center().y();
            if (centre < b.top() || centre > b.bottom() || r.left() < b.right() - 4) return std::nullopt;
            const int gap = r.left() - b.right();
            if (gap >= 3 * b.width() + 16) return std::nullopt;
            return gap;
        }))
        return right;
    return Nearest(button, labels, [b](const QRect& r) -> std::optional<int> {
        if (r.top() < b.bottom() - 4 || r.right() < b.left() || r.left() > b.right()) return std::nullopt;
        const int gap = r.top() - b.bottom();
        if (gap >= 2 * r.height() + 8) return std::nullopt;
        return gap;
    });
}

class NamingFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() || w->parentWidget() == nullptr || w->inherits("QMdiSubWindow"))
                NameControlsFromLabels(w);
            else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                NameControlsFromLabels(w->parentWidget()); // a caption or control shown later
        }
        return false;
    }
};

} // namespace

void NameControlsFromLabels(QWidget* root) {
    if (!root) return;
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->accessibleName().isEmpty()) continue;
        if (NeedsLabel(w)) {
            if (const QLabel* label = LabelFor(w, labels)) w->setAccessibleName(LabelText(label));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty()) continue;
            if (const QLabel* caption = CaptionFor(button, labels))
                w->setAccessibleName(LabelText(caption));
            else if (!button->toolTip().isEmpty())
                w->setAccessibleName(button->toolTip());
        }
    }
}

void InstallAccessibleNaming() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new NamingFilter(QCoreApplication::instance()));
}

} // namespace zlvo
