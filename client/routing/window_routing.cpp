// The frame's service window slots, the page and pane factories, and the routing of host commands.
#include "routing/window_routing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdio>
#include <map>

#include "session/dialogs.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "ui/text_util.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/global_memory.h"

namespace zlvo::routing {

namespace {
int g_nSelectionCode = 0;
std::function<void(QWidget*)> g_guideStore;
std::function<void(const std::string&)> g_debug;

void Debug(const std::string& line) {
    if (g_debug)
        g_debug(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

struct KindClass {
    int kind;
    const char* name;
};
const KindClass kPageClasses[] = {
    {2247, "vexaCoverPage"}, {2248, "vexaDepartments"}, {2249, "vexaChatNMail"}, {2250, "vexaListings"},
    {2252, "vexaBlankPage"}, {2281, "vexaPlayer"},      {2303, "vexaViewerClass"}, {2305, "vexaTVPage"},
    {2306, "vexaFunNGames"},
};
const KindClass kPaneClasses[] = {
    {2255, "vexaHoroScope"},           {2256, "vexaListSearch"},      {2257, "vexaComboSearch"},
    {2258, "vexaListingsSearch"},      {2259, "vexaCalSearch"},       {2359, "vexaCalSearch"},
    {2260, "vexaCalendar"},            {2271, "vexaDownload"},        {2287, "vexaPZLVOSearch"},
    {2337, "vexaBlankSearch"},         {2346, "vexaMultiComboSearch"}, {2357, "vexaTime"},
    {3000, "vexaGroupChatRoomsClass"}, {3004, "vexaGroupChatClass"},  {3033, "vexaChatEditClass"},
    {3036, "vexaForumListClass"},      {3043, "vexaHitlistClass"},    {3048, "vexaMailClass"},
    {3052, "vexaMailWriteClass"},      {3053, "vexaMailProfileClass"}, {3057, "vexaSearchClass"},
    {3066, "vexaSearchClass"},         {3067, "vexaSearchClass"},     {3068, "vexaSearchClass"},
    {3069, "vexaSearchClass"},         {3070, "vexaSearchClass"},     {3083, "vexaMessageClass"},
    {3084, "vexaMessageClass"},        {3088, "vexaGuideClass"},      {3094, "vexaGuide1ChatClass"},
    {3095, "vexaGuideMailClass"},      {3112, "vexaListingsGrid"},    {3119, "vexaListingsHitlist"},
    {3128, "vexaTshow"},               {3154, "vexaTVHitlistClass"},
};
const int kExclusive[] = {2271, 3000, 3004, 3033, 3036, 3043, 3052, 3053, 3083,
                          3084, 3088, 3094, 3095, 3112, 3119, 3128, 3154};

bool In(int id, std::initializer_list<int> ids) {
    for (int i : ids)
        if (i == id) return true;
    return false;
}

WindowSlots& S() { return Routing().windows; }
QString Text(const CmdArg& arg) { return QString::fromLatin1(arg.text ? arg.text : ""); }

// --- Controls of panes ---------------------------------------------------------------------------

QWidget* Control(QWidget* pane, int id) { return pane ? FindControl(pane, id) : nullptr; }

void SetField(QWidget* pane, int id, const QString& text) {
    QWidget* w = Control(pane, id);
    if (!w) return;
    if (auto* label = qobject_cast<QLabel*>(w)) {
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
        combo->setEditText(text);
    } else {
        w->setWindowTitle(text);
    }
}

void ShowControl(QWidget* pane, int id, bool show) {
    if (QWidget* w = Control(pane, id)) w->setVisible(show);
}

void Focus(QWidget* pane, int id) {
    if (!pane) return;
    QWidget* w = id ? Control(pane, id) : pane;
    if (w) w->setFocus();
}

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
        if (list->count() > 0) list->setCurrentRow(0);
        list->setFocus();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->count() > 0) combo->setCurrentIndex(0);
        combo->setFocus();
    }
}

void EmptyList(QWidget* pane, int id) {
    QWidget* w = Control(pane, id);
    if (auto* list = qobject_cast<QListWidget*>(w)) list->clear();
    if (auto* combo = qobject_cast<QComboBox*>(w)) combo->clear();
}

void SetRedraw(QWidget* pane, int id, bool on) {
    if (QWidget* w = Control(pane, id)) {
        w->setUpdatesEnabled(on);
        if (on) w->update();
    }
}

void Forward(QWidget* target, int id, const CmdArg& arg) {
    if (target) SendCommandText(target, id, arg.text, arg.value);
}

void SetPageTitle(const QString& text) {
    if (QWidget* page = S().hwndPage) {
        page->setWindowTitle(text);
        if (QWidget* doc = PageDocument(page); doc != page) doc->setWindowTitle(text);
    }
}

// Title of the page and field 1705 of a pane.
void TitleAndField(QWidget* pane, const QString& text) {
    if (!pane) return;
    SetPageTitle(text);
    SetField(pane, 1705, text);
}

// Closes a pane's window: the pane gets its close command (2125) and then goes, and its slot empties.
void ClosePane(QPointer<QWidget>& slot) {
    QPointer<QWidget> pane = slot;
    slot = nullptr;
    if (!pane) return;
    SendCommand(pane, 2125);
    if (pane) {
        pane->hide();
        pane->setParent(nullptr);
        pane->deleteLater();
    }
}

QPointer<QWidget>* SlotOfPane(int kind) {
    WindowSlots& s = S();
    switch (kind) {
    case 2255: return &s.hwndHoroscope;
    case 2256: return &s.hwndListSearch;
    case 2257: return &s.hwndComboSearch;
    case 2258: return &s.hwndListingsSearch;
    case 2259:
    case 2359: return &s.hwndCalSearch;
    case 2271: return &s.hwndDownloadPane;
    case 2287: return &s.hwndGuideSearch;
    case 2337:
    case 3057:
    case 3066:
    case 3067:
    case 3068:
    case 3069:
    case 3070: return &s.hwndSearch;
    case 2346: return &s.hwndMultiCombo;
    case 3000: return &s.hwndChatRooms;
    case 3004: return &s.hwndGroupChat;
    case 3033: return &s.hwndChatEdit;
    case 3036: return &s.hwndForumList;
    case 3043:
    case 3119:
    case 3154: return &s.hwndHitList;
    case 3048: return &s.hwndMail;
    case 3052: return &s.hwndMailWrite;
    case 3053: return &s.hwndMailProfile;
    case 3083:
    case 3084: return &s.hwndMessage;
    case 3088:
    case 3094:
    case 3095: return &s.hwndGuide;
    case 3112: return &s.hwndGrid;
    case 3128: return &s.hwndTalkShow;
    default: return nullptr;
    }
}

// Creates pane `kind` on the current page into its slot.
QWidget* OpenPane(int kind) {
    QWidget* pane = CreatePane(S().hwndPage, kind);
    if (QPointer<QWidget>* slot = SlotOfPane(kind)) *slot = pane;
    return pane;
}

// --- Common steps --------------------------------------------------------------------------------

QWidget* MakePage(int kind, const CmdArg& creation, bool show);

// The blank page of the current department. A blank page of the same variant already in place is
// kept; any other page (a TV page or another department's blank page left over) is closed with its
// panes first, so that no page is left behind unowned.
QWidget* BlankPage(int sidePanelWidth) {
    RoutingState& r = Routing();
    r.nSidePanelWidth = sidePanelWidth;
    const int variant = BlankPageVariant(r.nPageCode);
    if (r.windows.hwndPage && WindowClassName(r.windows.hwndPage) == QLatin1String("vexaBlankPage") &&
        r.windows.hwndPage->property("zlvoVariant").toInt() == variant) {
        ShowPage(r.windows.hwndPage);
        return r.windows.hwndPage;
    }
    if (r.windows.hwndPage) CloseServicePanesAndPage();
    r.windows.hwndPage = MakePage(2252, CmdArg{variant, nullptr}, true);
    if (r.windows.hwndPage) r.windows.hwndPage->setProperty("zlvoVariant", variant);
    return r.windows.hwndPage;
}

// The TV page: made (with `firstCommand` sent to it before it is shown) only when no page exists.
QWidget* TvPage(const CmdArg& arg, int firstCommand) {
    RoutingState& r = Routing();
    if (r.windows.hwndPage) return r.windows.hwndPage;
    r.nSidePanelWidth = 120;
    QWidget* page = MakePage(2305, CmdArg{0, arg.text}, false);
    r.windows.hwndPage = page;
    if (page && firstCommand) SendCommand(page, firstCommand);
    if (page) ShowPage(page);
    return page;
}

bool AnySearchOpen() {
    const WindowSlots& s = S();
    return s.hwndHoroscope || s.hwndListSearch || s.hwndComboSearch || s.hwndMultiCombo || s.hwndGuideSearch ||
           s.hwndSearch || s.hwndGrid || s.hwndListingsSearch || s.hwndCalSearch;
}

// 3043, 3119 and 2345: the hit lists.
void HitList(int id, const CmdArg& arg) {
    RoutingState& r = Routing();
    if (r.windows.hwndPage) {
        r.fHitListTitle = r.fSearchWithHits;
    } else if (id == 2345) {
        TvPage(arg, 0);
    } else {
        BlankPage(280);
        r.fHitListTitle = true;
    }
    if (r.windows.hwndHitList) {
        Focus(r.windows.hwndHitList, 2129);
    } else {
        if (id == 2345) {
            ClosePane(r.windows.hwndMail);
            SendCommand(r.windows.hwndPage, 3155);
            OpenPane(3154);
        } else {
            if (!AnySearchOpen()) {
                r.fSearchWithHits = true;
                OpenPane(2337);
            }
            OpenPane(id);
        }
        if (r.fHitListTitle) SendCommand(r.windows.hwndHitList, 3121);
    }
    SetRedraw(r.windows.hwndHitList, 2129, false);
}

void FocusCover() {
    QWidget* cover = S().hwndCover;
    if (!cover) return;
    ShowPage(cover);
    cover->setFocus();
}

void CloseSignOnPanel() {
    if (QWidget* frame = MainFrame())
        for (SignOnDialog* panel : frame->findChildren<SignOnDialog*>())
            if (panel->isVisible()) panel->close();
}

const VidMenuFrame* LockMenuFrame(std::uint32_t handle, std::size_t offset) {
    if (handle == 0 || zlv::GlobalSize(handle) < offset + sizeof(VidMenuFrame)) return nullptr;
    auto* base = static_cast<const char*>(zlv::GlobalLock(handle));
    return base ? reinterpret_cast<const VidMenuFrame*>(base + offset) : nullptr;
}

// 2128: the cover page from the first frame of the frames block, created hidden (the splash shows it).
void Welcome(const CmdArg& arg) {
    const auto handle = static_cast<std::uint32_t>(arg.value);
    const VidMenuFrame* frame = LockMenuFrame(handle, offsetof(VidFramesBlock, aFrame));
    if (!frame) return;
    if (S().hwndCover) DestroyPage(S().hwndCover);
    S().hwndCover = MakePage(2247, CmdArg{reinterpret_cast<std::intptr_t>(frame), nullptr}, false);
    zlv::GlobalUnlock(handle);
    if (Routing().fCoverMark) SendCommand(S().hwndCover, 3168);
}

// 2127: the department page chosen by the submenu block's first word.
void DepartmentPage(const CmdArg& arg) {
    const auto handle = static_cast<std::uint32_t>(arg.value);
    const VidMenuFrame* frame = LockMenuFrame(handle, 0);
    if (!frame) return;
    static const int kKinds[] = {2250, 2248, 2249, 2306};
    static const int kCodes[] = {1471, 1474, 1475, 1476};
    const int d = frame->nSelected;
    if (d >= 1 && d <= 4) {
        Routing().nPageCode = kCodes[d - 1];
        QPointer<QWidget> previous = S().hwndDeptPage;
        S().hwndDeptPage = MakePage(kKinds[d - 1], CmdArg{reinterpret_cast<std::intptr_t>(frame), nullptr}, true);
        if (previous) DestroyPage(previous);
    }
    zlv::GlobalUnlock(handle);
}

} // namespace

