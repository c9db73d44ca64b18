// The drawing of list lines with a badge.
#include "ui/badge_line.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include "ui/resources.h"
#include "ui/text_util.h"

namespace zlvo {

// Paints one row of a view from its display text alone. SplitBadgeLine cuts the text into head,
// badge and rest, and paint puts each piece at a fixed offset from the row's left edge, so the
// columns line up from row to row. A row without a badge gets only its head.
BadgeLineDelegate::BadgeLineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void BadgeLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The split works on a view of these bytes, so raw must stay alive while it runs.
    const QByteArray raw = index.data(Qt::DisplayRole).toString().toLatin1();
    const BadgeLine line = SplitBadgeLine(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? Qt::black : Qt::white);
    painter->setFont(Shared().hfSans14);
    painter->setPen(QColor(0, 0, 255));
    painter->drawText(QRect(r.x() + 2, r.y(), r.width() - 2, r.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                      QString::fromLatin1(line.head.c_str()));
    if (line.hasBadge) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFontMetrics fm(fixed);
        const int w = fm.horizontalAdvance(QStringLiteral("AAAA"));
        const int h = fm.height();
        // The width comes from four sample letters, not from the badge's own text, so badges are
        // equally wide in every row. With w = 32 and h = 16 the badge is 38 wide, spans x = 10 to
        // 48, clear of the rest at 62, and gets radii of 7.5 and 6.
        const QRect badge(r.x() + 10, r.y() + (r.height() - h) / 2, w + 6, h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Shared().hbrRed);
        // The corners' ellipse is half the badge wide less 4 and half its height plus 4; a Qt radius
        // is half the ellipse's size.
        painter->drawRoundedRect(badge, ((w + 6) / 2.0 - 4) / 2, (h / 2.0 + 4) / 2, Qt::AbsoluteSize);
        painter->setFont(fixed);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(line.badge.c_str()));
        painter->setFont(Shared().hfSans14);
        // The rest turns white on the black of a selected row; the head stays blue either way.
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->drawText(QRect(r.x() + 62, r.y(), r.width() - 62, r.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromLatin1(line.rest.c_str()));
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::gray, 1, Qt::DotLine));
        // Without this the red brush left from the badge would fill the whole row. The rectangle
        // is one pixel smaller because a one-pixel outline falls just outside the right and bottom
        // edges.
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

} // namespace zlvo
