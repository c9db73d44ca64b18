// The cover page, the four department pages and the blank page, and the page classes.
#include "pages/pages.h"

#include <QPainter>
#include <cstdio>
#include <cstring>

#include "pages/area_keyword.h"
#include "routing/window_routing.h"
#include "ui/bitmaps.h"
#include "ui/requests.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "ui/window_registry.h"
#include "vidparse.h"

namespace zlvo::pages {

namespace {
const QColor kDarkRed(153, 0, 0);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;

void Tabs() { PlaySound(QStringLiteral("tabs.wav")); }
void ButtonSound() { PlaySound(QStringLiteral("button.wav")); }
// A blank page made for the button row of a department (RowListings to RowFunAndGames) shows that
// department's tabs; the department is 1 to 4 in the row order.
bool HasTabs(int variant) { return variant >= cmd::RowListings && variant <= cmd::RowFunAndGames; }
// Valid only after HasTabs has said yes: RowListings gives 1 and RowFunAndGames gives 4, the range
// DepartmentOf takes. Both helpers rely on the four row commands being consecutive numbers.
int DepartmentOfRow(int variant) { return variant - cmd::RowListings + 1; }
} // namespace

// --- Cover page ----------------------------------------------------------------------------------

CoverPage::CoverPage(const VidMenuFrame* frame, QWidget* parent)
    : ServicePage(CoverControl::CoverTab, 9, parent) {
    using namespace CoverControl;
    const SharedResources& r = Shared();
    // The remote control comes from the window class registry, so its class has to be registered
    // before a cover page is made. If it is not, m_remote stays null and the rest of the page is
    // still built.
    m_remote = CreateWindowOfClass(QStringLiteral("vexaRemoteControl"), this);
    if (m_remote) {
        SetControlId(m_remote, 0);
        m_remote->move(60, 0);
        m_remote->show();
    } else {
        std::fprintf(stderr, "CoverPage: window class vexaRemoteControl is not registered\n");
    }
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Slots run down a column before moving right: slot 1 is below slot 0, and slot 2
            // starts the second column at x 330 + 146 = 476, y 142.
            const int slot = 2 * i + j;
            // Cards start hidden. Both labels of a card are tied to its button, and such a click
            // counts only while that button is shown, so a card without a shown button does not
            // react.
            MakeButton(FeaturedButton + slot, QRect(330 + 146 * i, 142 + 150 * j, 22, 17), false);
            ClickThrough(MakeLabel(FeaturedTitle + slot, QRect(356 + 146 * i, 142 + 150 * j, 100, 24),
                                   r.hfSans15Bold, kDarkRed, false, kLeft, false),
                         FeaturedButton + slot);
            ClickThrough(MakeLabel(FeaturedText + slot, QRect(330 + 146 * i, 180 + 150 * j, 126, 80),
                                   r.hfSerif14Bold, Qt::black, false, kCentred, false),
                         FeaturedButton + slot);
        }
    }
    setWindowTitle(QStringLiteral("Cover Page"));
    // Each number is the normal picture and the next one is the pressed picture: 348 and 349 for
    // the first tab, which are bitmaps 1453 and 1454.
    MakeTabs(CoverTab, {348, 352, 356, 360, 364});
    // This base is two pixels further right than RightColumn(), which counts from 632. The offsets
    // below belong to this base: the first tab's -2 puts it exactly at RightColumn().
    const int right = 634 - LibraryBitmapWidth(1439);
    PlaceTabs(CoverTab, {{{true, -2, 8}, {true, 2, 94}, {true, 3, 180}, {true, 2, 267}, {true, 2, 354}}},
              right);
    // Comes after the labels and buttons exist, because it finds them by id. Slots 0 to 3 use
    // table entries 5 to 8, the last four of the nine this page reserves.
    FillFromMenuFrame(frame, 3, FeaturedTitle, FeaturedText);
}

void CoverPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1477, 298, 0);
}

