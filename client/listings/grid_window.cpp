// The listings grid window: channel choice, the channel search and the timetable's controls.
#include "listings/grid_window.h"

#include <QPainter>
#include <QTimer>
#include <ctime>

#include "guide/guide_lists.h"
#include "guide/guide_store.h"
#include "listings/hit_lists.h"
#include "listings/search_forms.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::listings {

namespace {

// Shows the channel list and, once the host answers a search, the timetable with its time header
// and channel column. PaneReady or Done runs ChannelSearch, which sends the chosen names as a
// form. The answer then passes through OnCommand in order: GridHits builds the three controls,
// GridEntry goes on to the cells, GridListEnd reveals them, and GridPage or PaneClose takes them
// down. A null m_cells means there is no timetable. m_shape follows the host's latest value, while
// m_gridShape and m_gridChannels describe the timetable that was asked for.
constexpr int kTitle = ctl::Title, kHiddenList = ctl::HiddenList, kHint = GridWindowControl::Hint, kChannelList = ctl::MainList;
constexpr int kBoxesHint = GridWindowControl::BoxesHint, kDone = ctl::Button1, kCancel = ctl::Button2;

const char* const kNoChannelsMessage =
    "You have not chosen any channels yet. Please choose up to 20 and hit \"Done\"..";

QString FromLatin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

int ListingArea() { return settings::GetInt("MyListingArea", 0); }

int MinuteOfDay(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 60 + tm.tm_min;
}

} // namespace

// The order of the last steps matters: FillChannels restores the stored selection,
// UpdateHint(true) words the hint for opening, and only then is the selection signal connected, so
// the restored channels do not bring up the wording meant for a user's click.
ListingsGrid::ListingsGrid(QWidget* parent) : QFrame(parent) {
    setGeometry(28, 8, 578, 432);
    setAccessibleName(QStringLiteral("Listings grid"));
    auto* title = new QLabel(this);
    title->setTextFormat(Qt::PlainText);
    SetControlId(title, kTitle);
    title->setGeometry(0, 24, width(), 40);
    // Its text at the top of its box, clear of the hint below.
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setAccessibleName(QStringLiteral("Grid title"));

    // Holds each channel's markup for the delegate that draws the visible list, so its rows must
    // stay in the same order as those of m_list.
    m_hidden = new QListWidget(this);
    SetControlId(m_hidden, kHiddenList);
    m_hidden->setAccessibleName(QStringLiteral("Channel texts"));
    m_hidden->hide();

    m_hint = new QLabel(this);
    m_hint->setTextFormat(Qt::PlainText);
    SetControlId(m_hint, kHint);
    m_hint->setGeometry(75, 50, 340, 32);
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_list = new QListWidget(this);
    SetControlId(m_list, kChannelList);
    m_list->setGeometry(75, 86, 340, 70);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // setItemDelegate does not take ownership, so the delegate is given m_list as its parent and
    // goes away with it.
    m_list->setItemDelegate(new ListingsLineDelegate(m_hidden, m_list));
    m_list->setAccessibleName(QStringLiteral("Channels for the grid"));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_boxesHint = new QLabel(QStringLiteral("* Click boxes for program descriptions"), this);
    m_boxesHint->setTextFormat(Qt::PlainText);
    SetControlId(m_boxesHint, kBoxesHint);
    m_boxesHint->setGeometry(75, 158, 340, 20);
    m_boxesHint->hide();

    m_done = new QPushButton(QStringLiteral("Done"), this);
    SetControlId(m_done, kDone);
    m_done->setGeometry(420, 86, 73, 28);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, kCancel);
    cancel->setGeometry(420, 124, 73, 28);
    connect(m_done, &QAbstractButton::clicked, this, [this] { SendCommand(this, kDone); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { SendCommand(this, kCancel); });

    LightColours(this);
    FillChannels();
    UpdateHint(true);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateHint(false); });
    // The "now" line and the boxes on now follow the clock while the timetable is open.
    auto* minute = new QTimer(this);
    minute->setInterval(60 * 1000);
    connect(minute, &QTimer::timeout, this, [this] {
        // The cells stay hidden until the whole answer has come, so a tick during filling does
        // nothing. Once the time leaves the grid, SetNowMinute receives an empty value.
        if (m_cells && m_cells->isVisible())
            m_cells->SetNowMinute(MinutesIntoGrid(m_gridShape.firstHour, m_gridShape.columns, MinuteOfDay(Now())));
    });
    minute->start();
}

ListingsGrid::~ListingsGrid() { DestroyControlSet(); }

