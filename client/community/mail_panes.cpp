// What the mail and forum panes share (bounded fields, read-only areas, tabbed lists, faces, the
// pane base), the mail options and mail writer panes, and the registration of the six classes.
#include "community/mail_panes.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <cstring>
#include <vector>

#include "community/chat_common.h"
#include "community/forum_list.h"
#include "community/mail_message.h"
#include "community/profile_pane.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/pane_placement.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/text_util.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::community {

namespace {
// Width of a face in pixels, used to centre it in the mail options pane.
constexpr int kFaceWidth = 67;

void BufferFull() { SendCommandText(MainFrame(), cmd::SystemMessage, kBufferFullNotice); }

// Input fields keep the standard edit colours (black on white) inside the dark panes, so that the
// user sees where to type.
void EditColours(QWidget* field) {
    // palette() gives a copy, so the two changed roles take effect only through setPalette. The
    // other roles stay as they were.
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    field->setPalette(pal);
}

// Draws a list line with its tabs expanded to fixed stops, as the list boxes of the panes do.
class TabStopDelegate final : public QStyledItemDelegate {
public:
    TabStopDelegate(std::vector<int> stops_du, QObject* parent) : QStyledItemDelegate(parent), m_stops(std::move(stops_du)) {}

    // The style first draws the row without its text, which gives the background and selection.
    // The text is then drawn on top with its own tab stops, which the style's item drawing offers
    // no way to set.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Without clearing the text here, the style would draw it as well and the line would
        // appear twice.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QFontMetrics fm(opt.font);
        // A horizontal dialog unit is a quarter of the font's average character width. With an
        // average of 8 pixels a unit is 2 pixels, so a stop at 42 units lies 84 pixels from the
        // start of the text.
        const qreal unit = fm.averageCharWidth() / 4.0;
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setWrapMode(QTextOption::NoWrap);
        // Without stops of its own the list gets evenly spaced ones, 32 units apart, which is
        // eight average characters.
        if (m_stops.empty()) {
            textOption.setTabStopDistance(32 * unit);
        } else {
            QList<qreal> stops;
            for (int du : m_stops) stops.append(du * unit);
            textOption.setTabArray(stops);
        }
        // The view uses the same painter for other rows, so the font and pen set here must be
        // undone before returning.
        painter->save();
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        const bool enabled = opt.state & QStyle::State_Enabled;
        // The pen has to be picked by hand because the style no longer draws the text. It follows
        // both the enabled and the selected state, so a selected line stays readable on its
        // highlight.
        painter->setPen(opt.palette.color(enabled ? QPalette::Normal : QPalette::Disabled,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, textOption);
        painter->restore();
    }

private:
    std::vector<int> m_stops;
};
} // namespace

// --- Fields --------------------------------------------------------------------------------------

ReadOnlyArea* MailText(ReadOnlyArea* area) {
    // Sets only the font. Unlike the BoundedInput overload it leaves the colours alone, so the
    // area keeps those of the pane.
    area->setFont(Shared().hfSerif14);
    return area;
}

BoundedInput* MailText(BoundedInput* input) {
    input->setFont(Shared().hfSerif14);
    EditColours(input);
    return input;
}

MailLine::MailLine(int id, const QRect& geometry, int limit, bool bordered, QWidget* parent) : QLineEdit(parent) {
    SetControlId(this, id);
    setGeometry(geometry);
    setFont(Shared().hfSerif14);
    // Qt enforces this limit itself by refusing further characters. keyPressEvent only adds the
    // notice.
    setMaxLength(limit);
    setFrame(bordered);
    EditColours(this);
}

void MailLine::keyPressEvent(QKeyEvent* event) {
    // Only a printable character typed without Ctrl or Alt counts as an insertion, so arrows,
    // Backspace and shortcuts never raise the notice.
    const bool inserts = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // This must be measured before the base class handles the key. With a limit of 8, the eighth
    // character finds 7 and passes silently, while the ninth finds 8 and brings the notice.
    // Selected text does not count as full, because typing replaces it.
    const bool full = text().size() >= maxLength() && !hasSelectedText();
    QLineEdit::keyPressEvent(event);
    if (inserts && full) BufferFull();
}