std::intptr_t CoverPage::OnCommand(int id, const CmdArg& arg) {
    using namespace CoverControl;
    // Indexed by featured slot, so the order matters: button 2032 is slot 2 and selects
    // ChatAndMailArea.
    static const int kPageCodes[] = {code::ListingsArea, code::DepartmentsArea, code::ChatAndMailArea,
                                     code::FunAndGamesArea};
    switch (id) {
    case CoverTab:
        Tabs();
        SendFrameCommand(cmd::FocusCover);
        return 0;
    case CoverTab + 1:
    case CoverTab + 2:
    case CoverTab + 3:
    case CoverTab + 4:
        Tabs();
        // The selection code is the bitmap number of the clicked picture, set before the command
        // goes out. The first department tab has picture 352, so its code is 352 + 1105 = 1457.
        routing::SetSelectionCode(BitmapOfButton(id));
        SendButtonCommand(id);
        return 0;
    case FeaturedButton:
    case FeaturedButton + 1:
    case FeaturedButton + 2:
    case FeaturedButton + 3:
        ButtonSound();
        // Unlike the tabs, a featured card also sets the page code here, chosen by its slot and
        // not by the command the menu frame gave it.
        routing::Routing().nPageCode = kPageCodes[id - FeaturedButton];
        routing::SetSelectionCode(BitmapOfButton(id));
        SendButtonCommand(id);
        return 0;
    // Mail and pager notices are meant for the remote control. They are passed on with their text
    // and value, and its answer is returned unchanged.
    case cmd::MailWaiting:
    case cmd::MailSeen:
    case cmd::PagesWaiting:
    case cmd::PagerNoticeOff: return SendCommandText(m_remote, id, arg.text, arg.value);
    default: return 0;
    }
}

// --- Department pages ----------------------------------------------------------------------------

DepartmentPage::DepartmentPage(int department, const VidMenuFrame* frame, QWidget* parent)
    : ServicePage(DepartmentControl::CoverTab, 27, parent), m_nDepartment(department) {
    using namespace DepartmentControl;
    const SharedResources& r = Shared();
    const DepartmentLayout& layout = DepartmentOf(department);
    // One size for all twelve row buttons, taken from bitmap 1449 and not from the picture each
    // row later receives.
    const QSize rowButton = LibraryImage(1449).size();
    for (int i = 0; i < 12; ++i) {
        const int y = 30 + 32 * i;
        MakeLabel(RowTitle + i, QRect(390, y, 210, 20), r.hfSans18, kDarkRed, false, kLeft, false);
        MakeButton(RowButton + i, QRect(QPoint(362, y), rowButton), false);
        // The row descriptions have no size, so nothing of them shows, but the labels exist under
        // their ids for FillFromMenuFrame.
        MakeLabel(RowText + i, QRect(0, 0, 0, 0), r.hfSerif12, Qt::black, true, kLeft, false);
    }
    for (int c = 0; c < 2; ++c) {
        for (int row = 0; row < 2; ++row) {
            // Column by column, as on the cover page: n = 3 is the second column's lower entry,
            // with its button at (174, 190).
            const int n = 2 * c + row;
            MakeButton(FeaturedButton + n, QRect(48 + 126 * c, 96 + 94 * row, 22, 28), false);
            ClickThrough(MakeLabel(FeaturedTitle + n, QRect(74 + 126 * c, 96 + 94 * row, 84, 16), r.hfSerif14,
                                   kDarkRed, true, kLeft, false),
                         FeaturedButton + n);
            ClickThrough(MakeLabel(FeaturedText + n, QRect(48 + 126 * c, 114 + 94 * row, 110, 58),
                                   r.hfSerif12, Qt::black, true, kCentred, false),
                         FeaturedButton + n);
        }
    }
    struct Bottom {
        int id, x, y, w, h, picture;
        const char* command;
        const char* name; // for screen readers and the tool tip: the pictures carry no caption
    };
    char guide[16];
    // The guide command carries the listing area as it is when the page is built: area 2 gives
    // "zlv_ptv2", and a missing setting gives "zlv_ptv0". A later change of the setting shows only
    // in a newly made page. snprintf cuts the text to 15 characters and the terminator.
    std::snprintf(guide, sizeof guide, "zlv_ptv%d", settings::GetInt("MyListingArea", 0));
    const Bottom bottoms[] = {{ChatButton, 43, 301, 75, 37, 422, "party", "Chat"},
                              {ForumsButton, 127, 301, 75, 38, 424, "forum", "Forums"},
                              {LiveEventsButton, 213, 301, 75, 38, 426, "tlkshow", "Live Events"},
                              {CoverPageButton, 58, 348, 46, 38, 428, "", "Cover Page"},
                              {MyGuideButton, 224, 348, 46, 38, 432, guide, "My Guide"}};
    for (const Bottom& b : bottoms) {
        // The table is addressed by offset from the first tab. MyGuideButton is offset 26, the
        // last of the 27 entries reserved in the constructor, so a button with a higher id needs a
        // larger table.
        SetEntry(b.id - CoverTab, b.picture, b.picture + 1, b.command);
        QWidget* button = MakeButton(b.id, QRect(b.x, b.y, b.w, b.h), true);
        button->setAccessibleName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.name));
    }
    MakeTabs(CoverTab, layout.tabPictures);
    QLabel* title =
        MakeLabel(ctl::Title, QRect(40, 20, 246, 58), r.hfSans16Bold, kDarkRed, false, kCentred, true);
    PlaceTabs(CoverTab, layout.tabPlaces, RightColumn());
    if (frame) {
        // szTitle may fill its whole array without a terminator. The zeroed buffer is one byte
        // longer, so the copy always ends in a zero.
        char text[sizeof frame->szTitle + 1] = {};
        std::memcpy(text, frame->szTitle, sizeof frame->szTitle);
        setWindowTitle(QString::fromLatin1(text));
        title->setText(QString::fromLatin1(text));
    }
    // One call fills both groups because their ids adjoin: slot 12 gives label 4130 + 12 =
    // FeaturedTitle, description 4155 + 12 = FeaturedText and button 4005 + 12 = FeaturedButton.
    // Moving one of these id ranges breaks slots 12 to 15.
    FillFromMenuFrame(frame, 15, RowTitle, RowText);
}