void ListingsGrid::FillChannels() {
    const int area = ListingArea();
    const auto& table = guide::ChannelTable(area);
    for (std::size_t i = 0; i < table.size(); ++i) {
        m_hidden->addItem(FromLatin1(table[i].markup));
        // Drawn from the hidden list; the item's own text is what a screen reader says.
        auto* item = new QListWidgetItem(FromLatin1(table[i].shortName));
        item->setData(Qt::UserRole, static_cast<int>(i));
        m_list->addItem(item);
    }
    // Numbers stored for another area's longer table are ignored.
    const guide::GuideProfile profile = guide::ReadGuideProfile(guide::CurrentGuidePaths());
    const QSignalBlocker block(m_list);
    // The 5 must match the one passed when Done saves, or the stored choice would not be found
    // again.
    for (int k : guide::StoredSelection(profile, 5))
        if (k >= 0 && k < m_list->count()) m_list->item(k)->setSelected(true);
}

int ListingsGrid::SelectedCount() const {
    int n = 0;
    for (int i = 0; i < m_list->count(); ++i) n += m_list->item(i)->isSelected() ? 1 : 0;
    return n;
}

// Names come in list order, not in the order of clicking. Row i is read as table entry i, as
// FillChannels laid them out, and the second bound covers a table that is shorter than the list
// because the area setting is read afresh.
std::vector<std::string> ListingsGrid::SelectedNames() const {
    const auto& table = guide::ChannelTable(ListingArea());
    std::vector<std::string> names;
    for (int i = 0; i < m_list->count() && i < static_cast<int>(table.size()); ++i)
        if (m_list->item(i)->isSelected()) names.push_back(table[static_cast<std::size_t>(i)].shortName);
    return names;
}

void ListingsGrid::UpdateHint(bool onCreation) {
    const ChannelHint hint = GridChannelHint(SelectedCount(), onCreation);
    m_hint->setText(FromLatin1(hint.text));
    m_done->setEnabled(hint.doneEnabled);
}

void ListingsGrid::ChannelSearch() {
    const std::vector<std::string> names = SelectedNames();
    if (names.empty()) {
        ShowMessage(this, QString::fromLatin1(kNoChannelsMessage), Shared().appName, MsgIcon::Error);
        return;
    }
    std::size_t taken = 0;
    const std::string text = ChannelSearchText(names, &taken);
    // Only the names that fitted into the field are kept, so the channel column has no label for a
    // channel that was not asked for.
    m_gridChannels.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(taken));
    // The shape is copied at this moment; a GridValue that arrives later changes m_shape alone and
    // takes effect with the next search.
    m_gridShape = m_shape;
    const std::vector<std::string> fields = GridSearchFields(text, Now());
    for (std::size_t i = 0; i < fields.size(); ++i)
        SendRequest(ReqSetFormField, static_cast<std::int16_t>(i), fields[i].c_str());
    SendRequest(ReqSubmitForm, 0, nullptr);
}

void ListingsGrid::CreateControlSet() {
    // An existing set is kept and only focused, so a new timetable needs GridPage or PaneClose to
    // remove the old one first.
    if (m_cells) {
        m_cells->setFocus();
        return;
    }
    if (m_gridChannels.empty()) {
        // A timetable the host sent without our search: the channels chosen now.
        m_gridChannels = SelectedNames();
        m_gridShape = m_shape;
    }
    const GridGeometry& g = m_geometry;
    const int sb = GridScrollBarExtent(this);
    const GridSize size = CellAreaSize(g, sb, sb, kGridBorder);
    m_cells = new GridControl(GridControl::Kind::Cells, g, m_gridShape, this);
    m_cells->setGeometry(g.x, g.y, size.width, size.height);
    // The cells wait for ShowTimetable, while the header and the channel column appear at once.
    m_cells->hide();

    m_header = new GridControl(GridControl::Kind::Header, g, m_gridShape, this);
    // Narrower than the cell area by the vertical bar, so the labels end where the cells do. Label
    // i starts at i times the column width, the same x as a cell whose first unit is i.
    m_header->setGeometry(g.x, g.y - 30, size.width - sb, 30);
    const std::vector<std::string> labels = HeaderLabels(m_gridShape.firstHour, m_gridShape.columns);
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        m_header->AddLabel(GridLabel::FirstTime + i, QRect(i * g.columnWidth, 0, g.columnWidth, 30),
                           FromLatin1(labels[static_cast<std::size_t>(i)]));
    m_header->show();

    m_channels = new GridControl(GridControl::Kind::Channels, g, m_gridShape, this);
    m_channels->setGeometry(g.x - 40, g.y, 40, size.height - sb);
    for (int i = 0; i < static_cast<int>(m_gridChannels.size()); ++i)
        m_channels->AddLabel(GridLabel::FirstChannel + i, QRect(0, i * g.rowHeight, 40, g.rowHeight),
                             FromLatin1(m_gridChannels[static_cast<std::size_t>(i)]));
    m_channels->show();
    m_cells->SetFollowers(m_header, m_channels);
}