void SetListTabStops(QListWidget* list, std::initializer_list<int> stops_du) {
    // A view does not take ownership of its delegate, so the list is also made its parent and
    // deletes it in the end.
    list->setItemDelegate(new TabStopDelegate(std::vector<int>(stops_du), list));
}

// --- Faces ---------------------------------------------------------------------------------------

void PaneFace::Set(const char* vector) {
    // Callers pass a command's text straight in, so null has to be accepted. The earlier face
    // stays until Clear() is called or another vector arrives.
    if (!vector || !*vector) return; // an empty vector changes nothing
    CopyBounded(szVector, sizeof szVector, vector);
}

// Only the first two characters are compared, so whatever follows "-1" has no effect. A cleared
// vector does not match.
bool PaneFace::IsEmptySeat() const { return std::strncmp(szVector, "-1", 2) == 0; }

// The order of the tests matters: an unset vector draws nothing, the empty-seat mark selects a
// bitmap, and only what remains goes to DrawFace as a real face vector.
void PaneFace::Paint(QPainter& painter, int x, int y) const {
    if (!IsSet()) return;
    if (IsEmptySeat()) {
        const QImage seat = ProgramImage(kEmptySeatBitmap);
        // If the bitmap cannot be loaded, the seat is left blank.
        if (!seat.isNull()) painter.drawImage(x, y, seat);
        return;
    }
    DrawFace(painter, x, y, szVector);
}

// --- The pane base -------------------------------------------------------------------------------

MailPane::MailPane(QWidget* parent) : QFrame(parent) { setAutoFillBackground(false); }

// A pane without a parent is laid out as if its page were 638 by 480.
int MailPane::ParentHeight() const { return parentWidget() ? parentWidget()->height() : 480; }
int MailPane::ParentWidth() const { return parentWidget() ? parentWidget()->width() : 638; }

void MailPane::PlaceAsChatPane() {
    // With a parent of 638 by 480 and a side panel of 100, the pane gets x 100, y 50, width 638 -
    // 100 - 104 = 434 and height 480 - 154 = 326. The size is computed once and does not follow
    // later changes of the parent.
    const int side = PanePlacementOf(parentWidget()).sidePanelWidth;
    setGeometry(side, 50, ParentWidth() - side - 104, ParentHeight() - 154);
}

// The caller chooses position and width, but the height follows the same rule as the chat panes,
// so panes placed at the same y also end level.
void MailPane::PlaceAt(int x, int y, int width) { setGeometry(x, y, width, ParentHeight() - 154); }

QLabel* MailPane::MakeLabel(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment, bool visible) {
    auto* label = new QLabel(this);
    // Text from messages and users can reach these labels. Plain text keeps Qt from reading markup
    // in it.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Callers give only the horizontal alignment. Top is added because Qt would otherwise centre
    // the text vertically in the taller labels.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(geometry);
    label->setFont(Shared().hfSans14);
    // Id 0 marks a fixed caption that is given no control id, so OnCommand code has no id by which
    // to show or change it.
    if (id) SetControlId(label, id);
    // Hiding has to be explicit, since a child that was never hidden appears together with its
    // parent.
    label->setVisible(visible);
    return label;
}

QListWidget* MailPane::MakeList(int id, const QRect& geometry, bool visible) {
    auto* list = new QListWidget(this);
    SetControlId(list, id);
    list->setGeometry(geometry);
    list->setFont(Shared().hfSans14);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVisible(visible);
    return list;
}

void MailPane::ShowControls(std::initializer_list<int> ids, bool show) {
    // An id with no matching control is skipped, so a caller may name controls that do not exist
    // in this pane.
    for (int id : ids)
        if (QWidget* w = FindControl(this, id)) w->setVisible(show);
}

