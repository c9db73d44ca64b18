// The grid control: cell area, time header and channel column, with the programme boxes.
#include "listings/grid_control.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "ui/command_ids.h"
#include "ui/resources.h"

namespace zlvo::listings {

namespace {

// Draws a timetable as boxes on a canvas that slides behind a clipping viewport. AddCell turns a
// span into a placed button and keeps the place, button and text under the same index, which is
// also the box's control id and the command sent when it is clicked. Scrolling of the cell area
// ends in FollowScroll, which moves the canvas and then the header and channel column, so the
// three stay aligned. SetFollowers should come before the first cell, because a box takes its
// channel name from the channel column when it is added.
const QColor kCellInk(0x99, 0, 0);           // dark red of a cell's leading text
const QColor kCellPaper(Qt::white);
const QColor kNowPaper(255, 247, 196);        // the boxes on now
const QColor kHoverPaper(232, 240, 255);
const QColor kNowLine(220, 0, 0);
const QColor kStaticBlue(0, 0, 160);          // the header's and channel column's text background

QString FromLatin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Paints the "now" line over a canvas; mice go through it to the boxes below.
class NowLine final : public QWidget {
public:
    // The canvas is the parent, so the line scrolls along with the boxes or labels it crosses. It
    // starts hidden and appears once SetMinute gets a value.
    NowLine(GridControl::Kind kind, int columnWidth, QWidget* canvas)
        : QWidget(canvas), m_kind(kind), m_nColumnWidth(columnWidth) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background of its own, what lies beneath stays visible around the line.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    // No minute hides the line. The geometry is taken from the canvas again at each call because
    // the canvas grows as cells and labels arrive, and raise() puts the line back above widgets
    // created after it.
    void SetMinute(std::optional<int> minute) {
        m_minute = minute;
        setVisible(minute.has_value());
        if (parentWidget()) setGeometry(parentWidget()->rect());
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_minute) return;
        QPainter p(this);
        // Multiplying before dividing keeps the part of a column: minute 45 with columns of 120
        // pixels gives 45 * 120 / 30 = 180, one and a half columns in.
        const int x = *m_minute * m_nColumnWidth / 30;
        if (m_kind == GridControl::Kind::Header) {
            p.setRenderHint(QPainter::Antialiasing);
            p.fillRect(QRect(x - 1, 0, 3, height()), kNowLine);
            QPainterPath marker;
            // The triangle is centred on the line. With x = 180 the line fills 179 up to 182, the
            // marker spans 174 to 187, and both have their middle at 180.5, where the tip points.
            marker.moveTo(x - 6, 0);
            marker.lineTo(x + 7, 0);
            marker.lineTo(x + 0.5, 7);
            marker.closeSubpath();
            p.fillPath(marker, kNowLine);
        } else {
            QColor line = kNowLine;
            // Over the boxes the line is partly transparent, so programme text under it can still
            // be read.
            line.setAlpha(170);
            p.fillRect(QRect(x - 1, 0, 2, height()), line);
        }
    }

private:
    GridControl::Kind m_kind;
    int m_nColumnWidth;
    std::optional<int> m_minute;
};

} // namespace