// --- State ---------------------------------------------------------------------------------------

RoutingState& Routing() {
    static RoutingState state;
    return state;
}
int SelectionCode() { return g_nSelectionCode; }
void SetSelectionCode(int code) { g_nSelectionCode = code; }

int BlankPageVariant(int pageCode) {
    switch (pageCode) {
    case 1471: return 3147;
    case 1474: return 3148;
    case 1475: return 3149;
    case 1476: return 3150;
    default: return 0;
    }
}

QString PageClass(int kind) {
    for (const KindClass& k : kPageClasses)
        if (k.kind == kind) return QString::fromLatin1(k.name);
    return {};
}

QString PaneClass(int kind) {
    for (const KindClass& k : kPaneClasses)
        if (k.kind == kind) return QString::fromLatin1(k.name);
    return {};
}

bool PaneHasBorder(int kind) { return !In(kind, {2346, 3000, 3057, 3066, 3067, 3068, 3069, 3070}); }
bool PaneShownOnCreation(int kind) { return kind != 3048; }
bool IsExclusivePane(int kind) {
    for (int k : kExclusive)
        if (k == kind) return true;
    return false;
}
const int kExclusiveHideOrder[17] = {3043, 3154, 3119, 3000, 3112, 2271, 3004, 3128, 3033,
                                     3036, 3083, 3052, 3053, 3084, 3088, 3094, 3095};

