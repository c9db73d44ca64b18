// The chat rooms list, the group chat and the talk show.
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include "community/chat_common.h"
#include "community/chat_group.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "vidparse.h"

namespace zlvo::community {

namespace {
// A list row with one tab stop: the text after the first tab starts at the stop.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    // Builds and runs three chat panes on one pattern: the constructor lays out fixed controls,
    // and OnCommand changes them as commands arrive. The two panes with seats pass face commands
    // to a SeatTable, and paintEvent draws from that table. Showing a face takes two commands in
    // order: the first stores a seat in nChosen, the second brings the face text for it. The rooms
    // list ignores commands; it paints tabbed rows in two columns and sends the row number on a
    // double click.
    TabStopDelegate(int tabStop, QObject* parent) : QStyledItemDelegate(parent), m_nTabStop(tabStop) {}

    // Text without a tab takes the base class's path. Otherwise the style draws the row without
    // text and the two columns go on top. With a tab stop of 210 and a row 361 wide, r starts 2
    // pixels in and is 357 wide: the first column gets 206 pixels, the second starts at 212 and
    // gets 147.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Left in place, the text would be drawn by the style as well, underneath the two columns.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        const QRect first(r.left(), r.top(), std::max(0, m_nTabStop - 4), r.height());
        const QRect second(r.left() + m_nTabStop, r.top(), std::max(0, r.width() - m_nTabStop), r.height());
        painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter, opt.fontMetrics.elidedText(text.left(tab), Qt::ElideRight, first.width()));
        // Only the first tab splits the row; later ones become spaces, so A, tab, B, tab, C shows
        // A in the first column and B C in the second.
        painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(text.mid(tab + 1).replace(QLatin1Char('\t'), QLatin1Char(' ')),
                                                     Qt::ElideRight, second.width()));
        painter->restore();
    }

private:
    int m_nTabStop;
};

// Two seat numbers share one value: 0x00020001 gives 2 for the high word and 1 for the low word.
// The result is 0 to 65535, never negative, and it is not checked against the seat count here;
// SeatTable turns down a seat out of range.
int SeatOf(const CmdArg& arg, bool highWord) {
    const auto value = static_cast<std::uint32_t>(arg.value);
    return static_cast<int>(highWord ? (value >> 16) & 0xFFFF : value & 0xFFFF);
}

// Reaches only children that exist already, so the constructors call it after their last control
// is made.
void ApplyChatFonts(QWidget* pane) {
    const SharedResources& r = Shared();
    for (QPlainTextEdit* e : pane->findChildren<QPlainTextEdit*>()) e->setFont(r.hfSerif14);
    for (QListWidget* l : pane->findChildren<QListWidget*>()) l->setFont(r.hfSans14);
}
} // namespace

// --- Chat rooms list -----------------------------------------------------------------------------

ChatRoomsPane::ChatRoomsPane(QWidget* parent) : ChatPane(parent) {
    // The pane needs its final size first, because the title label takes its width from width().
    PlaceAsChatPane();
    MakeLabel(ctl::Title, QRect(0, 0, width(), 24), QString(), Qt::AlignHCenter | Qt::AlignTop, false);
    new ReadOnlyArea(ctl::Text1, QRect(22, 30, 361, 156), false, this);
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::MainList);
    m_list->setGeometry(22, 202, 361, 100);
    DarkColours(this);
    UseSystemColoursForEdits();
    // Must come before the tab stop is measured, since that reads the list's font. An average
    // character width of 7 gives 7 * 140 / 4 = 245 pixels; dividing first would truncate to 140.
    ApplyChatFonts(this);
    // 140 dialog units: a dialog unit across is a quarter of the font's average character width.
    m_nTabStop = QFontMetrics(m_list->font()).averageCharWidth() * 140 / 4;
    m_list->setItemDelegate(new TabStopDelegate(m_nTabStop, m_list));
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { SendRequest(ReqSendNumber, static_cast<std::int16_t>(m_list->row(item)), nullptr); });
}

std::intptr_t ChatRoomsPane::OnCommand(int, const CmdArg&) { return 0; }

// --- Group chat ----------------------------------------------------------------------------------

GroupChatPane::GroupChatPane(QWidget* parent) : ChatPane(parent) {
    PlaceAsChatPane();
    // Rows are 54 pixels apart: 50 for the area and 4 of gap. The last area ends at 266 and the
    // input starts at 270 as a sixth row. The ids run on from Text1, so the four values after it
    // must belong to these areas.
    for (int i = 0; i < 5; ++i) new ReadOnlyArea(ctl::Text1 + i, QRect(138, i * 54, 266, 50), true, this);
    new BoundedInput(ctl::Input, QRect(138, 270, 266, 50), 1012, this);
    // Centred across; from the top, so that both lines show above the button row.
    MakeLabel(ChatControl::SendPrompt, QRect(0, 292, 136, 54), QStringLiteral("Enter your message and click Send"), Qt::AlignHCenter | Qt::AlignTop,
              true);
    DarkColours(this);
    UseSystemColoursForEdits();
    ApplyChatFonts(this);
    const int odd = EmptySeatWidth() + 2;
    QPoint positions[5];
    // Seats share the row pitch of the message areas, so seat 3 is in the right-hand column at y
    // 162, beside the fourth area.
    for (int i = 0; i < 5; ++i) positions[i] = QPoint(i % 2 ? odd : 0, i * 54);
    m_seats.Reset(5, positions);
}

