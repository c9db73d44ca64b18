// The service pages' shared parts: button table, owner-drawn buttons, tabs, entry texts, menus.
#include "pages/page_base.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "pages/area_keyword.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/dib_util.h"
#include "ui/frame_access.h"
#include "ui/text_util.h"
#include "vidparse.h"

namespace zlvo::pages {

// Button tables hold picture numbers that lie 1105 below the library's bitmap numbers: picture 346
// is bitmap 1451. The pressed form is looked up among the bitmaps and converted back.
int PressedPicture(int picture) { return PressedBitmap(picture + 1105) - 1105; }

// --- Owner-drawn button --------------------------------------------------------------------------

OwnerButton::OwnerButton(int id, const PAGEBUTTON* entry, QWidget* parent)
    : QAbstractButton(parent), m_pEntry(entry) {
    SetControlId(this, id);
    setFocusPolicy(Qt::StrongFocus);
}

// Reads the table entry through the pointer on each call, so a later SetEntry shows at the next
// repaint. Without an entry the result is -1, for which paintEvent draws nothing.
int OwnerButton::CurrentPicture() const {
    if (!m_pEntry) return -1;
    return isDown() ? m_pEntry->nPressed : m_pEntry->nPicture;
}

void OwnerButton::paintEvent(QPaintEvent*) {
    const int picture = CurrentPicture();
    if (picture == -1) return;
    QPainter painter(this);
    DrawLibraryBitmap(painter, picture + 1105, 0, 0);
}

// --- Department layouts --------------------------------------------------------------------------

const char* const kTabCommands[5] = {"", "submenu00-1", "submenu01-2", "submenu02-3", "submenu03-4"};
// What each tab opens, the tab's name for screen readers and its tool tip.
const char* const kTabAreas[5] = {"Cover Page", "Listings", "Departments", "Chat & Mail", "Fun & Games"};

// Numbers outside 1 to 4 are clamped, so 0 gives the first layout and 9 the last. In layout n the
// first n tabs stand at the left and the others are placed from the right column.
const DepartmentLayout& DepartmentOf(int department) {
    static const DepartmentLayout kLayouts[4] = {
        {1, page::Listings, code::ListingsArea, 1471, 1439, {346, 352, 356, 360, 364},
         {{{false, 2, 8}, {true, 3, 90}, {true, 3, 180}, {true, 4, 266}, {true, 4, 352}}}},
        {2, page::Departments, code::DepartmentsArea, 1474, 1441, {346, 350, 356, 360, 364},
         {{{false, 2, 8}, {false, 4, 90}, {true, 3, 180}, {true, 3, 268}, {true, 2, 354}}}},
        {3, page::ChatAndMail, code::ChatAndMailArea, 1475, 1443, {346, 350, 354, 360, 364},
         {{{false, 2, 8}, {false, 4, 90}, {false, 4, 176}, {true, 2, 270}, {true, 2, 354}}}},
        {4, page::FunAndGames, code::FunAndGamesArea, 1476, 1445, {346, 350, 354, 358, 364},
         {{{false, 2, 8}, {false, 4, 90}, {false, 4, 176}, {false, 3, 264}, {true, 3, 354}}}},
    };
    return kLayouts[std::clamp(department, 1, 4) - 1];
}

// The x position at which a bitmap as wide as 1439 ends at 632; a width of 200 would give 432.
int RightColumn() { return 632 - LibraryBitmapWidth(1439); }

// --- Page base -----------------------------------------------------------------------------------

ServicePage::ServicePage(int firstButtonId, int buttonCount, QWidget* parent)
    : QWidget(parent), m_nFirstButton(firstButtonId), m_table(static_cast<std::size_t>(buttonCount)) {}

ServicePage::~ServicePage() = default;

const PAGEBUTTON& ServicePage::Entry(int offset) const {
    static const PAGEBUTTON kNone;
    if (offset < 0 || offset >= ButtonCount()) return kNone;
    return m_table[static_cast<std::size_t>(offset)];
}

// An offset outside the table yields a shared scratch entry, cleared on each such call, so a write
// to it is dropped without touching the table. Entry does the same for reading with a constant
// default entry.
PAGEBUTTON& ServicePage::EntryRef(int offset) {
    static PAGEBUTTON scratch;
    if (offset < 0 || offset >= ButtonCount()) return scratch = PAGEBUTTON{};
    return m_table[static_cast<std::size_t>(offset)];
}

// Numbers are narrowed to 16 bits and a null command is stored as an empty one. Nothing is
// repainted here; a caller changing a visible button must update it.
void ServicePage::SetEntry(int offset, int picture, int pressed, const char* command) {
    PAGEBUTTON& e = EntryRef(offset);
    e.nPicture = static_cast<std::int16_t>(picture);
    e.nPressed = static_cast<std::int16_t>(pressed);
    CopyBounded(e.szCommand, sizeof e.szCommand, command ? command : "");
}

// The button keeps a pointer into m_table, so the table must not be resized while buttons exist.
// An identifier outside the table gets no entry: the button draws nothing but still sends its
// command when clicked.
OwnerButton* ServicePage::MakeButton(int id, const QRect& geometry, bool visible) {
    const int offset = id - m_nFirstButton;
    auto* button = new OwnerButton(id, offset >= 0 && offset < ButtonCount() ? &m_table[static_cast<std::size_t>(offset)] : nullptr, this);
    button->setGeometry(geometry);
    button->setVisible(visible);
    // A click is the page's command of the button's identifier, as a control notifies its parent.
    connect(button, &QAbstractButton::clicked, this, [this, id]() { SendCommand(this, id); });
    return button;
}

// The pressed picture of a tab is the one after its normal picture, for example 347 for 346. All
// tabs are made at the origin and stay there until PlaceTabs moves them.
void ServicePage::MakeTabs(int firstId, const std::array<int, 5>& pictures) {
    for (int k = 0; k < 5; ++k) {
        const int offset = firstId + k - m_nFirstButton;
        SetEntry(offset, pictures[static_cast<std::size_t>(k)], pictures[static_cast<std::size_t>(k)] + 1,
                 kTabCommands[k]);
        const int bitmap = pictures[static_cast<std::size_t>(k)] + 1105;
        // A tab whose bitmap is absent gets an empty size and so takes no room, but it still
        // exists under its identifier.
        const QSize size = HasLibraryBitmap(bitmap) ? LibraryImage(bitmap).size() : QSize(0, 0);
        QWidget* tab = MakeButton(firstId + k, QRect(QPoint(0, 0), size), true);
        tab->setAccessibleName(QString::fromLatin1(kTabAreas[k]));
        tab->setToolTip(QString::fromLatin1(kTabAreas[k]));
    }
}

// With department 2 the third tab, {true, 3, 180}, goes to x = rightColumn + 3. Tabs that were not
// made are skipped.
void ServicePage::PlaceTabs(int firstId, const std::array<TabPlace, 5>& places, int rightColumn) {
    for (int k = 0; k < 5; ++k) {
        const TabPlace& p = places[static_cast<std::size_t>(k)];
        if (QWidget* tab = FindControl(this, firstId + k)) tab->move((p.fromRight ? rightColumn : 0) + p.x, p.y);
    }
}

namespace {
// Passes a left click on a label to its card's button.
class ClickThroughFilter final : public QObject {
public:
    ClickThroughFilter(QWidget* page, int buttonId, QObject* parent) : QObject(parent), m_page(page), m_nButton(buttonId) {}

protected:
    // Returning false lets the label handle the event as usual; true consumes the release once the
    // button has been clicked. The button is looked up at each click, so a hidden, disabled or
    // absent one is left alone.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        auto* button = qobject_cast<QAbstractButton*>(FindControl(m_page, m_nButton));
        if (!button || !button->isVisible() || !button->isEnabled()) return false;
        button->click();
        return true;
    }

private:
    QWidget* m_page;
    int m_nButton;
};
} // namespace