// --- Factories -----------------------------------------------------------------------------------

namespace {
QWidget* MakePage(int kind, const CmdArg& creation, bool show) {
    const QString name = PageClass(kind);
    QMdiArea* area = DocumentArea();
    if (name.isEmpty() || !area) return nullptr;
    QWidget* page = CreateWindowOfClass(name, nullptr, kind == 2303 ? CmdArg{} : creation);
    if (!page) {
        Debug("CreatePage: window class " + name.toStdString() + " is not registered");
        return nullptr;
    }
    QMdiSubWindow* doc = area->addSubWindow(page);
    doc->setAttribute(Qt::WA_DeleteOnClose);
    doc->setWindowTitle(page->windowTitle());
    QObject::connect(page, &QWidget::windowTitleChanged, doc, &QWidget::setWindowTitle);
    doc->setGeometry(0, 0, 638, 480);
    if (show && kind != 2247 && kind != 2303) ShowPage(page);
    return page;
}
} // namespace

QWidget* CreatePage(int kind, const CmdArg& creation) { return MakePage(kind, creation, true); }

QWidget* CreatePane(QWidget* page, int kind) {
    const QString name = PaneClass(kind);
    if (!page || name.isEmpty()) return nullptr;
    if (IsExclusivePane(kind)) {
        for (int other : kExclusiveHideOrder) {
            if (QWidget* present = FindControl(page, other)) {
                present->hide();
                break;
            }
        }
    }
    QWidget* pane = CreateWindowOfClass(name, page, CmdArg{kind == 2359 ? 1 : 0, nullptr});
    if (!pane) {
        Debug("CreatePane: window class " + name.toStdString() + " is not registered");
        return nullptr;
    }
    SetControlId(pane, kind);
    pane->setProperty("zlvoBorder", PaneHasBorder(kind));
    if (auto* frame = qobject_cast<QFrame*>(pane); frame && PaneHasBorder(kind) && frame->frameShape() == QFrame::NoFrame)
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (PaneShownOnCreation(kind)) {
        pane->show();
        pane->update();
    } else {
        pane->hide();
    }
    return pane;
}

