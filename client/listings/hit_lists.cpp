// The hit lists beside a search form.
#include "listings/hit_lists.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "listings/listings_rules.h"
#include "listings/search_forms.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/focus_ring.h"
#include "ui/pane_placement.h"
#include "ui/picture_button.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::listings {

namespace {
// Plain text format matters for host texts: Qt would otherwise detect markup in them and render
// it. The label is returned so that the caller can add word wrap or hide it.
QLabel* MakeText(QWidget* parent, int id, const QRect& geometry, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    SetControlId(label, id);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setText(text);
    return label;
}

// Called last by both line painters, so that the dots lie over the finished line. A one-pixel
// outline reaches one pixel past the size it is given, hence the -1 on the right and bottom to
// stay inside the line.
void DrawFocus(QPainter* painter, const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_HasFocus)) return;
    painter->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
}
} // namespace

// --- The pane ------------------------------------------------------------------------------------

HitList::HitList(bool listingsKind, QWidget* parent) : QFrame(parent) {
    // A search form starts at 28 and is the panel width less 10 wide, so it ends at panel width +
    // 18; starting at + 54 leaves 36 pixels between form and list.
    setGeometry(PanePlacementOf(parent).sidePanelWidth + 54, 8, 270, PaneHeight(parent));
    const int w = width(), h = height();
    MakeText(this, ctl::Title, QRect(0, 0, w, 40), QString(), Qt::AlignCenter)->setWordWrap(true);
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::MainList);
    // The list ends 80 pixels above the pane's bottom, which keeps the count (70 up) and the
    // buttons (40 up) clear. In a pane 430 high it is 290 tall and ends at 350.
    m_list->setGeometry(0, 60, w, h - 140);
    // Qt then measures one line and uses its height for the rest, so the line height must not
    // depend on the text; ListingsLineDelegate::sizeHint keeps to that.
    m_list->setUniformItemSizes(true);
    if (listingsKind) {
        // This pointer also marks the kind: while it is null, IsListingsKind is false and LineText
        // reads the visible list itself.
        m_hidden = new QListWidget(this);
        SetControlId(m_hidden, ctl::HiddenList);
        m_hidden->hide();
        m_list->setItemDelegate(new ListingsLineDelegate(m_hidden, m_list));
    } else {
        m_list->setItemDelegate(new TabStopDelegate(m_list));
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Choose(m_list->row(item)); });
    // The host's count ends in a line break: align to the top so the count stays in view.
    MakeText(this, ctl::Count, QRect(w - 180, h - 70, 160, 20), QString(), Qt::AlignRight | Qt::AlignTop)->hide();
    // `up` is the normal picture and the next number the pressed one. The inner lambda copies
    // `id`, because the connection lives on after this helper has returned.
    auto button = [this, h](int id, int up, int labelId, int x, const QString& caption) {
        auto* b = new PictureButton(id, up, up + 1, caption, this);
        b->setGeometry(x, h - 40, 19, 18);
        connect(b, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
        MakeText(this, labelId, QRect(x + 20, h - 40, 60, 20), caption, Qt::AlignLeft | Qt::AlignVCenter);
    };
    // Button2 is Cancel and Button1 is More here, while in ComboSearch Button1 is Cancel and
    // Button2 is Search; the ids have no fixed meaning across panes.
    button(ctl::Button2, 1553, ctl::CancelLabel, 6, QStringLiteral("Cancel"));
    button(ctl::Button1, 1555, ctl::Button1Label, 96, QStringLiteral("More"));
    LightColours(this);
    MakeFocusRing(this, {ctl::MainList, ctl::Button2, ctl::Button1});
}

QString HitList::LineText(int row) const {
    QListWidgetItem* item = m_list->item(row);
    if (!item) return {};
    if (!m_hidden) return item->text();
    QListWidgetItem* line = m_hidden->item(item->data(Qt::UserRole).toInt());
    return line ? line->text() : QString();
}

// Reached by a double click and by the list's own command. The range test also catches the -1 that
// currentRow gives when no line is current. The number sent is the visible row, even when the text
// comes from the hidden list.
void HitList::Choose(int row) {
    if (row < 0 || row >= m_list->count()) return;
    SendRequest(ReqSelectItem, static_cast<std::int16_t>(row), LineText(row).toLatin1().constData());
}

std::intptr_t HitList::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    // Nothing in this class resets the flag, so from here on Cancel sends ReqStarIndex in place of
    // ReqAbortToIndex.
    case cmd::HitListTitleFollows: m_bStandAlone = true; break;
    case ctl::LeaveButton: SendRequest(ReqStarIndex, 0, nullptr); break;
    case ctl::Button2: SendRequest(m_bStandAlone ? ReqStarIndex : ReqAbortToIndex, 0, nullptr); break;
    case ctl::Button1: SendRequest(ReqNext, 0, nullptr); break;
    case ctl::MainList:
        if (arg.value == 2) Choose(m_list->currentRow());
        break;
    default: break;
    }
    return 0;
}