void MailPane::SetPageCaption(const QString& caption) {
    QWidget* page = parentWidget();
    if (!page) return;
    page->setWindowTitle(caption);
    // The caption goes to the page and also to its document window. The comparison avoids setting
    // it twice when both are the same widget.
    if (QWidget* doc = routing::PageDocument(page); doc && doc != page) doc->setWindowTitle(caption);
}

// --- Mail options --------------------------------------------------------------------------------

MailOptionsPane::MailOptionsPane(QWidget* parent) : MailPane(parent) {
    // This pane is 130 wide from side panel - 8, so it ends at side panel + 122, exactly where
    // MailWritePane begins. A change to one of these numbers needs the same change in the other
    // pane.
    PlaceAt(PanePlacementOf(parent).sidePanelWidth - 8, 50, 130);
    SetPageCaption(QStringLiteral("Mail"));
    MakeLabel(0, QRect(0, 4, 130, 20), QStringLiteral("Mail Options:"), Qt::AlignHCenter, true);
    QListWidget* options = MakeList(ctl::MainList, QRect(0, 30, 130, 80), true);
    // The order of these entries is part of the request: a double click sends the row number, 0
    // for Send mail, 1 for Read mail and 2 for Set profile. Reordering them would change what is
    // asked for.
    options->addItems({QStringLiteral("Send mail"), QStringLiteral("Read mail"), QStringLiteral("Set profile")});
    options->setCurrentRow(0);
    // Two groups of controls share the area below the options: Label2 with the user list, and
    // Label1 with the name field. Both start hidden, and OnCommand shows one while hiding the
    // other, since together they would overlap.
    MakeLabel(ctl::Label2, QRect(0, 120, 130, 38), QStringLiteral("Double Click Below to Send"), Qt::AlignHCenter, false);
    QListWidget* users = MakeList(ctl::SecondList, QRect(0, 160, 130, 160), false);
    MakeLabel(ctl::Label1, QRect(0, 140, 130, 120),
              QStringLiteral("Enter a screen name and hit Ok or enter a letter and hit List to get user list."),
              Qt::AlignLeft, false);
    new MailLine(ctl::Input, QRect(0, 224, 91, 24), 8, true, this);
    // MailLine has no visibility argument, so the field is hidden separately.
    FindControl(this, ctl::Input)->hide();
    MakeLabel(ctl::FaceName, QRect(0, 200, 130, 20), QString(), Qt::AlignHCenter, false);
    connect(options, &QListWidget::itemDoubleClicked, this, [options](QListWidgetItem* item) {
        SendRequest(ReqMailVerb, static_cast<std::int16_t>(options->row(item)), nullptr);
    });
    connect(users, &QListWidget::itemDoubleClicked, this, [users](QListWidgetItem* item) {
        // The name is kept in a local so that its characters outlive the call that takes the
        // pointer.
        const QByteArray name = item->text().toLatin1();
        SendRequest(ReqSendItemText, static_cast<std::int16_t>(users->row(item)), name.constData());
    });
    DarkColours(this);
}