void DepartmentPage::paintEvent(QPaintEvent*) {
    const DepartmentLayout& layout = DepartmentOf(m_nDepartment);
    const int right = RightColumn();
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1447, 20, 0);
    DrawLibraryBitmap(painter, 1448, 40, 80);
    const int w = LibraryBitmapWidth(layout.nBitmap);
    // Centred in a width of 319, then moved 6 to the right: a bitmap 119 wide starts at x 106. It
    // is drawn after the two backgrounds so that it lies on top of them.
    DrawLibraryBitmap(painter, layout.nBitmap, (319 - w) / 2 + 6, 0);
    DrawLibraryBitmap(painter, layout.nRightStrip, right, 0);
    DrawLibraryBitmap(painter, layout.nRightStrip + 1, 0, 0);
}

std::intptr_t DepartmentPage::OnCommand(int id, const CmdArg&) {
    using namespace DepartmentControl;
    if (id == CoverTab) {
        Tabs();
        SendFrameCommand(cmd::FocusCover);
    } else if (id > CoverTab && id <= CoverTab + 4) {
        Tabs();
        routing::SetSelectionCode(BitmapOfButton(id));
        SendButtonCommand(id);
    } else if (id >= RowButton && id < FeaturedButton + 4) {
        // Rows and featured entries are handled as one range, ids 4005 to 4020, which holds only
        // while the featured ids directly follow the rows.
        ButtonSound();
        routing::SetSelectionCode(BitmapOfButton(id));
        SendButtonCommand(id);
    } else if (id == ChatButton || id == ForumsButton || id == LiveEventsButton || id == MyGuideButton) {
        // These bottom buttons send their command but leave the selection code as it was.
        ButtonSound();
        SendButtonCommand(id);
    } else if (id == CoverPageButton) {
        ButtonSound();
        SendFrameCommand(cmd::FocusCover);
    }
    return 0;
}

// --- Blank page ----------------------------------------------------------------------------------