// Without a widget the application's style decides the thickness.
int GridScrollBarExtent(const QWidget* widget) {
    return (widget ? widget->style() : QApplication::style())->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// --- Cells ---------------------------------------------------------------------------------------

GridCell::GridCell(int cell, GridControl* area, QWidget* canvas) : QAbstractButton(canvas), m_nCell(cell), m_area(area) {
    // The cell number serves as the control id and as the index into the area's texts, places and
    // buttons, so it must not change once the box exists.
    SetControlId(this, cell);
    setFocusPolicy(Qt::StrongFocus);
    // Hover tracking repaints the box when the mouse enters or leaves; the fill chosen through
    // underMouse() in paintEvent depends on it.
    setAttribute(Qt::WA_Hover);
    setFont(Shared().hfSans14);
}

// Returning early on an unchanged state spares a repaint, since SetNowMinute calls this for the
// whole grid at each change of time.
void GridCell::SetNow(bool now) {
    if (m_bNow == now) return;
    m_bNow = now;
    update();
}

// The text is read from the area at each paint and not stored here. Its layout depends on the
// scroll position, so FollowScroll has to request a repaint for boxes at the view's left edge.
void GridCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool selected = isDown();
    // The order decides which state wins: pressed over on now, on now over hovered.
    p.fillRect(r, selected ? QColor(0x99, 0, 0) : m_bNow ? kNowPaper : underMouse() ? kHoverPaper : kCellPaper);
    p.setPen(Qt::black);
    // A one-pixel outline is drawn one pixel past the rectangle's right and bottom, so both are
    // drawn in to keep the border inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));

    // The splitting works on Latin-1 bytes. The view points into raw, which therefore has to live
    // as long as the view is used.
    const QByteArray raw = m_area->CellText(m_nCell).toLatin1();
    const std::string_view text(raw.constData(), static_cast<std::size_t>(raw.size()));
    const QFontMetrics fm(font());
    // At least 1, so that a font reporting no average width cannot pass a zero character width to
    // SplitCellText.
    const int a = std::max(1, fm.averageCharWidth());
    const int lineHeight = fm.height() + fm.leading();
    // A programme that began left of the view keeps its text in view: it starts at the view's edge.
    const int hidden = std::clamp(-(x() + parentWidget()->x()), 0, std::max(0, width() - 4 * a));
    // The text is split to the width still in view. A box at 100, 300 wide, in a view scrolled to
    // 250 has 150 pixels hidden, so its lines are made for the other 150. The clamp above leaves
    // at least four average characters of room in a box that is wide enough for them.
    const CellLines lines = SplitCellText(text, width() - hidden, a);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fixedMetrics(fixed);

    // Draws one line in up to three pieces: leading text, red badge, remaining text. The two texts
    // are elided at the right margin, and the max with 0 keeps their width from going negative
    // when no room is left.
    auto drawLine = [&](const std::string& line, int top) {
        const CellLineParts parts = SplitCellLine(line);
        const int right = width() - a;
        int x = hidden + a;
        p.setFont(font());
        p.setPen(selected ? Qt::white : kCellInk);
        const QString head = FromLatin1(parts.head);
        p.drawText(QRect(x, top, std::max(0, right - x), lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(head, Qt::ElideRight, std::max(0, right - x)));
        if (!parts.hasBadge) return;
        const QString badge = FromLatin1(parts.badge);
        // The badge sits 8 pixels in, or after the leading text when there is one.
        const int headWidth = head.trimmed().isEmpty() ? 0 : fm.horizontalAdvance(head) + 4;
        // Leading text 30 pixels wide gives 34 with its gap, so the badge starts 34 pixels after
        // the margin; a blank head gives 0 and the 8 applies.
        x = hidden + a + std::max(8, headWidth);
        const QRect box(x, top + (lineHeight - fixedMetrics.height()) / 2, fixedMetrics.horizontalAdvance(badge) + 6,
                        fixedMetrics.height());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Shared().hbrRed);
        p.drawRoundedRect(box, 4, 4);
        // Smoothing is for the badge's round corners and is switched off again so that the focus
        // rectangle drawn later stays sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(fixed);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, badge);
        x = box.right() + 5;
        p.setFont(font());
        p.setPen(selected ? Qt::white : Qt::black);
        p.drawText(QRect(x, top, std::max(0, right - x), lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(FromLatin1(parts.rest), Qt::ElideRight, std::max(0, right - x)));
    };
    const int middle = height() / 2;
    // A single line is centred on the box's middle; two lines stand above and below it.
    if (lines.second.empty()) {
        drawLine(lines.first, middle - lineHeight / 2);
    } else {
        drawLine(lines.first, middle - lineHeight);
        drawLine(lines.second, middle + fm.leading());
    }
    if (hasFocus()) {
        QPen dotted(selected ? Qt::white : Qt::black, 1, Qt::DotLine);
        p.setPen(dotted);
        // A badge leaves the red brush set, and drawRect would fill the whole box with it.
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}

// The arrow keys, Home and End go to the area, which knows the neighbours, instead of to the
// button's own focus handling. Enter acts as a click; other keys, such as Space, keep the button's
// behaviour.
void GridCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: m_area->MoveFocus(m_nCell, GridMove::Left); return;
    case Qt::Key_Right: m_area->MoveFocus(m_nCell, GridMove::Right); return;
    case Qt::Key_Up: m_area->MoveFocus(m_nCell, GridMove::Up); return;
    case Qt::Key_Down: m_area->MoveFocus(m_nCell, GridMove::Down); return;
    case Qt::Key_Home: m_area->MoveFocus(m_nCell, GridMove::RowStart); return;
    case Qt::Key_End: m_area->MoveFocus(m_nCell, GridMove::RowEnd); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: click(); return;
    default: QAbstractButton::keyPressEvent(event); return;
    }
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // Scrolls for Tab and Shift+Tab. A mouse click leaves the view where it is, and MoveFocus
    // gives another reason because it calls EnsureVisible itself.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) m_area->EnsureVisible(m_nCell);
}