std::intptr_t MailOptionsPane::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    case cmd::UserListEnd:
        ShowControls({ctl::Label1, ctl::Input}, true);
        ShowControls({ctl::SecondList, ctl::Label2}, false);
        // Focus is set after the field has been shown, so the user can type the screen name at
        // once.
        if (QWidget* field = FindControl(this, ctl::Input)) field->setFocus();
        break;
    case cmd::UserList:
        ShowControls({ctl::SecondList, ctl::Label2}, true);
        ShowControls({ctl::Label1, ctl::Input}, false);
        break;
    case cmd::MailListSelect:
    case cmd::MailListPick:
        // MailListSelect puts away the name entry and MailListPick the user list. In each case the
        // other group is left as it is.
        ShowControls(id == cmd::MailListSelect ? std::initializer_list<int>{ctl::Label1, ctl::Input} : std::initializer_list<int>{ctl::SecondList, ctl::Label2},
                     false);
        // The same command id is passed on to the page, which has its own part in the change.
        if (auto* page = parentWidget()) SendCommand(page, id);
        break;
    case cmd::WriteText:
    case cmd::MailProfileExtra:
        // Both groups must go first, because child widgets cover what their parent paints and the
        // face is drawn in the area they occupy.
        ShowControls({ctl::Label1, ctl::Input, ctl::SecondList, ctl::Label2}, false);
        m_face.Set(arg.text);
        update();
        // Disabling the pane disables its lists too, so no further double click can send a
        // request. No command handled here enables it again.
        setEnabled(false);
        break;
    default: break;
    }
    return 0;
}

void MailOptionsPane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // At the pane's width of 130 the face starts at x (130 - 67) / 2 = 31, which centres it. Its y
    // of 220 is the lower edge of the FaceName label.
    m_face.Paint(painter, (width() - kFaceWidth) / 2, 220);
}

// --- Mail writer ---------------------------------------------------------------------------------

MailWritePane::MailWritePane(QWidget* parent) : MailPane(parent) {
    // The writer starts where the options pane ends, so both can stand side by side.
    PlaceAt(PanePlacementOf(parent).sidePanelWidth + 122, 50, 300);
    MakeLabel(0, QRect(0, 0, 300, 20), QStringLiteral("Outgoing Mail"), Qt::AlignHCenter, true);
    MakeLabel(ctl::Header, QRect(0, 50, 300, 40), QString(), Qt::AlignLeft, true);
    MakeLabel(0, QRect(0, 90, 58, 16), QStringLiteral("Subject:"), Qt::AlignLeft, true);
    auto* subject = new MailLine(ctl::Input2, QRect(60, 90, 100, 18), 48, false, this);
    // Subject and body have the same limits as the reply fields of MessagePane, 48 and 1994
    // characters.
    MailText(new BoundedInput(ctl::Input, QRect(0, 110, 300, 86), 1994, this));
    MakeLabel(ctl::Label1, QRect(0, 200, 300, 20), QStringLiteral("A Brief User Profile..."), Qt::AlignLeft, false);
    MailText(new ReadOnlyArea(ctl::Text1, QRect(0, 220, 300, 106), true, this));
    // The profile area starts hidden together with its caption, Label1.
    FindControl(this, ctl::Text1)->hide();
    DarkColours(this);
    // Focus goes to the subject rather than the body. On a pane not yet visible, Qt remembers the
    // request and applies it when the window is shown.
    subject->setFocus();
}

std::intptr_t MailWritePane::OnCommand(int, const CmdArg&) { return 0; }

// --- Registration --------------------------------------------------------------------------------

bool RegisterMailClasses() {
    // Pairs a class name with the function that builds its pane. The factories ignore the command
    // argument and pass on the parent, which then owns the pane through Qt.
    struct Entry {
        const char* name;
        WindowFactory factory;
    };
    const Entry entries[] = {
        {"vexaMailClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new MailOptionsPane(p); }},
        {"vexaMailWriteClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new MailWritePane(p); }},
        {"vexaMailProfileClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new MailProfilePane(p); }},
        {"vexaMessageClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new MessagePane(p); }},
        {"vexaTVHitlistClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new MessageListPane(p); }},
        {"vexaForumListClass", [](QWidget* p, const CmdArg&) -> QWidget* { return new ForumListPane(p); }},
    };
    bool ok = true;
    // The registration call stands before "&& ok", so a failure does not stop the remaining
    // classes from being registered. One failure is enough to make the result false.
    for (const Entry& e : entries)
        ok = RegisterWindowClass({QString::fromLatin1(e.name), ClassBackground::Black, e.factory}) && ok;
    return ok;
}

} // namespace zlvo::community