BlankPage::BlankPage(int variant, QWidget* parent)
    : ServicePage(DepartmentControl::CoverTab, 5, parent), m_nVariant(variant) {
    if (HasTabs(variant)) {
        const DepartmentLayout& layout = DepartmentOf(DepartmentOfRow(variant));
        MakeTabs(DepartmentControl::CoverTab, layout.tabPictures);
        PlaceTabs(DepartmentControl::CoverTab, layout.tabPlaces, RightColumn());
    } else {
        for (int k = 0; k < 5; ++k) {
            // Without tabs the five buttons have neither picture nor size, so the mouse cannot
            // reach them, but their ids and commands still exist.
            SetEntry(k, -1, -1, kTabCommands[k]);
            MakeButton(DepartmentControl::CoverTab + k, QRect(0, 0, 0, 0), true);
        }
    }
}

void BlankPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawLibraryBitmap(painter, 1480, 20, 0);
    DrawLibraryBitmap(painter, 1482, 20, 0);
    DrawLibraryBitmap(painter, 1481, 297, 0);
    if (HasTabs(m_nVariant)) {
        // The same test and the same layout as in the constructor, so the strips appear exactly
        // when the tabs do.
        const int strip = DepartmentOf(DepartmentOfRow(m_nVariant)).nRightStrip;
        DrawLibraryBitmap(painter, strip, RightColumn(), 0);
        DrawLibraryBitmap(painter, strip + 1, 0, 0);
    }
}

std::intptr_t BlankPage::OnCommand(int id, const CmdArg&) {
    using DepartmentControl::CoverTab;
    if (id == CoverTab) {
        Tabs();
        SendFrameCommand(cmd::FocusCover);
    } else if (id > CoverTab && id <= CoverTab + 4) {
        Tabs();
        // The command is taken from kTabCommands and not from the button table, and no selection
        // code is set. Id 4001 sends "submenu00-1"; index 0, the empty command, is not reached
        // because the cover tab is handled above.
        SendRequest(ReqGotoService, KeywordServiceCommand, kTabCommands[id - CoverTab]);
    }
    return 0;
}

// --- Classes -------------------------------------------------------------------------------------

namespace {
const VidMenuFrame* FrameOf(const CmdArg& creation) {
    // The creation value carries the frame's address as an integer, with no check of its type; 0
    // means no frame. The page classes have no member that keeps the pointer.
    return reinterpret_cast<const VidMenuFrame*>(creation.value);
}
} // namespace

bool RegisterPageClasses() {
    struct Page {
        const char* name;
        WindowFactory factory;
    };
    // The meaning of the creation value depends on the class: a menu frame's address for the cover
    // and department pages, the variant number for the blank page, and nothing for the TV page.
    // Mixing them up would turn a number into a pointer.
    const Page pages[] = {
        {"vexaCoverPage",
         [](QWidget* p, const CmdArg& c) -> QWidget* { return new CoverPage(FrameOf(c), p); }},
        {"vexaListings",
         [](QWidget* p, const CmdArg& c) -> QWidget* { return new DepartmentPage(1, FrameOf(c), p); }},
        {"vexaDepartments",
         [](QWidget* p, const CmdArg& c) -> QWidget* { return new DepartmentPage(2, FrameOf(c), p); }},
        {"vexaChatNMail",
         [](QWidget* p, const CmdArg& c) -> QWidget* { return new DepartmentPage(3, FrameOf(c), p); }},
        {"vexaFunNGames",
         [](QWidget* p, const CmdArg& c) -> QWidget* { return new DepartmentPage(4, FrameOf(c), p); }},
        {"vexaBlankPage",
         [](QWidget* p, const CmdArg& c) -> QWidget* { return new BlankPage(static_cast<int>(c.value), p); }},
        {"vexaTVPage", [](QWidget* p, const CmdArg&) -> QWidget* { return new TvPage(p); }},
    };
    bool ok = true;
    for (const Page& page : pages) {
        const QString name = QString::fromLatin1(page.name);
        // Classes already registered are skipped and count as success, so a repeated call does no
        // harm. The registration stands left of "&& ok", so after one failure the remaining
        // classes are still tried while the result stays false.
        if (!IsWindowClassRegistered(name))
            ok = RegisterWindowClass({name, ClassBackground::Black, page.factory}) && ok;
    }
    return ok;
}

} // namespace zlvo::pages
