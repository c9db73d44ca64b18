// The service windows the host drives: the frame's window slots and page state, the page and pane
// factories (CreatePage, CreatePane), and the routing of every host command to those windows.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo::routing {

// One window per kind of service window; a slot is emptied when the frame closes its window (and
// by itself when the window is destroyed).
struct WindowSlots {
    QPointer<QWidget> hwndPage;           // "vexaBlankPage" or "vexaTVPage": the page hosting panes
    QPointer<QWidget> hwndCover;          // "vexaCoverPage"
    QPointer<QWidget> hwndDeptPage;       // one of the four department pages
    QPointer<QWidget> hwndHostViewer;     // the viewer the host opened
    QPointer<QWidget> hwndSearch;         // "vexaSearchClass" or "vexaBlankSearch"
    QPointer<QWidget> hwndHoroscope;
    QPointer<QWidget> hwndListSearch;
    QPointer<QWidget> hwndComboSearch;
    QPointer<QWidget> hwndMultiCombo;
    QPointer<QWidget> hwndListingsSearch;
    QPointer<QWidget> hwndCalSearch;
    QPointer<QWidget> hwndGuideSearch;
    QPointer<QWidget> hwndGrid;
    QPointer<QWidget> hwndDownloadPane;
    QPointer<QWidget> hwndHitList;
    QPointer<QWidget> hwndChatRooms;
    QPointer<QWidget> hwndGroupChat;
    QPointer<QWidget> hwndChatEdit;
    QPointer<QWidget> hwndTalkShow;
    QPointer<QWidget> hwndGuide;
    QPointer<QWidget> hwndForumList;
    QPointer<QWidget> hwndMail;
    QPointer<QWidget> hwndMailWrite;
    QPointer<QWidget> hwndMailProfile;
    QPointer<QWidget> hwndMessage;
};

// Side-panel widths of the pages: listings and search pages, community pages, the grid page.
constexpr int kSearchSidePanel = 280;
constexpr int kCommunitySidePanel = 120;
constexpr int kGridSidePanel = 60;

// The frame's routing state besides the slots.
struct RoutingState {
    WindowSlots windows;
    int nSidePanelWidth = kSearchSidePanel; // side panel of the next page
    int nPageCode = 0;          // code::ListingsArea ... code::FunAndGamesArea; selects the blank page variant
    bool fHitListTitle = false;   // the page title follows the hit list
    bool fSearchWithHits = false; // a search pane accompanies a hit list (or a primetime search is shown)
    bool fCoverMark = false;      // the cover page gets MailWaiting when it is created
    std::string szPendingClip;    // the pending clip item's file name
    bool fPendingClip = false;    // it is to be opened at the next ClosePanes
    int nPendingTalkShow = 0;     // TalkShowMaySpeak or TalkShowMayNotSpeak, applied when the talk show opens
};
RoutingState& Routing();
// The bitmap number (picture + 1105) of the page button the user last chose; lasts the program's run.
int SelectionCode();
void SetSelectionCode(int code);
// The page kinds' blank page variant: ListingsArea gives RowListings, DepartmentsArea RowDepartments,
// ChatAndMailArea RowChatAndMail, FunAndGamesArea RowFunAndGames, others 0.
int BlankPageVariant(int pageCode);

// Class names of page kinds (page::Cover ... page::FunAndGames) and pane kinds; empty when unknown.
QString PageClass(int kind);
QString PaneClass(int kind);
// Whether a pane of `kind` gets a border, is shown on creation, hides another pane first.
bool PaneHasBorder(int kind);
bool PaneShownOnCreation(int kind);
bool IsExclusivePane(int kind);
// The order in which an exclusive pane looks for the one pane it hides.
extern const int kExclusiveHideOrder[17];

// Creates a document of the frame's document area at (0, 0), 638 x 480, and shows it (the cover
// page and the viewer are created hidden). The page widget is returned; its document window is
// its parent. Null (with a line on the debug output) when the class is not registered.
QWidget* CreatePage(int kind, const CmdArg& creation = {});
// Creates a child of `page` whose control identifier is `kind` (the pane places itself in its
// constructor; its creation value is 1 for kind PrimetimeSearch, else 0). Bordered kinds carry the
// property "zlvoBorder" = true (a QFrame pane gets a plain box). Null, with a line on the debug
// output only, when the pane's class is not registered yet.
QWidget* CreatePane(QWidget* page, int kind);
// The page's document window in the document area (the page itself when it has none).
QWidget* PageDocument(QWidget* page);
// Shows the page's document and makes it the active one.
void ShowPage(QWidget* page);
// Destroys a page and its document window at once from the user's view (deleted later).
void DestroyPage(QWidget* page);

// Routes one frame command; returns the command's result (0 for all of these).
std::intptr_t RouteCommand(int id, const CmdArg& arg);
// Every command id RouteCommand handles (the frame's own commands excluded).
const std::vector<int>& RoutedCommands();
// Registers RouteCommand for every routed id with the frame and installs the end-of-call hooks.
void InstallWindowRouting();

// Closes every service pane and the page (the end of a call and command ClosePanes share it), then, for
// the end of a call, the cover page and the department page.
void CloseServicePanesAndPage();
void EndOfCall();

// Where the personal guide stores the listings chosen in the hit list (command HitListDone); set by the
// guide area.
void SetGuideStore(std::function<void(QWidget* hitList)> store);

// Debug output of the routing (missing classes); tests may capture it.
void SetRoutingDebug(std::function<void(const std::string& line)> sink);

} // namespace zlvo::routing