// --- The control ---------------------------------------------------------------------------------

GridControl::GridControl(Kind kind, const GridGeometry& geometry, const GridShape& shape, QWidget* parent)
    : QFrame(parent), m_kind(kind), m_geometry(geometry), m_shape(shape), m_nColumns(std::max(1, shape.columns)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(kGridBorder);
    // The viewport clips and the canvas inside it carries the content, so scrolling amounts to
    // moving the canvas to a negative position.
    m_viewport = new QWidget(this);
    m_viewport->setAutoFillBackground(false);
    m_canvas = new QWidget(m_viewport);
    m_nowLine = new NowLine(kind, geometry.columnWidth, m_canvas);
    const int columnsWidth = m_nColumns * geometry.columnWidth;
    switch (kind) {
    case Kind::Cells: {
        setAccessibleName(QStringLiteral("Programme boxes"));
        m_canvas->resize(columnsWidth, geometry.rowHeight);
        m_hBar = new QScrollBar(Qt::Horizontal, this);
        m_vBar = new QScrollBar(Qt::Vertical, this);
        m_hBar->setAccessibleName(QStringLiteral("Scroll the times"));
        m_vBar->setAccessibleName(QStringLiteral("Scroll the channels"));
        // Both bars must exist before either is connected, because FollowScroll reads the two
        // values together.
        for (QScrollBar* bar : {m_hBar, m_vBar}) {
            bar->setRange(0, 0);
            bar->hide();
            connect(bar, &QScrollBar::valueChanged, this, [this] { FollowScroll(); });
        }
        m_hBar->setSingleStep(geometry.columnWidth);
        m_hBar->setPageStep(geometry.columnWidth);
        m_vBar->setSingleStep(geometry.rowHeight);
        m_vBar->setPageStep(geometry.rowHeight);
        // The hidden list holds the cells' texts in cell order; CellText reads them back for
        // painting.
        m_texts = new QListWidget(this);
        SetControlId(m_texts, 2000);
        m_texts->setAccessibleName(QStringLiteral("Programme texts"));
        m_texts->hide();
        m_place.emplace(m_nColumns, geometry.columnWidth, geometry.rowHeight);
        break;
    }
    case Kind::Header:
        setAccessibleName(QStringLiteral("Times"));
        m_canvas->resize(columnsWidth, 30);
        break;
    case Kind::Channels:
        setAccessibleName(QStringLiteral("Channels shown"));
        m_canvas->resize(40, geometry.rowHeight);
        break;
    }
    // Runs last because it reads the bars, which the cell area creates above.
    Layout();
}