void ServicePage::ClickThrough(QLabel* label, int buttonId) {
    if (!label) return;
    // The label is the filter's parent, so the filter is deleted with it.
    label->installEventFilter(new ClickThroughFilter(this, buttonId, label));
    label->setCursor(Qt::PointingHandCursor);
}

QLabel* ServicePage::MakeLabel(int id, const QRect& geometry, const QFont& font, const QColor& colour,
                               bool whiteBackground, Qt::Alignment alignment, bool visible) {
    auto* label = new QLabel(this);
    SetControlId(label, id);
    // Keeps text that looks like markup literal; QLabel would otherwise detect and render it as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment);
    // Only horizontally centred labels wrap; the others stay on one line per line of text.
    label->setWordWrap(alignment & Qt::AlignHCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    if (whiteBackground) {
        pal.setColor(QPalette::Window, Qt::white);
        // Without this the window colour set above would not be painted.
        label->setAutoFillBackground(true);
    } else {
        label->setAutoFillBackground(false);
    }
    label->setPalette(pal);
    label->setVisible(visible);
    return label;
}

// Slot n fills the label firstLabel + n, the description firstDescription + n and table offset n +
// 5, and shows their controls. Slots the frame does not name keep their state, and if two entries
// name the same slot the later one wins.
void ServicePage::FillFromMenuFrame(const VidMenuFrame* frame, int maxSlot, int firstLabel, int firstDescription) {
    if (!frame) return;
    // The count comes from the frame, so it is limited to the size of the entry array before the
    // loop indexes it.
    const int count = std::clamp<int>(frame->nEntries, 0, VID_MAX_ENTRIES);
    for (int i = 0; i < count; ++i) {
        const VidMenuEntry& e = frame->aEntry[i];
        if (e.nSlot < 0 || e.nSlot > maxSlot) continue;
        const int k = e.nSlot + 5;
        const int labelId = firstLabel + e.nSlot;
        const int descriptionId = firstDescription + e.nSlot;
        for (int id : {labelId, descriptionId, m_nFirstButton + k})
            if (QWidget* w = FindControl(this, id)) w->show();
        // A field may be filled to its last byte without a terminator. The buffers are one byte
        // longer and zeroed, so the copies always end.
        char label[sizeof e.szLabel + 1] = {};
        char description[sizeof e.szDescription + 1] = {};
        std::memcpy(label, e.szLabel, sizeof e.szLabel);
        std::memcpy(description, e.szDescription, sizeof e.szDescription);
        if (auto* l = FindControlAs<QLabel>(this, labelId)) l->setText(QString::fromLatin1(label));
        if (auto* d = FindControlAs<QLabel>(this, descriptionId)) d->setText(QString::fromLatin1(description));
        char command[sizeof e.szCommand + 1] = {};
        std::memcpy(command, e.szCommand, sizeof e.szCommand);
        SetEntry(k, e.nPicture, PressedPicture(e.nPicture), command);
        // Comes after SetEntry, because the button paints from the table entry.
        if (QWidget* b = FindControl(this, m_nFirstButton + k)) b->update();
    }
}

int ServicePage::BitmapOfButton(int id) const { return Entry(id - m_nFirstButton).nPicture + 1105; }

void ServicePage::SendButtonCommand(int id) const { SendServiceCommand(Entry(id - m_nFirstButton).szCommand); }

// The parent may become a document window only after construction, so the watch is tried again at
// each change of parent.
bool ServicePage::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) WatchDocument();
    return QWidget::event(event);
}

// While the page is the active document the service menu is installed, the main menu otherwise.
void ServicePage::WatchDocument() {
    auto* doc = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Does nothing until the parent is a document window, and installs the menu switch at most
    // once, even if the page is moved again.
    if (!doc || m_bWatching) return;
    m_bWatching = true;
    InstallMenuWhileActive(doc, this, MenuKind::Service);
}

void SendFrameCommand(int id) { SendCommand(MainFrame(), id); }

} // namespace zlvo::pages