QWidget* PageDocument(QWidget* page) {
    if (!page) return nullptr;
    if (auto* doc = qobject_cast<QMdiSubWindow*>(page->parentWidget())) return doc;
    return page;
}

void ShowPage(QWidget* page) {
    QWidget* doc = PageDocument(page);
    if (!doc) return;
    doc->show();
    doc->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(doc))
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
}

void DestroyPage(QWidget* page) {
    QWidget* doc = PageDocument(page);
    if (!doc) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(doc)) {
        if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
    }
    doc->hide();
    doc->setParent(nullptr);
    doc->deleteLater();
}

// --- Closing -------------------------------------------------------------------------------------

void CloseServicePanesAndPage() {
    WindowSlots& s = S();
    for (QPointer<QWidget>* slot :
         {&s.hwndHitList, &s.hwndHoroscope, &s.hwndListSearch, &s.hwndComboSearch, &s.hwndMultiCombo,
          &s.hwndGuideSearch, &s.hwndGrid, &s.hwndCalSearch, &s.hwndListingsSearch, &s.hwndSearch,
          &s.hwndDownloadPane, &s.hwndGroupChat, &s.hwndTalkShow, &s.hwndChatRooms, &s.hwndChatEdit,
          &s.hwndForumList, &s.hwndMessage, &s.hwndMail, &s.hwndMailWrite, &s.hwndMailProfile, &s.hwndGuide})
        ClosePane(*slot);
    QPointer<QWidget> page = s.hwndPage;
    s.hwndPage = nullptr;
    if (page) DestroyPage(page);
}

void EndOfCall() {
    CloseServicePanesAndPage();
    WindowSlots& s = S();
    QPointer<QWidget> cover = s.hwndCover, dept = s.hwndDeptPage;
    s.hwndCover = nullptr;
    s.hwndDeptPage = nullptr;
    if (cover) DestroyPage(cover);
    if (dept) DestroyPage(dept);
}

void SetGuideStore(std::function<void(QWidget*)> store) { g_guideStore = std::move(store); }
void SetRoutingDebug(std::function<void(const std::string&)> sink) { g_debug = std::move(sink); }

// --- Routing -------------------------------------------------------------------------------------