std::intptr_t GridControl::OnCommand(int id, const CmdArg& arg) {
    // The result is 1 for an added cell and 0 for a refused one; other commands also give 0.
    if (id == cmd::GridEntry) return AddCell(static_cast<int>(arg.value), arg.text) ? 1 : 0;
    return 0;
}

bool GridControl::AddCell(int span, const char* text) {
    // Placement exists in the cell area alone, so the header and channel column refuse cells.
    if (m_kind != Kind::Cells || !m_place) return false;
    const std::optional<CellPlace> place = m_place->Add(span);
    if (!place) return false; // more than 201 cells are ignored
    const std::string cut = CutCellText(text ? text : "");
    m_texts->addItem(FromLatin1(cut));
    // Each added cell returns the view to the top left. This comes before the new place is stored,
    // while m_cells and m_buttons still have equal length, as FollowScroll needs.
    ScrollTo(0, 0);
    const int cell = static_cast<int>(m_cells.size());
    // From here until the button is stored nothing may scroll: FollowScroll walks m_cells and uses
    // the same index in m_buttons.
    m_cells.push_back(*place);
    if (m_canvas->height() < place->y + place->height || m_canvas->width() < place->x + place->width)
        m_canvas->resize(std::max(m_canvas->width(), place->x + place->width),
                         std::max(m_canvas->height(), place->y + place->height));
    auto* button = new GridCell(cell, this, m_canvas);
    button->setGeometry(place->x, place->y, place->width, place->height);
    button->setAccessibleName(FromLatin1(cut));
    // The whole text of a box too narrow for it; escaped, so that a host text is never read as markup.
    button->setToolTip(QStringLiteral("<qt>") + FromLatin1(cut).toHtmlEscaped() + QStringLiteral("</qt>"));
    // "CNN, 8:00 pm to 9:00 pm": where and when the box is, for those who do not see the grid.
    const std::vector<std::string> times = HeaderLabels(m_shape.firstHour, place->firstUnit + place->span + 1);
    // The name is read once, now. Without a channel column, or without a label for this row, the
    // description holds the times alone.
    QString where = RowName(place->row);
    if (!where.isEmpty()) where += QStringLiteral(", ");
    // With firstUnit 2 and span 3 six labels are asked for: index 2 is the start and the last,
    // index 5, is the end. That is why one more than the end unit is requested.
    button->setAccessibleDescription(where + FromLatin1(times[static_cast<std::size_t>(place->firstUnit)]) +
                                     QStringLiteral(" to ") + FromLatin1(times.back()));
    // The number is captured by value and becomes the id of the command sent to the parent window.
    connect(button, &QAbstractButton::clicked, this, [this, cell] {
        if (QWidget* window = parentWidget()) SendCommand(window, cell);
    });
    m_buttons.push_back(button);
    button->show();
    // Comes after the placement because the vertical range depends on the rows used so far.
    UpdateRanges();
    return true;
}

void GridControl::AddLabel(int id, const QRect& place, const QString& text) {
    auto* label = new QLabel(m_canvas);
    label->setTextFormat(Qt::PlainText);
    SetControlId(label, id);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the blue Window colour set below would not be painted.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, kStaticBlue);
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->setFont(Shared().hfSans10Bold);
    label->setText(text);
    label->setAccessibleName(text);
    // right() and bottom() name the last pixel inside the rectangle. A label at 120, 60 wide, has
    // right() 179 and needs a canvas 180 wide.
    if (place.right() >= m_canvas->width() || place.bottom() >= m_canvas->height())
        m_canvas->resize(std::max(m_canvas->width(), place.right() + 1), std::max(m_canvas->height(), place.bottom() + 1));
    label->show();
    // A new label is stacked above its older siblings and would cover the line.
    m_nowLine->raise();
}

void GridControl::SetFollowers(GridControl* header, GridControl* channels) {
    m_header = header;
    m_channels = channels;
    // Brings the new followers to the current position at once, without waiting for the next
    // scroll.
    FollowScroll();
}

