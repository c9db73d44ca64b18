// The frame's service window slots and routing state, the page and pane factories, the steps the
// routes are made of, and the end of a call. The routes themselves are in route_table.cpp.
#include "routing/window_routing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdio>

#include "routing/route_steps.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/pane_placement.h"
#include "ui/requests.h"
#include "ui/window_registry.h"
#include "ui/window_util.h"

namespace zlvo::routing {

namespace {
// Kept apart from RoutingState and reached only through SelectionCode and SetSelectionCode, so
// closing pages or ending a call here does not reset it.
int g_nSelectionCode = 0;
// Empty until SetGuideStore is called. Calling an empty std::function throws, so users of
// GuideStore have to test it first.
std::function<void(QWidget*)> g_guideStore;
std::function<void(const std::string&)> g_debug;

struct KindClass {
    int kind;
    const char* name;
};
// Class names by page kind, read through PageClass. A kind without a row can't be created:
// MakePage gives up on the empty name.
const KindClass kPageClasses[] = {
    {page::Cover, "vexaCoverPage"},       {page::Departments, "vexaDepartments"},
    {page::ChatAndMail, "vexaChatNMail"}, {page::Listings, "vexaListings"},
    {page::Blank, "vexaBlankPage"},       {page::Player, "vexaPlayer"},
    {page::Viewer, "vexaViewerClass"},    {page::Tv, "vexaTVPage"},
    {page::FunAndGames, "vexaFunNGames"},
};
// Several kinds may share a class, as the search panes do. They stay distinct through the control
// id that CreatePane sets to the kind, so code that needs to tell them apart must go by that id
// and not by the class name.
const KindClass kPaneClasses[] = {
    {pane::Horoscope, "vexaHoroScope"},
    {pane::ListSearch, "vexaListSearch"},
    {pane::ComboSearch, "vexaComboSearch"},
    {pane::ListingsSearch, "vexaListingsSearch"},
    {pane::CalSearch, "vexaCalSearch"},
    {pane::PrimetimeSearch, "vexaCalSearch"},
    {pane::Calendar, "vexaCalendar"},
    {pane::Download, "vexaDownload"},
    {pane::GuideSearch, "vexaPZLVOSearch"},
    {pane::BlankSearch, "vexaBlankSearch"},
    {pane::MultiCombo, "vexaMultiComboSearch"},
    {pane::Time, "vexaTime"},
    {pane::ChatRooms, "vexaGroupChatRoomsClass"},
    {pane::GroupChat, "vexaGroupChatClass"},
    {pane::ChatEdit, "vexaChatEditClass"},
    {pane::ForumList, "vexaForumListClass"},
    {pane::HitList, "vexaHitlistClass"},
    {pane::Mail, "vexaMailClass"},
    {pane::MailWrite, "vexaMailWriteClass"},
    {pane::MailProfile, "vexaMailProfileClass"},
    {pane::Search, "vexaSearchClass"},
    {pane::Search2, "vexaSearchClass"},
    {pane::Search3, "vexaSearchClass"},
    {pane::Search4, "vexaSearchClass"},
    {pane::Search5, "vexaSearchClass"},
    {pane::Search6, "vexaSearchClass"},
    {pane::Message, "vexaMessageClass"},
    {pane::SecondMessage, "vexaMessageClass"},
    {pane::Guide, "vexaGuideClass"},
    {pane::ChatGuide, "vexaGuide1ChatClass"},
    {pane::MailGuide, "vexaGuideMailClass"},
    {pane::Grid, "vexaListingsGrid"},
    {pane::ListingsHitList, "vexaListingsHitlist"},
    {pane::TalkShow, "vexaTshow"},
    {pane::MailHitList, "vexaTVHitlistClass"},
};
// The same 17 kinds as in kExclusiveHideOrder, and the two must be kept in step: a kind listed
// here makes CreatePane hide another pane, a kind listed there can be the one that is hidden.
const int kExclusive[] = {pane::Download,   pane::ChatRooms,     pane::GroupChat,       pane::ChatEdit,
                          pane::ForumList,  pane::HitList,       pane::MailWrite,       pane::MailProfile,
                          pane::Message,    pane::SecondMessage, pane::Guide,           pane::ChatGuide,
                          pane::MailGuide,  pane::Grid,          pane::ListingsHitList, pane::TalkShow,
                          pane::MailHitList};
const int kBorderless[] = {pane::MultiCombo, pane::ChatRooms, pane::Search,  pane::Search2,
                           pane::Search3,    pane::Search4,   pane::Search5, pane::Search6};

// The array length is deduced from the argument, so a list can grow without a count to keep up to
// date.
template <std::size_t N> bool In(int id, const int (&ids)[N]) {
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

WindowSlots& S() {
    return Routing().windows;
}
} // namespace

// --- Steps of the routes -------------------------------------------------------------------------

namespace steps {

// A sink gets the line without a line break; the newline is added only for stderr, which is used
// while no sink is set.
void Debug(const std::string& line) {
    if (g_debug)
        g_debug(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Latin-1 turns each byte into exactly one character, so no input can fail to convert. A null text
// becomes an empty string.
QString Text(const CmdArg& arg) {
    return QString::fromLatin1(arg.text ? arg.text : "");
}

const std::function<void(QWidget*)>& GuideStore() {
    return g_guideStore;
}

// Accepts a null pane, so the steps below can be given the slot of a pane that is not open and
// then simply do nothing.
QWidget* Control(QWidget* pane, int id) {
    return pane ? FindControl(pane, id) : nullptr;
}

// Writes the text in whatever way the control's type needs, with the window title as the last
// resort. If the pane or the control is missing, the text is dropped.
void SetField(QWidget* pane, int id, const QString& text) {
    QWidget* w = Control(pane, id);
    if (!w)
        return;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A QLabel guesses the format by default and would take a text such as "<b>" for markup;
        // plain text shows it as received.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        rich->setPlainText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Changes only the edit line of an editable combo box; no item is added or selected.
        combo->setEditText(text);
    } else {
        w->setWindowTitle(text);
    }
}

// Id 0 stands for the pane itself, so ShowControl(pane, 0, false) hides the whole pane. Focus
// follows the same convention.
void ShowControl(QWidget* pane, int id, bool show) {
    if (QWidget* w = id ? Control(pane, id) : pane)
        w->setVisible(show);
}

void Focus(QWidget* pane, int id) {
    if (!pane)
        return;
    QWidget* w = id ? Control(pane, id) : pane;
    if (w)
        w->setFocus();
}

// Returns the row of the new line, taken as the count after the insert less one: the third line
// gives 2. The result is -1 if the control is missing or is neither a list nor a combo box, as
// qobject_cast of a null pointer is null as well.
int AddLine(QWidget* pane, int id, const QString& text) {
    QWidget* w = Control(pane, id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->addItem(text);
        return list->count() - 1;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->addItem(text);
        return combo->count() - 1;
    }
    return -1;
}

void SelectFirst(QWidget* pane, int id) {
    QWidget* w = Control(pane, id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // An empty list has no row 0 to select, but it still gets the focus.
        if (list->count() > 0)
            list->setCurrentRow(0);
        list->setFocus();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
        combo->setFocus();
    }
}

void EmptyList(QWidget* pane, int id) {
    QWidget* w = Control(pane, id);
    if (auto* list = qobject_cast<QListWidget*>(w))
        list->clear();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->clear();
}

// Switches painting off while a list is being filled. Each call with false needs a later one with
// true, or the control stays without repaints; the update then shows everything that was added in
// between.
void SetRedraw(QWidget* pane, int id, bool on) {
    if (QWidget* w = Control(pane, id)) {
        w->setUpdatesEnabled(on);
        if (on)
            w->update();
    }
}

// Passes the raw text pointer and the value on unchanged, without the conversion that Text makes,
// so a null text arrives as null.
void Forward(QWidget* target, int id, const CmdArg& arg) {
    if (target)
        SendCommandText(target, id, arg.text, arg.value);
}

void SetPageTitle(const QString& text) {
    if (QWidget* page = S().hwndPage) {
        page->setWindowTitle(text);
        // The document window already follows the page's title through the connection made in
        // MakePage, but that signal comes only on a change. Setting it here as well covers a
        // document whose title has drifted from an unchanged page title.
        if (QWidget* doc = PageDocument(page); doc != page)
            doc->setWindowTitle(text);
    }
}

void TitleAndField(QWidget* pane, const QString& text) {
    // Without the pane the page title stays as it is too, so late text for a closed pane can't
    // rename the page.
    if (!pane)
        return;
    SetPageTitle(text);
    SetField(pane, ctl::Title, text);
}

// Empties the slot before anything else, so code that runs during PaneClose finds the pane gone
// and can't close it a second time. The local QPointer keeps hold of the pane meanwhile.
void ClosePane(QPointer<QWidget>& slot) {
    QPointer<QWidget> pane = slot;
    slot = nullptr;
    if (!pane)
        return;
    SendCommand(pane, cmd::PaneClose);
    // Tested again because handling PaneClose may have destroyed the pane, in which case the
    // QPointer has turned null.
    if (pane) {
        pane->hide();
        // Takes the pane out of the page at once, although the deletion itself waits for the event
        // loop. Deleting it right here could pull the object away from under a handler that is
        // still running.
        pane->setParent(nullptr);
        pane->deleteLater();
    }
}

// Maps a pane kind to the slot that holds it. Related kinds share a slot, for instance the three
// hit lists, so only one of them can be on record at a time. A kind without a slot gives null.
QPointer<QWidget>* SlotOfPane(int kind) {
    WindowSlots& s = S();
    switch (kind) {
    case pane::Horoscope:
        return &s.hwndHoroscope;
    case pane::ListSearch:
        return &s.hwndListSearch;
    case pane::ComboSearch:
        return &s.hwndComboSearch;
    case pane::ListingsSearch:
        return &s.hwndListingsSearch;
    case pane::CalSearch:
    case pane::PrimetimeSearch:
        return &s.hwndCalSearch;
    case pane::Download:
        return &s.hwndDownloadPane;
    case pane::GuideSearch:
        return &s.hwndGuideSearch;
    case pane::BlankSearch:
    case pane::Search:
    case pane::Search2:
    case pane::Search3:
    case pane::Search4:
    case pane::Search5:
    case pane::Search6:
        return &s.hwndSearch;
    case pane::MultiCombo:
        return &s.hwndMultiCombo;
    case pane::ChatRooms:
        return &s.hwndChatRooms;
    case pane::GroupChat:
        return &s.hwndGroupChat;
    case pane::ChatEdit:
        return &s.hwndChatEdit;
    case pane::ForumList:
        return &s.hwndForumList;
    case pane::HitList:
    case pane::ListingsHitList:
    case pane::MailHitList:
        return &s.hwndHitList;
    case pane::Mail:
        return &s.hwndMail;
    case pane::MailWrite:
        return &s.hwndMailWrite;
    case pane::MailProfile:
        return &s.hwndMailProfile;
    case pane::Message:
    case pane::SecondMessage:
        return &s.hwndMessage;
    case pane::Guide:
    case pane::ChatGuide:
    case pane::MailGuide:
        return &s.hwndGuide;
    case pane::Grid:
        return &s.hwndGrid;
    case pane::TalkShow:
        return &s.hwndTalkShow;
    default:
        return nullptr;
    }
}

// Creates pane `kind` on the current page into its slot.
QWidget* OpenPane(int kind) {
    // The new pane replaces the slot's content without closing what was there, so a caller that
    // wants the old pane gone has to use ClosePane first. If creation fails, the slot ends up
    // null.
    QWidget* pane = CreatePane(S().hwndPage, kind);
    if (QPointer<QWidget>* slot = SlotOfPane(kind))
        *slot = pane;
    return pane;
}

// The blank page of the current department. A blank page of the same variant already in place is
// kept; any other page (a TV page or another department's blank page left over) is closed with its
// panes first, so that no page is left behind unowned.
QWidget* BlankPage(int sidePanelWidth) {
    RoutingState& r = Routing();
    // Set before the page is looked at, so that it applies to a kept page as well; CreatePane
    // passes the width on to the placement of later panes.
    r.nSidePanelWidth = sidePanelWidth;
    const int variant = BlankPageVariant(r.nPageCode);
    // The class name alone is not enough, since the blank pages of all departments share it; the
    // variant stored as a property below tells them apart.
    if (r.windows.hwndPage && WindowClassName(r.windows.hwndPage) == QLatin1String("vexaBlankPage") &&
        r.windows.hwndPage->property("zlvoVariant").toInt() == variant) {
        ShowPage(r.windows.hwndPage);
        return r.windows.hwndPage;
    }
    if (r.windows.hwndPage)
        CloseServicePanesAndPage();
    r.windows.hwndPage = MakePage(page::Blank, CmdArg{variant, nullptr}, true);
    if (r.windows.hwndPage)
        r.windows.hwndPage->setProperty("zlvoVariant", variant);
    return r.windows.hwndPage;
}

// The TV page: made (with `firstCommand` sent to it before it is shown) only when no page exists.
QWidget* TvPage(const CmdArg& arg, int firstCommand) {
    RoutingState& r = Routing();
    // Returns whatever page is there, not necessarily a TV page, and leaves the side panel width
    // and the first command alone.
    if (r.windows.hwndPage)
        return r.windows.hwndPage;
    r.nSidePanelWidth = kCommunitySidePanel;
    // Made hidden and put into its slot first, so that firstCommand runs with the page already on
    // record and before anything is visible. A firstCommand of 0 means that there is none.
    QWidget* page = MakePage(page::Tv, CmdArg{0, arg.text}, false);
    r.windows.hwndPage = page;
    if (page && firstCommand)
        SendCommand(page, firstCommand);
    if (page)
        ShowPage(page);
    return page;
}

// Counts panes that exist, not panes that are visible: a hidden one still counts as open, while a
// destroyed one has already turned its QPointer null. The grid counts as a search here.
bool AnySearchOpen() {
    const WindowSlots& s = S();
    return s.hwndHoroscope || s.hwndListSearch || s.hwndComboSearch || s.hwndMultiCombo ||
           s.hwndGuideSearch || s.hwndSearch || s.hwndGrid || s.hwndListingsSearch || s.hwndCalSearch;
}

} // namespace steps

using namespace steps;

// --- State ---------------------------------------------------------------------------------------

RoutingState& Routing() {
    // Constructed on first use, so it is ready even for code that runs during the start-up of
    // other globals.
    static RoutingState state;
    return state;
}
int SelectionCode() {
    return g_nSelectionCode;
}
void SetSelectionCode(int code) {
    g_nSelectionCode = code;
}

// The row command of the department doubles as the variant number of its blank page. Any other
// page code gives 0, so all of those share one variant.
int BlankPageVariant(int pageCode) {
    switch (pageCode) {
    case code::ListingsArea:
        return cmd::RowListings;
    case code::DepartmentsArea:
        return cmd::RowDepartments;
    case code::ChatAndMailArea:
        return cmd::RowChatAndMail;
    case code::FunAndGamesArea:
        return cmd::RowFunAndGames;
    default:
        return 0;
    }
}

QString PageClass(int kind) {
    for (const KindClass& k : kPageClasses)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

QString PaneClass(int kind) {
    for (const KindClass& k : kPaneClasses)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

bool PaneHasBorder(int kind) {
    return !In(kind, kBorderless);
}
// The mail pane starts hidden, and whoever opens it has to show it.
bool PaneShownOnCreation(int kind) {
    return kind != pane::Mail;
}
bool IsExclusivePane(int kind) {
    for (int k : kExclusive)
        if (k == kind)
            return true;
    return false;
}
// The order is a priority: CreatePane hides the first kind it finds on the page and stops. With a
// hit list and a guide both present, the hit list is hidden and the guide is left alone.
const int kExclusiveHideOrder[17] = {
    pane::HitList,   pane::MailHitList, pane::ListingsHitList, pane::ChatRooms,     pane::Grid,
    pane::Download,  pane::GroupChat,   pane::TalkShow,        pane::ChatEdit,      pane::ForumList,
    pane::Message,   pane::MailWrite,   pane::MailProfile,     pane::SecondMessage, pane::Guide,
    pane::ChatGuide, pane::MailGuide};

// --- Factories -----------------------------------------------------------------------------------

namespace steps {
// Builds the page, wraps it in a document window and returns the page, not the wrapper. The result
// is null for an unknown kind, a missing document area or an unregistered class. Storing the page
// in a slot is left to the caller.
QWidget* MakePage(int kind, const CmdArg& creation, bool show) {
    const QString name = PageClass(kind);
    QMdiArea* area = DocumentArea();
    if (name.isEmpty() || !area)
        return nullptr;
    QWidget* page = CreateWindowOfClass(name, nullptr, kind == page::Viewer ? CmdArg{} : creation);
    if (!page) {
        Debug("CreatePage: window class " + name.toStdString() + " is not registered");
        return nullptr;
    }
    // The wrapper made here becomes the page's parent, which is what PageDocument relies on to get
    // from a page to its document.
    QMdiSubWindow* doc = area->addSubWindow(page);
    doc->setAttribute(Qt::WA_DeleteOnClose);
    // Copied once by hand, because the connection below reports only later changes.
    doc->setWindowTitle(page->windowTitle());
    QObject::connect(page, &QWidget::windowTitleChanged, doc, &QWidget::setWindowTitle);
    doc->setGeometry(0, 0, 638, 480);
    KeepPageWhole(doc, page);
    // Cover and viewer pages stay hidden even when `show` is true; their callers have to call
    // ShowPage when they are ready.
    if (show && kind != page::Cover && kind != page::Viewer)
        ShowPage(page);
    return page;
}
} // namespace steps

QWidget* CreatePage(int kind, const CmdArg& creation) {
    return MakePage(kind, creation, true);
}

// Creates the pane as a child of the page but records it in no slot; OpenPane does that. A null
// page or a kind without a class gives null before anything has been changed.
QWidget* CreatePane(QWidget* page, int kind) {
    const QString name = PaneClass(kind);
    if (!page || name.isEmpty())
        return nullptr;
    if (IsExclusivePane(kind)) {
        // Only hides the other pane, which keeps its contents and its slot. At most one is hidden
        // per call, because of the break.
        for (int other : kExclusiveHideOrder) {
            if (QWidget* present = FindControl(page, other)) {
                present->hide();
                break;
            }
        }
    }
    // Has to come before the window is created, so that the placement is already set when the pane
    // is built.
    SetPanePlacement(page, {Routing().nSidePanelWidth, Routing().nPageCode});
    // Calendar and primetime search share a class; the creation value 1 is what marks the
    // primetime one.
    QWidget* pane = CreateWindowOfClass(name, page, CmdArg{kind == pane::PrimetimeSearch ? 1 : 0, nullptr});
    if (!pane) {
        Debug("CreatePane: window class " + name.toStdString() + " is not registered");
        return nullptr;
    }
    // The kind becomes the control id, and the search for an exclusive pane above finds the pane
    // by it later on.
    SetControlId(pane, kind);
    pane->setProperty("zlvoBorder", PaneHasBorder(kind));
    // Draws a border only on a frame that has no shape of its own, so a pane that sets up its own
    // style keeps it.
    if (auto* frame = qobject_cast<QFrame*>(pane);
        frame && PaneHasBorder(kind) && frame->frameShape() == QFrame::NoFrame)
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (PaneShownOnCreation(kind)) {
        pane->show();
        pane->update();
    } else {
        pane->hide();
    }
    return pane;
}

// A page outside a document window is returned as it is, so callers can show, raise or destroy the
// result without telling the two cases apart.
QWidget* PageDocument(QWidget* page) {
    if (!page)
        return nullptr;
    if (auto* doc = qobject_cast<QMdiSubWindow*>(page->parentWidget()))
        return doc;
    return page;
}

void ShowPage(QWidget* page) {
    QWidget* doc = PageDocument(page);
    if (!doc)
        return;
    doc->show();
    doc->raise();
    // Raising alone does not make a document the active one; the area has to be told. A page
    // without a document window is only shown and raised.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(doc))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
}

void DestroyPage(QWidget* page) {
    QWidget* doc = PageDocument(page);
    if (!doc)
        return;
    // Taken out of the area first, so the area no longer lists a document whose deletion is still
    // pending. The page goes with its document as a child of it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(doc)) {
        if (QMdiArea* area = sub->mdiArea())
            area->removeSubWindow(sub);
    }
    doc->hide();
    doc->setParent(nullptr);
    doc->deleteLater();
}

// --- Closing -------------------------------------------------------------------------------------

void CloseServicePanesAndPage() {
    // The list holds each slot that SlotOfPane can return, so a new slot has to be added in both
    // places. Panes go before the page, so that each still gets its PaneClose while the page
    // exists.
    WindowSlots& s = S();
    for (QPointer<QWidget>* slot :
         {&s.hwndHitList,      &s.hwndHoroscope, &s.hwndListSearch, &s.hwndComboSearch,    &s.hwndMultiCombo,
          &s.hwndGuideSearch,  &s.hwndGrid,      &s.hwndCalSearch,  &s.hwndListingsSearch, &s.hwndSearch,
          &s.hwndDownloadPane, &s.hwndGroupChat, &s.hwndTalkShow,   &s.hwndChatRooms,      &s.hwndChatEdit,
          &s.hwndForumList,    &s.hwndMessage,   &s.hwndMail,       &s.hwndMailWrite,      &s.hwndMailProfile,
          &s.hwndGuide})
        ClosePane(*slot);
    QPointer<QWidget> page = s.hwndPage;
    // Cleared before the page is destroyed, so code that runs meanwhile does not find a dying page
    // in the slot.
    s.hwndPage = nullptr;
    if (page)
        DestroyPage(page);
}

void EndOfCall() {
    // The held request is dropped before any window closes. The cover and department pages are not
    // touched by CloseServicePanesAndPage, so they are destroyed separately here.
    ForgetHeldRequest();
    CloseServicePanesAndPage();
    WindowSlots& s = S();
    // Both slots are emptied before either page goes. The calls may be repeated without harm, as
    // empty slots are skipped.
    QPointer<QWidget> cover = s.hwndCover, dept = s.hwndDeptPage;
    s.hwndCover = nullptr;
    s.hwndDeptPage = nullptr;
    if (cover)
        DestroyPage(cover);
    if (dept)
        DestroyPage(dept);
}

void SetGuideStore(std::function<void(QWidget*)> store) {
    g_guideStore = std::move(store);
}
// An empty function brings back the output on stderr.
void SetRoutingDebug(std::function<void(const std::string&)> sink) {
    g_debug = std::move(sink);
}

} // namespace zlvo::routing
