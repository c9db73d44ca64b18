// The drawing of list lines with a badge (list 2129 of the panes) as an item delegate.
#pragma once

#include <QStyledItemDelegate>

namespace zlvo {

// Draws a line as head (blue, x = 2), red rounded badge with white text, and the rest (x = 62):
// see SplitBadgeLine for how a line divides.
class BadgeLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BadgeLineDelegate)
public:
    explicit BadgeLineDelegate(QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zlvo