// The header and channel column have no bars, so their position is read back from the canvas
// offset.
int GridControl::HorizontalPosition() const { return m_hBar ? m_hBar->value() : -m_canvas->x(); }
int GridControl::VerticalPosition() const { return m_vBar ? m_vBar->value() : -m_canvas->y(); }

// A follower takes the position as given, on its own axis only: the header never moves vertically,
// the channel column never sideways. Clamping happens in the cell area, whose ranges count.
void GridControl::ScrollTo(int horizontal, int vertical) {
    if (m_kind == Kind::Cells) {
        // With the signals blocked, changing both bars leads to the one FollowScroll below instead
        // of one for each bar. The ranges can be negative when everything fits, hence the max with
        // 0.
        const QSignalBlocker h(m_hBar), v(m_vBar);
        m_hBar->setValue(std::clamp(horizontal, 0, std::max(0, m_nHRange)));
        m_vBar->setValue(std::clamp(vertical, 0, std::max(0, m_nVRange)));
        FollowScroll();
        return;
    }
    m_canvas->move(m_kind == Kind::Channels ? 0 : -horizontal, m_kind == Kind::Header ? 0 : -vertical);
}

// Reached from a dragged bar through its signal and from ScrollTo directly.
void GridControl::FollowScroll() {
    if (m_kind != Kind::Cells) return;
    const int h = m_hBar->value(), v = m_vBar->value();
    m_canvas->move(-h, -v);
    // Boxes across the view's left edge, before or after, draw their text anew.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const CellPlace& c = m_cells[i];
        const auto across = [&c](int edge) { return c.x < edge && c.x + c.width > edge; };
        // The old edge matters as much as the new. A box at 100, 200 wide, shifts its text at
        // scroll 150; back at 0 it no longer crosses the edge, yet must be repainted to put its
        // text back.
        if (across(h) || across(m_nLastH)) m_buttons[i]->update();
    }
    // Stored after the loop, which still needs the previous position.
    m_nLastH = h;
    if (m_header) m_header->ScrollTo(h, 0);
    if (m_channels) m_channels->ScrollTo(0, v);
    emit scrolled();
}

void GridControl::UpdateRanges() {
    if (m_kind != Kind::Cells) return;
    const int sb = GridScrollBarExtent(this);
    m_nVRange = VerticalScrollRange(m_geometry.rowHeight, m_place->RowsUsed(), sb, kGridBorder, height());
    m_nHRange = HorizontalScrollRange(m_nColumns, m_geometry.columnWidth, sb, kGridBorder, width());
    // Set without redrawing: the bars appear once there is something to scroll to.
    const QSignalBlocker h(m_hBar), v(m_vBar);
    m_hBar->setRange(0, std::max(0, m_nHRange));
    m_vBar->setRange(0, std::max(0, m_nVRange));
    const bool hShown = m_nHRange > 0, vShown = m_nVRange > 0;
    // isVisibleTo tells whether a bar would show once this control does, so the test also works
    // before the control is on screen.
    if (m_hBar->isVisibleTo(this) != hShown || m_vBar->isVisibleTo(this) != vShown) {
        m_hBar->setVisible(hShown);
        m_vBar->setVisible(vShown);
        // A bar that appears or goes changes the room for the viewport; Layout reads the
        // visibility just set.
        Layout();
    }
}

void GridControl::Layout() {
    const int b = kGridBorder;
    if (m_kind != Kind::Cells) {
        m_viewport->setGeometry(b, b, std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
        return;
    }
    const int sb = GridScrollBarExtent(this);
    const bool hShown = m_hBar->isVisibleTo(this), vShown = m_vBar->isVisibleTo(this);
    // With a width of 600, a border of 1 and a bar 16 thick, the viewport gets 600 - 2 - 16 = 582
    // and the vertical bar starts at 583. The max with 0 covers a control smaller than its borders
    // and bars.
    const int w = std::max(0, width() - 2 * b - (vShown ? sb : 0));
    const int h = std::max(0, height() - 2 * b - (hShown ? sb : 0));
    m_viewport->setGeometry(b, b, w, h);
    m_vBar->setGeometry(b + w, b, sb, h);
    m_hBar->setGeometry(b, b + h, w, sb);
}

void GridControl::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Needed here as well, because UpdateRanges lays out again only if a bar's visibility changes.
    Layout();
    UpdateRanges();
}