std::intptr_t RouteCommand(int id, const CmdArg& arg) {
    RoutingState& r = Routing();
    WindowSlots& s = r.windows;
    const QString text = Text(arg);
    switch (id) {
    // Pages and department pages.
    case 2127: DepartmentPage(arg); break;
    case 2128: Welcome(arg); break;
    case 2251: FocusCover(); break;
    case 3168:
        r.fCoverMark = true;
        Forward(s.hwndCover, 3168, arg);
        break;
    case 3169:
        Forward(s.hwndCover, 3169, arg);
        r.fCoverMark = false;
        break;
    case 3171: ShowPage(s.hwndCover); break;
    case 3182: Forward(s.hwndCover, 3182, arg); break;
    case 3014:
    case 3136: SetPageTitle(text); break;
    case 3072:
        if (r.fHitListTitle) SetPageTitle(text);
        break;
    case 3102:
        CloseSignOnPanel();
        s.hwndHostViewer = MakePage(2303, {}, false);
        if (s.hwndHostViewer) ShowPage(s.hwndHostViewer);
        break;
    case 1108:
    case 1109: Forward(s.hwndHostViewer, id, arg); break;
    case 3122:
        r.szPendingClip = arg.text ? arg.text : "";
        r.fPendingClip = true;
        break;
    case 2302: r.szPendingClip = arg.text ? arg.text : ""; break;
    case 3013:
        if (r.fPendingClip) {
            r.fPendingClip = false;
            zlvo::OpenClipItem(QString::fromLocal8Bit(r.szPendingClip.c_str()));
        }
        r.fSearchWithHits = false;
        CloseServicePanesAndPage();
        if (QWidget* frame = MainFrame()) {
            SendCommand(frame, 3175);
            SendCommand(frame, 3177);
        }
        break;

    // Search and listing panes.
    case 2255:
        if (s.hwndHoroscope) {
            Focus(s.hwndHoroscope, 0);
            break;
        }
        BlankPage(280);
        OpenPane(2255);
        SetPageTitle(QStringLiteral("Horoscopes"));
        break;
    case 2256:
    case 2257:
    case 2259: {
        QPointer<QWidget>& slot = *SlotOfPane(id);
        if (slot) {
            Focus(slot, 0);
            break;
        }
        BlankPage(280);
        OpenPane(id);
        break;
    }
    case 2258: {
        if (s.hwndListingsSearch || s.hwndCalSearch) break;
        QWidget* pane = nullptr;
        QString title;
        if (SelectionCode() == 1292) {
            r.fSearchWithHits = true;
            BlankPage(280);
            pane = OpenPane(2359);
            title = QStringLiteral("Tonight's Primetime Listings");
            TitleAndField(pane, title);
        } else if (SelectionCode() == 1107) {
            BlankPage(280);
            pane = OpenPane(2259);
            TitleAndField(pane, QStringLiteral("Extended Listings"));
        } else {
            BlankPage(280);
            pane = OpenPane(2258);
            SetPageTitle(QStringLiteral("Custom Listings"));
        }
        PostCommand(pane, 3117);
        break;
    }
    case 2262: SelectFirst(s.hwndListSearch, 1706); break;
    case 2263:
        Focus(s.hwndComboSearch, 1707);
        PostCommand(s.hwndComboSearch, 3117);
        break;
    case 2264: TitleAndField(s.hwndListSearch, text); break;
    case 2265: TitleAndField(s.hwndComboSearch, text); break;
    case 2266: SetField(s.hwndListSearch, 1600, text); break;
    case 2267: SetField(s.hwndComboSearch, 1600, text); break;
    case 2279: SetField(s.hwndCalSearch, 1600, text); break;
    case 2349: SetField(s.hwndMultiCombo, 1600, text); break;
    case 2268: AddLine(s.hwndListSearch, 1706, text); break;
    case 2269: AddLine(s.hwndComboSearch, 1707, text); break;
    case 2277: PostCommand(s.hwndCalSearch, 3117); break;
    case 2278: TitleAndField(s.hwndCalSearch, text); break;
    case 2287:
        if (s.hwndGuideSearch) {
            Focus(s.hwndGuideSearch, 1706);
            break;
        }
        r.nPageCode = 1471;
        BlankPage(280);
        OpenPane(2287);
        SetField(s.hwndGuideSearch, 1705,
                 QStringLiteral("Personal Zelvo for ") + QString::fromLatin1(settings::Get("UserID").c_str()));
        PostCommand(s.hwndGuideSearch, 3117);
        break;
    case 2346:
        if (s.hwndMultiCombo) {
            Focus(s.hwndMultiCombo, 0);
            break;
        }
        BlankPage(280);
        OpenPane(2346);
        SendCommand(s.hwndMultiCombo, arg.value == 1038   ? 3066
                                      : arg.value == 1039 ? 3067
                                      : arg.value == 1040 ? 3068
                                                          : 3069);
        break;
    case 2348: TitleAndField(s.hwndMultiCombo, text); break;
    case 2350:
        Focus(s.hwndMultiCombo, 1707);
        PostCommand(s.hwndMultiCombo, 3117);
        break;
    case 2351:
    case 2352:
    case 2353:
    case 2354:
    case 2355: AddLine(s.hwndMultiCombo, 2162 + (id - 2351), text); break;
    case 3162:
    case 3163:
    case 3164:
    case 3165:
    case 3166: SetField(s.hwndMultiCombo, 2131 + (id - 3162), text); break;
    case 3057:
    case 3066:
    case 3067:
    case 3068:
    case 3069:
    case 3070:
        if (s.hwndSearch) {
            Focus(s.hwndSearch, 2162);
            break;
        }
        BlankPage(280);
        OpenPane(3057);
        Forward(s.hwndSearch, id, arg);
        if (s.hwndSearch) s.hwndSearch->show();
        break;
    case 3058: TitleAndField(s.hwndSearch, text); break;
    case 3059:
    case 3060:
    case 3061:
    case 3062:
    case 3063: SetField(s.hwndSearch, 2131 + (id - 3059), text); break;
    case 3065: SetField(s.hwndSearch, 2136, text); break;
    case 3064: break;
    case 3118:
        Focus(s.hwndSearch, 2162);
        PostCommand(s.hwndSearch, 3117);
        break;
    case 2282:
        if (s.hwndGrid) {
            Focus(s.hwndGrid, 0);
            break;
        }
        BlankPage(60);
        OpenPane(3112);
        break;
    case 2283:
    case 2284:
    case 2285:
    case 3123:
    case 1025: Forward(s.hwndGrid, id, arg); break;
    case 2286:
        TitleAndField(s.hwndGrid, text);
        PostCommand(s.hwndGrid, 3117);
        break;
    case 2271:
        if (!s.hwndDownloadPane) {
            OpenPane(2271);
            if (s.hwndHitList) s.hwndHitList->hide();
        }
        break;
    case 2272: SetField(s.hwndDownloadPane, 1700, text); break;
    case 2273: SetField(s.hwndDownloadPane, 1705, text); break;
    case 3116:
        ClosePane(s.hwndDownloadPane);
        if (s.hwndHitList) s.hwndHitList->show();
        break;

    // Hit lists.
    case 3043:
    case 3119:
    case 2345: HitList(id, arg); break;
    case 3071: ShowControl(s.hwndHitList, 1700, true); break;
    case 3073: AddLine(s.hwndHitList, 2129, text); break;
    case 3074:
        SelectFirst(s.hwndHitList, 2129);
        SetRedraw(s.hwndHitList, 2129, true);
        break;
    case 3075:
        ShowControl(s.hwndHitList, 1500, false);
        ShowControl(s.hwndHitList, 4176, false);
        if (s.hwndGuideSearch) {
            if (g_guideStore) g_guideStore(s.hwndHitList);
            PostCommand(MainFrame(), 1042);
        }
        break;
    case 3076: ClosePane(s.hwndHitList); break;
    case 3077: EmptyList(s.hwndHitList, 2129); break;
    case 3078: SetField(s.hwndHitList, 1705, text); break;
    case 3120: {
        const int index = AddLine(s.hwndHitList, 2270, text);
        if (index >= 0) {
            if (auto* list = FindControlAs<QListWidget>(s.hwndHitList, 2129)) {
                auto* item = new QListWidgetItem(QString::number(index));
                item->setData(Qt::UserRole, index);
                list->addItem(item);
            }
        }
        break;
    }
    case 3125:
        SetField(s.hwndHitList, 3125, QStringLiteral("Total Items: %1\n").arg(arg.value));
        ShowControl(s.hwndHitList, 3125, true);
        break;

    // Chat, talk show and guide panes.
    case 3000:
        if (s.hwndChatRooms) {
            Focus(s.hwndChatRooms, 2129);
            break;
        }
        TvPage(arg, 0);
        OpenPane(3000);
        SendCommand(s.hwndPage, 3159);
        ShowPage(s.hwndPage);
        break;
    case 3002: SelectFirst(s.hwndChatRooms, 2129); break;
    case 3003: AddLine(s.hwndChatRooms, 2129, text); break;
    case 2342: SetField(s.hwndChatRooms, 2178, text); break;
    case 3144: TitleAndField(s.hwndChatRooms, text); break;
    case 3005: ClosePane(s.hwndChatRooms); break;
    case 3004:
        if (!s.hwndGroupChat) {
            TvPage(arg, 0);
            SendCommand(s.hwndPage, 3146);
            OpenPane(3004);
            if (s.hwndGroupChat) s.hwndGroupChat->show();
        }
        Focus(s.hwndGroupChat, 2162);
        break;
    case 3007:
    case 3008:
    case 3009:
    case 3010:
    case 3011:
    case 3012: SetField(s.hwndGroupChat, 2178 + (id - 3007), text); break;
    case 3006:
        SendCommand(s.hwndGroupChat, 2290);
        ClosePane(s.hwndGroupChat);
        break;
    case 3115: Forward(s.hwndGroupChat, 3115, arg); break;
    case 2288:
    case 2289:
    case 2356: Forward(s.hwndGroupChat ? s.hwndGroupChat : s.hwndTalkShow, id, arg); break;
    case 3033:
        SendCommand(s.hwndCover, 3183);
        if (!s.hwndChatEdit) {
            // A page left by another pane (the pager reached from the rooms list) still shows that
            // pane's row: it gives way to the one-on-one buttons, as a new page gets them.
            const bool pageWasOpen = s.hwndPage != nullptr;
            TvPage(arg, 3151);
            if (pageWasOpen && WindowClassName(s.hwndPage) == QLatin1String("vexaTVPage")) SendCommand(s.hwndPage, 3151);
            OpenPane(3033);
        }
        break;
    case 3034: AddLine(s.hwndChatEdit, 2129, text); break;
    case 3035: EmptyList(s.hwndChatEdit, 2129); break;
    case 3030:
    case 3113: SetField(s.hwndChatEdit, 2130, text); break;
    case 3031: SetField(s.hwndChatEdit, 2180, text); break;
    case 3032:
    case 3114: SetField(s.hwndChatEdit, 2179, text); break;
    case 2291:
    case 2292:
    case 2334: Forward(s.hwndChatEdit, id, arg); break;
    case 3024:
    case 3025:
    case 3026:
    case 3027:
    case 3028:
    case 3029:
        Forward(s.hwndPage, id, arg);
        Forward(s.hwndChatEdit, id, arg);
        break;
    case 3093: ClosePane(s.hwndChatEdit); break;
    case 3128:
        if (!s.hwndTalkShow) {
            TvPage(arg, 0);
            SendCommand(s.hwndPage, 3152);
            OpenPane(3128);
            if (s.hwndTalkShow) s.hwndTalkShow->show();
        }
        if (r.nPendingTalkShow) {
            const int pending = r.nPendingTalkShow;
            r.nPendingTalkShow = 0;
            SendCommand(s.hwndPage, pending);
            SendCommand(s.hwndTalkShow, pending);
        }
        break;
    case 3130:
    case 3131:
        // Kept for the talk show that is yet to open; an open one takes it at once.
        if (s.hwndTalkShow) {
            Forward(s.hwndPage, id, arg);
            Forward(s.hwndTalkShow, id, arg);
        } else {
            r.nPendingTalkShow = id;
        }
        break;
    case 3132:
    case 3143:
        Forward(s.hwndPage, id, arg);
        Forward(s.hwndTalkShow, id, arg);
        break;
    case 3133:
        Forward(s.hwndPage, 3133, arg);
        SendCommand(s.hwndTalkShow, 2289, 0x30000);
        Forward(s.hwndTalkShow, 3133, arg);
        break;
    case 3134:
    case 3135: SetField(s.hwndTalkShow, 2131 + (id - 3134), text); break;
    case 3137:
    case 3138:
    case 3139:
    case 3140:
    case 3141: SetField(s.hwndTalkShow, 2178 + (id - 3137), text); break;
    case 3142:
        SendCommand(s.hwndTalkShow, 2290);
        ClosePane(s.hwndTalkShow);
        break;
    case 3088:
    case 3094:
    case 3095:
        if (s.hwndGuide) {
            Focus(s.hwndGuide, 1500);
        } else {
            if (!s.hwndPage) TvPage(arg, 0);
            OpenPane(id);
        }
        if (id == 3088) ShowPage(s.hwndPage);
        break;
    case 3089: SetField(s.hwndGuide, 1705, text); break;
    case 3090: SetField(s.hwndGuide, 2162, text); break;
    case 3091: break;
    case 3092: ClosePane(s.hwndGuide); break;

    // Mail, forum and message panes.
    case 3048:
        if (!s.hwndMail) {
            r.nSidePanelWidth = 120;
            TvPage(arg, 3156);
            OpenPane(3048);
        }
        break;
    case 3049: AddLine(s.hwndMail, 2204, text); break;
    case 3050: SelectFirst(s.hwndMail, 2204); break;
    case 3051: EmptyList(s.hwndMail, 2204); break;
    case 3085: break;
    case 3086: SendCommand(s.hwndMail, 2224); break;
    case 3087: SendCommand(s.hwndMail, 2225); break;
    case 2219:
    case 2220:
    case 2297:
        Forward(s.hwndPage, id, arg);
        if (s.hwndMail) s.hwndMail->show();
        Forward(s.hwndMail, id, arg);
        break;
    case 2298: Forward(s.hwndMail, id, arg); break;
    case 3052:
        if (s.hwndMailWrite) {
            Focus(s.hwndMailWrite, 2162);
            break;
        }
        TvPage(arg, 0);
        SendCommand(s.hwndPage, 3157);
        OpenPane(3052);
        break;
    case 3054:
        ShowControl(s.hwndMailWrite, 2131, true);
        ShowControl(s.hwndMailWrite, 2178, true);
        SetField(s.hwndMailWrite, 2178, text);
        break;
    case 3055:
        SetField(s.hwndMailWrite, 2130, text);
        Focus(s.hwndMailWrite, 2163);
        break;
    case 3053:
        if (!s.hwndMailProfile) {
            SendCommand(s.hwndPage, 3158);
            OpenPane(3053);
            Focus(s.hwndMailProfile, 2163);
        }
        break;
    case 3056: SetField(s.hwndMailProfile, 2162, text); break;
    case 3036:
        if (!s.hwndForumList) {
            r.nSidePanelWidth = 120;
            TvPage(arg, 0);
            OpenPane(3036);
        }
        SendCommand(s.hwndPage, 3160);
        SendCommand(s.hwndForumList, 2208);
        EmptyList(s.hwndForumList, 2129);
        ShowControl(s.hwndForumList, 2130, false);
        break;
    case 3038: AddLine(s.hwndForumList, 2129, text); break;
    case 3039: SelectFirst(s.hwndForumList, 2129); break;
    case 3040: SelectFirst(s.hwndForumList, 2204); break;
    case 3041: AddLine(s.hwndForumList, 2204, text); break;
    case 3042:
        SendCommand(s.hwndPage, 3161);
        SendCommand(s.hwndForumList, 2209);
        EmptyList(s.hwndForumList, 2204);
        ShowControl(s.hwndForumList, 2204, true);
        break;
    case 3111: TitleAndField(s.hwndForumList, text); break;
    case 2358: SetField(s.hwndForumList, 2178, text); break;
    case 3080: ClosePane(s.hwndForumList); break;
    case 3083:
        if (s.hwndMessage) {
            SendCommand(s.hwndPage, 2215);
            SendCommand(s.hwndMessage, 2215);
        } else {
            ClosePane(s.hwndMail);
            OpenPane(3083);
            SendCommand(s.hwndPage, 3153);
        }
        break;
    case 3084:
        if (s.hwndMessage) {
            SendCommand(s.hwndMessage, 2215);
            SendCommand(s.hwndPage, 2215);
            ShowControl(s.hwndPage, 2324, true);
            ShowControl(s.hwndPage, 2322, true);
            Focus(s.hwndPage, 2322);
        } else {
            ClosePane(s.hwndMail);
            OpenPane(3084);
            SendCommand(s.hwndPage, 3153);
            ShowControl(s.hwndPage, 2324, true);
        }
        break;
    case 3045: SetField(s.hwndMessage, 2130, text); break;
    case 3046: SetField(s.hwndMessage, 2178, text); break;
    case 3047: SetField(s.hwndMessage, 1705, text); break;
    case 2293:
    case 2294:
    case 2295:
    case 2296:
    case 2299: Forward(s.hwndMessage, id, arg); break;
    case 3081: ClosePane(s.hwndMessage); break;
    default: break;
    }
    return 0;
}

