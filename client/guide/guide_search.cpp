// The personal guide search page of the blank page.
#include "guide/guide_search.h"

#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "guide/guide_dialogs.h"
#include "guide/guide_lists.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/dib_util.h"
#include "ui/focus_ring.h"
#include "ui/message_box.h"
#include "ui/pane_placement.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::guide {

namespace {

// The height of a pane of the blank page: as the search forms take it (the page less 50, but the
// 430 pixels the layout is drawn for while that leaves 8 pixels below).
int PaneHeight(const QWidget* page) {
    const int pageHeight = page ? page->height() : 480;
    // A page of 600 gives 550. At 480 the 430 of the layout wins, and at 440 the pane takes 424,
    // which with its top at 8 leaves 8 pixels below. Without a page, 480 is assumed.
    return std::max(pageHeight - 50, std::min(430, pageHeight - 16));
}

const char* const kNoShowsMessage =
    "You have not selected any shows yet. Please select up to 20 and then hit \"Done\".";

} // namespace

GuideSearchPage::GuideSearchPage(QWidget* parent) : QFrame(parent) {
    setGeometry(28, 8, PanePlacementOf(parentWidget()).sidePanelWidth - 10, PaneHeight(parentWidget()));
    setAccessibleName(QStringLiteral("Personal guide search"));
    // Loaded before any button is pressed, because PaneReady submits the stored selection straight
    // from these fields.
    m_fields = BuildShowSearch();
    const int w = width();
    auto text = [this](int id, const QRect& geometry, const QString& value) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        SetControlId(label, id);
        label->setGeometry(geometry);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Wraps the title and instruction boxes, 40 and 80 high, but keeps the 20 pixel count line
        // on one line.
        label->setWordWrap(geometry.height() > 24);
        label->setText(value);
        return label;
    };
    text(ctl::Title, QRect(0, 36, w, 40), QString());
    text(ctl::Instruction, QRect(2, 90, w - 4, 80),
         QStringLiteral("Select up to 20 shows (click again to deselect). Click \"Done\" to display today's selections."));
    // Has to exist before the first Refill, which writes the count into it.
    m_count = text(ctl::CountText, QRect(2, 172, w - 4, 20), QString());
    m_list = new QListWidget(this);
    SetControlId(m_list, ctl::MainList);
    m_list->setGeometry(0, 196, w, 150);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setSortingEnabled(true);
    m_list->setAccessibleName(QStringLiteral("Favorite shows"));
    static const char* const kButtons[] = {"Done", "Modify", "Clear"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kButtons[i]), this);
        // The ids run on from Done, so the captions above must stay in the order of the
        // GuideSearchButton values. The id is captured by value, as it ends with each turn of the
        // loop.
        const int id = GuideSearchButton::Done + i;
        SetControlId(button, id);
        button->setGeometry(6 + 80 * i, height() - 60, 73, 30);
        button->setAutoDefault(false);
        connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(this, id); });
    }
    Refill(true);
    // Connected after the list is filled; from here on each click by the user updates the count.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateCount(); });
    LightColours(this);
    MakeFocusRing(this, {ctl::MainList, GuideSearchButton::Done, GuideSearchButton::Modify, GuideSearchButton::Clear});
}

// Covers a page that is destroyed without a PaneClose. The list box can still be read here, since
// Qt deletes child widgets later, in the base class destructor.
GuideSearchPage::~GuideSearchPage() { SaveSelection(); }

void GuideSearchPage::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int header = PressedBitmap(routing::SelectionCode());
    // The header depends on the current selection code and is left out when there is no such
    // picture; otherwise it is centred by its own width.
    if (header > 0 && HasLibraryBitmap(header))
        DrawLibraryBitmap(painter, header, (width() - LibraryBitmapWidth(header)) / 2, 0);
    DrawLibraryBitmap(painter, 1330, 10, 80);
    DrawLibraryBitmap(painter, 1546, 4, 4);
}

void GuideSearchPage::Refill(bool withSelection) {
    // Signals are held back so that clearing and selecting do not recount for each item; the count
    // is updated once at the end.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    FillGuideList(m_list, kListShow, withSelection);
    UpdateCount();
}

void GuideSearchPage::UpdateCount() {
    m_count->setText(QString::fromStdString(CountingText(static_cast<int>(m_list->selectedItems().size()))));
}

void GuideSearchPage::SaveSelection() {
    if (m_bSaved) return;
    // Set before writing, so that PaneClose followed by the destructor saves once and a failed
    // save shows its warning once. Done and Modify do not set it, so closing still stores what is
    // selected then.
    m_bSaved = true;
    SaveGuideSelection(this, m_list, kListShow);
}

// Show names as form field 0, fields 3 and 2 as 1 and 2, today's day of month as 3, field 5 as 4.
void GuideSearchPage::Submit() {
    // Without show names nothing is sent, and the page stays open for the user to choose.
    if (m_fields[4].empty()) {
        ShowMessage(this, QString::fromLatin1(kNoShowsMessage), Shared().appName, MsgIcon::Error);
        return;
    }
    std::tm tm{};
    const std::time_t now = GuideNow();
    localtime_r(&now, &tm);
    char day[8];
    // The day is sent with two digits, so the 5th is "05".
    std::snprintf(day, sizeof day, "%02d", tm.tm_mday);
    const std::string fields[5] = {m_fields[4], m_fields[3], m_fields[2], day, m_fields[5]};
    // All five fields must be set before the submit request that follows.
    for (int i = 0; i < 5; ++i) SendRequest(ReqSetFormField, static_cast<std::int16_t>(i), fields[i].c_str());
    SendRequest(ReqSubmitForm, 0, nullptr);
}

std::intptr_t GuideSearchPage::OnCommand(int id, const CmdArg&) {
    switch (id) {
    case cmd::PaneReady: Submit(); break;
    case GuideSearchButton::Done:
        // The order matters: saving the list clears the stored selection line, so the selection is
        // written second. The list is saved too because the selection is stored as row numbers of
        // this sorted list. If either fails, the helper has shown the message and nothing is
        // submitted.
        if (!SaveGuideList(this, m_list, kListShow) || !SaveGuideSelection(this, m_list, kListShow)) break;
        // The fields date from the page's creation, so they are rebuilt from what was just saved.
        m_fields = BuildShowSearch();
        Submit();
        break;
    case GuideSearchButton::Modify: {
        // What the user chose here is kept first: the customizing dialog starts from it.
        SaveGuideSelection(this, m_list, kListShow);
        CustomizeDialog dialog(kListShow, this);
        // Only a saved change reloads the list; after Cancel the items and selection on screen
        // stay as they were.
        if (RunModal(&dialog) == 1) Refill(true);
        break;
    }
    // Clears the selection on screen only; the stored one changes with the next Done, Modify or
    // close.
    case GuideSearchButton::Clear: Refill(false); break;
    case cmd::PaneClose: SaveSelection(); break;
    default: break;
    }
    return 0;
}

bool RegisterGuideSearchClass() {
    // A repeated call counts as success, so callers need not track whether the class is
    // registered.
    if (IsWindowClassRegistered(QStringLiteral("vexaPZLVOSearch"))) return true;
    return RegisterWindowClass({QStringLiteral("vexaPZLVOSearch"), ClassBackground::Pattern,
                                [](QWidget* parent, const CmdArg&) -> QWidget* { return new GuideSearchPage(parent); }});
}

} // namespace zlvo::guide