void ListingsGrid::DestroyControlSet() {
    for (QPointer<GridControl>* slot : {&m_cells, &m_header, &m_channels}) {
        // The pointer is cleared before the control is hidden, so code that runs because of the
        // hiding already finds no timetable.
        if (GridControl* control = *slot) {
            *slot = nullptr;
            control->hide();
            // Deletion waits for the event loop, so a call that began in one of these controls can
            // finish before the control is gone.
            control->deleteLater();
        }
    }
}

void ListingsGrid::ShowTimetable() {
    m_boxesHint->show();
    if (!m_cells) return;
    m_cells->show();
    m_cells->SetNowMinute(MinutesIntoGrid(m_gridShape.firstHour, m_gridShape.columns, MinuteOfDay(Now())));
    // The box on now in the first row takes the focus; the timetable opens at the current half hour.
    int first = 0;
    // Box 0 takes the focus when the present time lies outside the grid, or when no box in the
    // first row covers it and CellAtMinute returns -1. With no boxes at all, the null test below
    // skips the focus.
    if (m_cells->NowMinute()) first = std::max(0, CellAtMinute(m_cells->Cells(), 0, *m_cells->NowMinute()));
    if (GridCell* cell = m_cells->CellButton(first)) cell->setFocus(Qt::OtherFocusReason);
    m_cells->ScrollToNow();
}

std::intptr_t ListingsGrid::OnCommand(int id, const CmdArg& arg) {
    // Numbers 0 to 200 are boxes, the same limit GridPlacement sets. They are tested before the
    // switch, so a command or control id in that range would not reach its case.
    if (id >= 0 && id < kGridMaxCells) {
        // A box was chosen: the host sends its programme's description.
        SendRequest(ReqSelectItem, static_cast<std::int16_t>(id), "None");
        return 0;
    }
    switch (id) {
    case cmd::PaneReady: ChannelSearch(); break;
    case cmd::GridValue: m_shape = ApplyGridValue(m_shape, static_cast<std::uint32_t>(arg.value)); break;
    case cmd::GridHits: CreateControlSet(); break;
    case cmd::GridEntry:
        if (m_cells) m_cells->OnCommand(cmd::GridEntry, arg);
        break;
    case cmd::GridListEnd: ShowTimetable(); break;
    case cmd::GridPage:
        m_boxesHint->hide();
        DestroyControlSet();
        break;
    case cmd::PaneClose: DestroyControlSet(); break;
    case kDone:
        // Testing the button here too means that a Done command sent by other means cannot save
        // more than 20 channels.
        if (!m_done->isEnabled()) break;
        guide::SaveGuideList(this, m_list, 5);
        guide::SaveGuideSelection(this, m_list, 5);
        ChannelSearch();
        break;
    case kCancel: SendRequest(ReqStarIndex, 0, nullptr); break;
    default: break;
    }
    return 0;
}

void ListingsGrid::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1547, 4, 4);
}

bool RegisterGridClasses() {
    bool ok = true;
    const struct {
        const char* name;
        ClassBackground background;
        WindowFactory factory;
    } classes[] = {
        {"vexaListingsGrid", ClassBackground::Pattern,
         [](QWidget* p, const CmdArg&) -> QWidget* { return new ListingsGrid(p); }},
        {"ZELVO:GRIDCONROL", ClassBackground::None,
         [](QWidget* p, const CmdArg& c) -> QWidget* {
             GridShape shape;
             // A positive value sets the column count; zero or less keeps the default of 4. The
             // first hour stays at its default of 19.
             shape.columns = c.value > 0 ? static_cast<int>(c.value) : shape.columns;
             return new GridControl(GridControl::Kind::Cells, GridGeometry{}, shape, p);
         }},
    };
    for (const auto& c : classes) {
        const QString name = QString::fromLatin1(c.name);
        // The registration stands before `&& ok`, so one failed class does not stop the next from
        // being tried, and a name already registered counts as success.
        if (!IsWindowClassRegistered(name)) ok = RegisterWindowClass({name, c.background, c.factory}) && ok;
    }
    return ok;
}

} // namespace zlvo::listings