const std::vector<int>& RoutedCommands() {
    static const std::vector<int> ids = [] {
        std::vector<int> v = {
            2127, 2128, 2251, 3168, 3169, 3171, 3182, 3014, 3136, 3072, 3102, 1108, 1109, 3122, 2302, 3013,
            2255, 2256, 2257, 2259, 2258, 2262, 2263, 2264, 2265, 2266, 2267, 2279, 2349, 2268, 2269, 2277,
            2278, 2287, 2346, 2348, 2350, 3057, 3058, 3064, 3065, 3118, 2282, 2283, 2284, 2285, 3123, 1025,
            2286, 2271, 2272, 2273, 3116, 3043, 3119, 2345, 3071, 3073, 3074, 3075, 3076, 3077, 3078, 3120,
            3125, 3000, 3002, 3003, 2342, 3144, 3005, 3004, 3006, 3115, 2288, 2289, 2356, 3033, 3034, 3035,
            3030, 3113, 3031, 3032, 3114, 2291, 2292, 2334, 3093, 3128, 3130, 3131, 3132, 3143, 3133, 3134,
            3135, 3142, 3088, 3094, 3095, 3089, 3090, 3091, 3092, 3048, 3049, 3050, 3051, 3085, 3086, 3087,
            2219, 2220, 2297, 2298, 3052, 3054, 3055, 3053, 3056, 3036, 3038, 3039, 3040, 3041, 3042, 3111,
            2358, 3080, 3083, 3084, 3045, 3046, 3047, 2293, 2294, 2295, 2296, 2299, 3081};
        for (int i = 2351; i <= 2355; ++i) v.push_back(i);
        for (int i = 3162; i <= 3166; ++i) v.push_back(i);
        for (int i = 3066; i <= 3070; ++i) v.push_back(i);
        for (int i = 3059; i <= 3063; ++i) v.push_back(i);
        for (int i = 3007; i <= 3012; ++i) v.push_back(i);
        for (int i = 3024; i <= 3029; ++i) v.push_back(i);
        for (int i = 3137; i <= 3141; ++i) v.push_back(i);
        return v;
    }();
    return ids;
}

void InstallWindowRouting() {
    for (int id : RoutedCommands())
        RegisterFrameCommand(id, [id](const CmdArg& arg) { return RouteCommand(id, arg); });
    Shell().closeServiceWindows = &EndOfCall;
    Shell().forgetCoverMark = [] { Routing().fCoverMark = false; };
}

} // namespace zlvo::routing