void GridControl::wheelEvent(QWheelEvent* event) {
    if (m_kind != Kind::Cells) {
        QFrame::wheelEvent(event);
        return;
    }
    const QPoint delta = event->angleDelta();
    // A horizontal wheel or Shift with the ordinary wheel scrolls the times. Qt reports 120 for a
    // standard notch, so Shift with a delta of 240 moves two columns towards the start.
    const bool sideways = delta.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    const int notches = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 120;
    if (notches == 0) return;
    if (sideways) ScrollTo(HorizontalPosition() - notches * m_geometry.columnWidth, VerticalPosition());
    else ScrollTo(HorizontalPosition(), VerticalPosition() - notches * m_geometry.rowHeight);
    event->accept();
}

void GridControl::SetNowMinute(std::optional<int> minute) {
    m_nowMinute = minute;
    // The cast holds because the constructor always creates a NowLine; the member is a plain
    // QWidget since that class is local to this file.
    static_cast<NowLine*>(m_nowLine)->SetMinute(minute);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetNow(minute && CellCoversMinute(m_cells[i], *minute));
    if (m_header) m_header->SetNowMinute(minute);
}

void GridControl::ScrollToNow() {
    if (!m_nowMinute) return;
    // Dividing first rounds down to a whole column: minute 75 gives 75 / 30 = 2, so the view
    // starts two columns in. ScrollTo limits this near the end of the timetable, and the rows stay
    // as they are.
    ScrollTo(*m_nowMinute / 30 * m_geometry.columnWidth, VerticalPosition());
}

GridCell* GridControl::CellButton(int cell) const {
    // A number outside the grid gives null, which MoveFocus relies on when there is no box to go
    // to.
    return cell >= 0 && cell < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<std::size_t>(cell)] : nullptr;
}

QString GridControl::CellText(int cell) const {
    // The list is absent outside the cell area, and item() gives null for a row it does not have;
    // both lead to an empty text.
    QListWidgetItem* item = m_texts ? m_texts->item(cell) : nullptr;
    return item ? item->text() : QString();
}

QString GridControl::RowName(int row) const {
    if (!m_channels) return {};
    // Labels are found by id, counted from FirstChannel: row 3 is label 1003.
    auto* label = FindControlAs<QLabel>(m_channels, GridLabel::FirstChannel + row);
    return label ? label->text() : QString();
}

void GridControl::MoveFocus(int cell, GridMove move) {
    const int next = NeighbourCell(m_cells, cell, move);
    if (GridCell* button = CellButton(next)) {
        button->setFocus(Qt::OtherFocusReason);
        EnsureVisible(next);
    }
}

void GridControl::EnsureVisible(int cell) {
    if (cell < 0 || cell >= static_cast<int>(m_cells.size())) return;
    const CellPlace& c = m_cells[static_cast<std::size_t>(cell)];
    const int vw = m_viewport->width(), vh = m_viewport->height();
    int h = HorizontalPosition(), v = VerticalPosition();
    // A box wider than the view is aligned at its left so that its beginning shows. Otherwise the
    // view moves just far enough: a box at 350, 100 wide, in a 400 pixel view at 0 scrolls to 350
    // + 100 - 400 = 50.
    if (c.x < h || c.width > vw) h = c.x;
    else if (c.x + c.width > h + vw) h = c.x + c.width - vw;
    if (c.y < v) v = c.y;
    else if (c.y + c.height > v + vh) v = c.y + c.height - vh;
    ScrollTo(h, v);
}

} // namespace zlvo::listings