std::intptr_t GroupChatPane::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    // Only remembered here. The face text that follows carries no seat number, so it goes to
    // whichever seat was stored last.
    case cmd::ChatHeaderPanel: m_seats.nChosen = SeatOf(arg, false); break;
    case cmd::ChatHeaderText:
        if (m_seats.ShowFace(m_seats.nChosen, arg.text)) update();
        break;
    case cmd::ClearPanel:
        // The seat comes in the high word here, while ChatHeaderPanel has it in the low word.
        if (m_seats.EmptySeat(SeatOf(arg, true))) update();
        break;
    case cmd::PaneLeaving:
    case cmd::PaneClose:
        m_seats.EmptyAll();
        update();
        break;
    case cmd::GroupChatEntry:
        if (QWidget* input = FindControl(this, ctl::Input)) input->hide();
        break;
    default: break;
    }
    return 0;
}

void GroupChatPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_seats.Paint(painter);
}

// --- Talk show -----------------------------------------------------------------------------------

TalkShowPane::TalkShowPane(QWidget* parent) : ChatPane(parent) {
    PlaceAsChatPane();
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    MakeLabel(ctl::Label1, QRect(72, 0, 320, 20), QString(), left, true);
    new ReadOnlyArea(ctl::Text1, QRect(72, 20, 320, 61), true, this);
    MakeLabel(ctl::Label2, QRect(72, 84, 320, 20), QString(), left, true);
    new ReadOnlyArea(ctl::Text2, QRect(72, 104, 320, 61), true, this);
    MakeLabel(ctl::Label4, QRect(72, 168, 320, 20), QStringLiteral("A message from one of our viewers"), left, false);
    (new ReadOnlyArea(ctl::Text4, QRect(72, 188, 320, 61), true, this))->hide();
    MakeLabel(ctl::Header, QRect(72, 252, 320, 20), QStringLiteral("Enter your message here ...."), left, false);
    (new BoundedInput(ctl::Input, QRect(72, 272, 320, 61), 1012, this))->hide();
    DarkColours(this);
    UseSystemColoursForEdits();
    ApplyChatFonts(this);
    QPoint positions[3];
    // The rows are 84 pixels apart, so the seats sit at y 4, 88 and 172, each 4 pixels below the
    // top of its label.
    for (int i = 0; i < 3; ++i) positions[i] = QPoint(0, i * 84 + 4);
    m_seats.Reset(3, positions);
    m_fMaySpeak = false;
}

// Hiding leaves the typed text in place; callers that want an empty box clear it themselves.
void TalkShowPane::ShowInput(bool show) {
    if (QWidget* w = FindControl(this, ctl::Header)) w->setVisible(show);
    if (QWidget* w = FindControl(this, ctl::Input)) {
        w->setVisible(show);
        if (show) w->setFocus();
    }
}

std::intptr_t TalkShowPane::OnCommand(int id, const CmdArg& arg) {
    auto input = [this] { return qobject_cast<QPlainTextEdit*>(FindControl(this, ctl::Input)); };
    auto question = [this](bool show) {
        if (QWidget* w = FindControl(this, ctl::Label4)) w->setVisible(show);
        if (auto* area = qobject_cast<QPlainTextEdit*>(FindControl(this, ctl::Text4))) {
            // Cleared as it appears, so the previous viewer's message does not show up again with
            // the new question.
            if (show) area->clear();
            area->setVisible(show);
        }
    };
    switch (id) {
    case cmd::ChatHeaderPanel: {
        const int seat = SeatOf(arg, false);
        // Only 3 is mapped to 2. A seat of 4 stays 4, and ShowFace then refuses it because the
        // pane has three seats.
        m_seats.nChosen = seat == 3 ? 2 : seat;
        break;
    }
    case cmd::ChatHeaderText:
        if (m_seats.ShowFace(m_seats.nChosen, arg.text)) update();
        break;
    case cmd::ClearPanel:
        // Unlike the choice of a seat, this folds every number above 2 into seat 2.
        if (m_seats.EmptySeat(std::min(SeatOf(arg, true), 2))) update();
        break;
    case cmd::PaneLeaving:
    case cmd::PaneClose:
        m_seats.EmptyAll();
        update();
        break;
    case cmd::TalkShowMaySpeak:
    case cmd::TalkShowMayNotSpeak:
        m_fMaySpeak = true;
        if (auto* e = input()) e->clear();
        ShowInput(true);
        break;
    case cmd::TalkShow1: // a viewer's question: anyone may type until it ends
        question(true);
        // A member who may speak already could be in the middle of a message, so that text is
        // kept; for others the box starts empty.
        if (!m_fMaySpeak)
            if (auto* e = input()) e->clear();
        ShowInput(true);
        break;
    case cmd::TalkShow2:
        question(false);
        if (m_seats.EmptySeat(2)) update();
        // The input outlasts the question only for a member who may speak; for others it was lent
        // for that phase and goes away again.
        if (m_fMaySpeak) {
            if (auto* e = input()) e->setFocus();
        } else {
            ShowInput(false);
        }
        break;
    case cmd::TalkShow3:
        if (!m_fMaySpeak) ShowInput(false);
        break;
    default: break;
    }
    return 0;
}

void TalkShowPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_seats.Paint(painter);
}

} // namespace zlvo::community