// --- Line painters -------------------------------------------------------------------------------

TabStopDelegate::TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Each part after a tab starts at its stop or just behind the previous part, whichever is further
// right, so long texts push the later ones along and never overlap them. With an average character
// width of 8 a unit is 2 pixels and the stops lie 84, 144 and 208 pixels into the line.
void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? Qt::black : Qt::white);
    painter->setFont(option.font);
    painter->setPen(selected ? Qt::white : Qt::black);
    // A dialog unit is a quarter of the average character width.
    const double unit = QFontMetrics(option.font).averageCharWidth() / 4.0;
    static const int kStops[] = {42, 72, 104};
    const QStringList parts = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
    int x = r.x() + 2;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // There are only three stops; a part after a fourth or later tab simply follows the
            // one before it.
            const int stop = i <= 3 ? r.x() + 2 + static_cast<int>(kStops[i - 1] * unit) : x;
            x = std::max(x, stop);
        }
        const QString& part = parts[i];
        painter->drawText(QRect(x, r.y(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::TextSingleLine, part);
        x += QFontMetrics(option.font).horizontalAdvance(part) + 4;
    }
    DrawFocus(painter, option);
    painter->restore();
}

ListingsLineDelegate::ListingsLineDelegate(QListWidget* hidden, QObject* parent)
    : QStyledItemDelegate(parent), m_hidden(hidden) {}

// The height is taken from the taller of the badge's fixed font and the text font, plus 4, and not
// from the line's text, so every line comes out equally high.
QSize ListingsLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const QFontMetrics fixed(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics font(Shared().hfSans14);
    return {option.rect.width(), std::max(fixed.height(), font.height()) + 4};
}

void ListingsLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QString text = index.data(Qt::DisplayRole).toString();
    // With a hidden list the item's own text is not used at all: an index without a hidden line
    // draws an empty line.
    if (m_hidden) {
        QListWidgetItem* line = m_hidden->item(index.data(Qt::UserRole).toInt());
        text = line ? line->text() : QString();
    }
    const QByteArray raw = text.toLatin1();
    // The view points into `raw`, which therefore has to stay a named variable; the parts that
    // come back are copies of their own.
    const ListingsLine line = SplitListingsLine(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? Qt::black : Qt::white);
    painter->setFont(Shared().hfSans14);
    // Blue; a lighter blue on the black of a selected line, where pure blue cannot be read.
    painter->setPen(selected ? QColor(128, 160, 255) : QColor(0, 0, 255));
    painter->drawText(QRect(r.x() + 2, r.y(), r.width() - 2, r.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                      QString::fromLatin1(line.head.c_str()));
    if (line.hasBadge) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFontMetrics fm(fixed);
        // The width comes from four sample letters and not from the label, so the badges of all
        // lines are equally wide. With letters 8 wide and 16 high the badge is 38 by 16, its
        // corner radii are 10 and 6, and it ends at 48, short of the title at 62.
        const int w = fm.horizontalAdvance(QStringLiteral("AAAA")) + 6;
        const int h = fm.height();
        const QRect badge(r.x() + 10, r.y() + (r.height() - h) / 2, w, h);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Shared().hbrRed);
        // The corner ellipse is (half width + 1) by (height / 2 + 4); Qt takes its radii.
        painter->drawRoundedRect(badge, std::min((w / 2.0 + 1) / 2, w / 2.0), std::min((h / 2.0 + 4) / 2, h / 2.0),
                                 Qt::AbsoluteSize);
        painter->setFont(fixed);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(line.badge.c_str()));
        painter->setFont(Shared().hfSans14);
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->drawText(QRect(r.x() + 62, r.y(), r.width() - 62, r.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromLatin1(line.rest.c_str()));
    }
    DrawFocus(painter, option);
    painter->restore();
}

// --- Classes -------------------------------------------------------------------------------------

bool RegisterHitListClasses() {
    bool ok = true;
    const struct {
        const char* name;
        bool listings;
    } lists[] = {{"vexaHitlistClass", false}, {"vexaListingsHitlist", true}};
    for (const auto& list : lists) {
        const QString name = QString::fromLatin1(list.name);
        // Copied into a variable of its own, because the factory keeps the value and runs later,
        // when the loop is over.
        const bool listings = list.listings;
        // A name already registered is skipped, so a repeated call does no harm. The registration
        // stands left of `&& ok`, so that it still runs for the second class when the first has
        // failed.
        if (!IsWindowClassRegistered(name))
            ok = RegisterWindowClass({name, ClassBackground::Pattern,
                                      [listings](QWidget* p, const CmdArg&) -> QWidget* { return new HitList(listings, p); }}) &&
                 ok;
    }
    return ok;
}

} // namespace zlvo::listings
