// The route table of the host's frame commands, its compound cases, and the routing that runs it.
#include "routing/route_table.h"

#include <QListWidget>
#include <map>

#include "routing/route_steps.h"
#include "routing/window_routing.h"
#include "session/signon.h"
#include "ui/frame_access.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/global_memory.h"

namespace zlvo::routing {

using namespace steps;

namespace {

// Carries out frame commands by looking up their rows in kRoutes and running them in table order.
// InstallWindowRouting registers a callback for each routed command; it enters RouteCommand, which
// hands each row to Run, and Run does one simple step on the row's window or calls a compound
// handler. They share the state behind Routing(): the slots tell which panes are open, and flags
// carry a fact from one command to a later one. Handlers that need a page make it before OpenPane,
// which places the pane on the current page.
WindowSlots& S() {
    return Routing().windows;
}

// --- Compound cases: pages ---------------------------------------------------------------------

const VidMenuFrame* LockMenuFrame(std::uint32_t handle, std::size_t offset) {
    // The block must hold a whole frame from `offset` on; otherwise the result is null and nothing
    // is locked. After a non-null result the block stays locked, and the caller has to unlock it
    // when it is done with the pointer.
    if (handle == 0 || zlv::GlobalSize(handle) < offset + sizeof(VidMenuFrame))
        return nullptr;
    auto* base = static_cast<const char*>(zlv::GlobalLock(handle));
    return base ? reinterpret_cast<const VidMenuFrame*>(base + offset) : nullptr;
}

// The department page chosen by the submenu block's first word; the previous one goes.
void DepartmentPage(int, const CmdArg& arg) {
    const auto handle = static_cast<std::uint32_t>(arg.value);
    const VidMenuFrame* frame = LockMenuFrame(handle, 0);
    if (!frame)
        return;
    // The two arrays run in parallel and are indexed by the selection less one: a selection of 2
    // gives the Departments page and DepartmentsArea.
    static const int kKinds[] = {page::Listings, page::Departments, page::ChatAndMail, page::FunAndGames};
    static const int kCodes[] = {code::ListingsArea, code::DepartmentsArea, code::ChatAndMailArea,
                                 code::FunAndGamesArea};
    const int d = frame->nSelected;
    // Any other selection leaves the current page and page code as they are, but the block is
    // still unlocked below.
    if (d >= 1 && d <= 4) {
        Routing().nPageCode = kCodes[d - 1];
        // The old page is kept aside while the slot takes the new one, and is destroyed only
        // afterwards, so there is no moment without a department page. The guarded pointer turns
        // null if the old page goes by itself in between.
        QPointer<QWidget> previous = S().hwndDeptPage;
        S().hwndDeptPage =
            MakePage(kKinds[d - 1], CmdArg{reinterpret_cast<std::intptr_t>(frame), nullptr}, true);
        if (previous)
            DestroyPage(previous);
    }
    // The page is handed a pointer into the block, so the lock has to last until MakePage has
    // returned.
    zlv::GlobalUnlock(handle);
}

// The cover page from the first frame of the frames block, created hidden (the splash shows it).
void Welcome(int, const CmdArg& arg) {
    const auto handle = static_cast<std::uint32_t>(arg.value);
    // The frames block has its own fields ahead of the frames, so the first frame is found at the
    // offset of aFrame, and the size check counts from there.
    const VidMenuFrame* frame = LockMenuFrame(handle, offsetof(VidFramesBlock, aFrame));
    if (!frame)
        return;
    // The old cover goes before the new one is made, so this slot is empty for a moment, unlike
    // the one in DepartmentPage.
    if (S().hwndCover)
        DestroyPage(S().hwndCover);
    S().hwndCover = MakePage(page::Cover, CmdArg{reinterpret_cast<std::intptr_t>(frame), nullptr}, false);
    zlv::GlobalUnlock(handle);
    // MailWaiting can arrive before there is a cover to show it. The flag keeps it, and the new
    // cover is told here.
    if (Routing().fCoverMark)
        SendCommand(S().hwndCover, cmd::MailWaiting);
}

void FocusCover(int, const CmdArg&) {
    QWidget* cover = S().hwndCover;
    if (!cover)
        return;
    ShowPage(cover);
    cover->setFocus();
}

// Remembers the notice for a cover that Welcome makes later; a cover already open gets it from the
// Forward row that follows in the table.
void SetCoverMark(int, const CmdArg&) {
    Routing().fCoverMark = true;
}
// Without this, a cover made after the mail was seen would be told again that mail is waiting.
void ClearCoverMark(int, const CmdArg&) {
    Routing().fCoverMark = false;
}

// OpenHitList decides whether the hit list may name the page. While the flag is off the text is
// dropped, and the title set earlier stays.
void HitListPageTitle(int, const CmdArg& arg) {
    if (Routing().fHitListTitle)
        SetPageTitle(Text(arg));
}

// Closes the sign-on panel and opens the host's record in a viewer document.
void OpenHostViewer(int, const CmdArg&) {
    // All sign-on panels under the frame are searched, and only visible ones are closed. The
    // viewer is opened whether or not one was found.
    if (QWidget* frame = MainFrame())
        for (SignOnDialog* panel : frame->findChildren<SignOnDialog*>())
            if (panel->isVisible())
                panel->close();
    S().hwndHostViewer = MakePage(page::Viewer, {}, false);
    if (S().hwndHostViewer)
        ShowPage(S().hwndHostViewer);
}

// Stores the name and arms the flag. ClosePanes opens the clip only when the flag is set, and a
// later PendingClipName can still replace the name before that.
void RememberPendingClip(int, const CmdArg& arg) {
    Routing().szPendingClip = arg.text ? arg.text : "";
    Routing().fPendingClip = true;
}
// Changes the name only. Without an earlier PendingClip the flag stays off and ClosePanes opens
// nothing.
void RememberClipName(int, const CmdArg& arg) {
    Routing().szPendingClip = arg.text ? arg.text : "";
}

// Opens the pending clip item, then closes every pane, the page and both upload notices.
void ClosePanes(int, const CmdArg&) {
    RoutingState& r = Routing();
    if (r.fPendingClip) {
        // Cleared before the clip is opened, so that another ClosePanes arriving meanwhile does
        // not open it a second time.
        r.fPendingClip = false;
        zlvo::OpenClipItem(QString::fromLocal8Bit(r.szPendingClip.c_str()));
    }
    // The next search starts without the right to let its hit list rename the page;
    // OpenListingsSearch or OpenHitList grants it again.
    r.fSearchWithHits = false;
    CloseServicePanesAndPage();
    if (QWidget* frame = MainFrame()) {
        SendCommand(frame, cmd::CloseSurveyNotice);
        SendCommand(frame, cmd::CloseOutboxNotice);
    }
}

// --- Compound cases: search and listing panes --------------------------------------------------

void OpenHoroscope(int, const CmdArg&) {
    // An open pane is only focused. Going on would put a new blank page in place of the one the
    // user is working on.
    if (S().hwndHoroscope) {
        Focus(S().hwndHoroscope, 0);
        return;
    }
    BlankPage(kSearchSidePanel);
    OpenPane(pane::Horoscope);
    SetPageTitle(QStringLiteral("Horoscopes"));
}

// The list, drop-down and calendar searches: the command is the pane kind.
void OpenSearchOnBlankPage(int id, const CmdArg&) {
    // The slot is used without a null check, so this handler fits only commands whose number is a
    // pane kind with a slot. The table gives it OpenListSearch, OpenComboSearch and OpenCalSearch.
    QPointer<QWidget>& slot = *SlotOfPane(id);
    if (slot) {
        Focus(slot, 0);
        return;
    }
    BlankPage(kSearchSidePanel);
    OpenPane(id);
}

// The search the department page's button asked for: primetime, extended or custom listings.
void OpenListingsSearch(int, const CmdArg&) {
    RoutingState& r = Routing();
    // Both slots are tested because this one command can open either kind of pane.
    if (S().hwndListingsSearch || S().hwndCalSearch)
        return;
    QWidget* pane = nullptr;
    BlankPage(kSearchSidePanel);
    if (SelectionCode() == code::PrimetimeButton) {
        // Lets the hits rename the page: OpenHitList finds a page already open and copies this
        // flag into fHitListTitle. The two other searches leave it as it was.
        r.fSearchWithHits = true;
        pane = OpenPane(pane::PrimetimeSearch);
        TitleAndField(pane, QStringLiteral("Tonight's Primetime Listings"));
    } else if (SelectionCode() == code::ExtendedListingsButton) {
        pane = OpenPane(pane::CalSearch);
        TitleAndField(pane, QStringLiteral("Extended Listings"));
    } else {
        pane = OpenPane(pane::ListingsSearch);
        SetPageTitle(QStringLiteral("Custom Listings"));
    }
    // Posted, not sent, so the pane handles it from the event loop, after this handler has
    // returned with the pane and its title in place.
    PostCommand(pane, cmd::PaneReady);
}

void OpenGuideSearch(int, const CmdArg&) {
    WindowSlots& s = S();
    if (s.hwndGuideSearch) {
        Focus(s.hwndGuideSearch, ctl::MainList);
        return;
    }
    // Set before BlankPage, which makes the blank page of the current department.
    Routing().nPageCode = code::ListingsArea;
    BlankPage(kSearchSidePanel);
    OpenPane(pane::GuideSearch);
    // For the user golden1 the field reads "Personal Zelvo for golden1". Only the pane's own field
    // is set here, not the page title.
    SetField(s.hwndGuideSearch, ctl::Title,
             QStringLiteral("Personal Zelvo for ") + QString::fromLatin1(settings::Get("UserID").c_str()));
    PostCommand(s.hwndGuideSearch, cmd::PaneReady);
}

// The multi drop-down search; the passed value is the parser's page id (2 to 4 lists, else 5).
void OpenMultiCombo(int, const CmdArg& arg) {
    WindowSlots& s = S();
    if (s.hwndMultiCombo) {
        Focus(s.hwndMultiCombo, 0);
        return;
    }
    BlankPage(kSearchSidePanel);
    OpenPane(pane::MultiCombo);
    // Sent straight to the pane, so it does not pass through the table, where the same command
    // numbers open the Search form instead. Example: PageMultiList3 sends OpenSearch3, and a value
    // that matches none of the three sends OpenSearch5.
    SendCommand(s.hwndMultiCombo, arg.value == PageMultiList2   ? cmd::OpenSearch2
                                  : arg.value == PageMultiList3 ? cmd::OpenSearch3
                                  : arg.value == PageMultiList4 ? cmd::OpenSearch4
                                                                : cmd::OpenSearch5);
}

// The search form of pages 1 to 6: the command goes on to the new form.
void OpenSearch(int id, const CmdArg& arg) {
    WindowSlots& s = S();
    // The check looks only at the slot, not at which of the six forms is open: a command for
    // another form just moves the focus to the input of the present one.
    if (s.hwndSearch) {
        Focus(s.hwndSearch, ctl::Input);
        return;
    }
    BlankPage(kSearchSidePanel);
    OpenPane(pane::Search);
    // The original command number goes along, since it is what tells the six forms apart. The form
    // gets it before it is shown, so the user does not see it unprepared.
    Forward(s.hwndSearch, id, arg);
    if (s.hwndSearch)
        s.hwndSearch->show();
}

void OpenGrid(int, const CmdArg&) {
    // The grid has its own side-panel width; apart from that it opens like the other searches, on
    // a fresh blank page.
    if (S().hwndGrid) {
        Focus(S().hwndGrid, 0);
        return;
    }
    BlankPage(kGridSidePanel);
    OpenPane(pane::Grid);
}

// The download pane takes the hit list's place.
void OpenDownload(int, const CmdArg&) {
    WindowSlots& s = S();
    if (s.hwndDownloadPane)
        return;
    // The hit list is hidden, not closed, so its lines survive the download. The two CloseDownload
    // rows undo this: the first closes this pane, the second shows the hit list again.
    OpenPane(pane::Download);
    if (s.hwndHitList)
        s.hwndHitList->hide();
}

// --- Compound cases: hit lists -----------------------------------------------------------------

// The three hit lists (listings and search hits, listings lines, the mail list's hits).
void OpenHitList(int id, const CmdArg& arg) {
    RoutingState& r = Routing();
    WindowSlots& s = r.windows;
    // Three starting points. On an open page, the hits may rename it only if the search allowed
    // that. The mail hit list without a page gets a TV page and leaves the title flag alone. Other
    // hit lists get a blank page, and since nothing has named it yet, the hits may.
    if (s.hwndPage) {
        r.fHitListTitle = r.fSearchWithHits;
    } else if (id == cmd::OpenMailHitList) {
        TvPage(arg, 0);
    } else {
        BlankPage(kSearchSidePanel);
        r.fHitListTitle = true;
    }
    // An open hit list is used again, whatever kind it is; emptying it is left to the separate
    // HitListClear command.
    if (s.hwndHitList) {
        Focus(s.hwndHitList, ctl::MainList);
    } else {
        if (id == cmd::OpenMailHitList) {
            // The mail pane goes first, then the page changes its buttons, and only then does the
            // hit list open.
            ClosePane(s.hwndMail);
            SendCommand(s.hwndPage, cmd::RowMailHitList);
            OpenPane(pane::MailHitList);
        } else {
            // Hits that come without a search still get a search pane beside them, a blank one.
            // The flag is set so that a later hit list on this same page may rename it as well.
            if (!AnySearchOpen()) {
                r.fSearchWithHits = true;
                OpenPane(pane::BlankSearch);
            }
            // The command number serves as the pane kind here, for listings and for search hits
            // alike.
            OpenPane(id);
        }
        if (r.fHitListTitle)
            SendCommand(s.hwndHitList, cmd::HitListTitleFollows);
    }
    // Painting stays off while the lines arrive one command at a time. The RedrawOn row of
    // HitListShown turns it on again; until that command comes, the added lines are not painted.
    SetRedraw(s.hwndHitList, ctl::MainList, false);
}

// With the personal guide search open, the chosen listings go to the guide, and My Guide opens.
void StoreGuidePicks(int, const CmdArg&) {
    // HitListDone comes at the end of any hit list, so without an open guide search there is
    // nothing to store and My Guide must not open.
    if (!S().hwndGuideSearch)
        return;
    // The store may be unset, and calling an empty std::function throws. My Guide is asked for
    // either way, but posted, so the picks are stored before it opens.
    if (GuideStore())
        GuideStore()(S().hwndHitList);
    PostCommand(MainFrame(), cmd::OpenMyGuide);
}

// A listings line: the text in the hidden list, the index it got as a line of the shown one.
void AddListingEntry(int, const CmdArg& arg) {
    QWidget* hits = S().hwndHitList;
    // The result is the line's position in the hidden list, or -1 when there is no hit list; then
    // the shown list must not get a row either.
    const int index = AddLine(hits, ctl::HiddenList, Text(arg));
    if (index < 0)
        return;
    // The shown row carries that position both as its text and as user data. The fourth line is
    // stored at 3 and shown as "3", so the full text can be found from the row itself. The list
    // takes ownership of the item.
    if (auto* list = FindControlAs<QListWidget>(hits, ctl::MainList)) {
        auto* item = new QListWidgetItem(QString::number(index));
        item->setData(Qt::UserRole, index);
        list->addItem(item);
    }
}

void ShowHitCount(int, const CmdArg& arg) {
    // A count of 42 gives "Total Items: 42" and a line feed. The field is filled before it is made
    // visible.
    SetField(S().hwndHitList, ctl::Count, QStringLiteral("Total Items: %1\n").arg(arg.value));
    ShowControl(S().hwndHitList, ctl::Count, true);
}

// --- Compound cases: chat, talk show and guide panes -------------------------------------------

void OpenChatRooms(int, const CmdArg& arg) {
    WindowSlots& s = S();
    if (s.hwndChatRooms) {
        Focus(s.hwndChatRooms, ctl::MainList);
        return;
    }
    // TvPage keeps a page that is already open and sends its first command only to a page it
    // makes. Passing 0 here and sending the row command separately gives both a new and a kept
    // page the right buttons.
    TvPage(arg, 0);
    OpenPane(pane::ChatRooms);
    SendCommand(s.hwndPage, cmd::RowChatRooms);
    ShowPage(s.hwndPage);
}

void OpenGroupChat(int, const CmdArg& arg) {
    WindowSlots& s = S();
    // Everything up to the focus call is for a pane that does not exist yet. When the chat is
    // open, the command only moves the focus to its input.
    if (!s.hwndGroupChat) {
        TvPage(arg, 0);
        SendCommand(s.hwndPage, cmd::RowGroupChat);
        OpenPane(pane::GroupChat);
        if (s.hwndGroupChat)
            s.hwndGroupChat->show();
    }
    Focus(s.hwndGroupChat, ctl::Input);
}

// The chat headers and panel clearing go to the group chat, or to the talk show when none is open.
void ForwardToChatOrTalkShow(int id, const CmdArg& arg) {
    // With both panes open the group chat alone gets the command. The rows name the GroupChat
    // slot, but the choice made here is what counts.
    Forward(S().hwndGroupChat ? S().hwndGroupChat : S().hwndTalkShow, id, arg);
}

void OpenChatEdit(int, const CmdArg& arg) {
    WindowSlots& s = S();
    if (s.hwndChatEdit)
        return;
    // A page left by another pane (the pager reached from the rooms list) still shows that pane's
    // row: it gives way to the one-on-one buttons, as a new page gets them.
    const bool pageWasOpen = s.hwndPage != nullptr;
    TvPage(arg, cmd::RowChatEdit);
    // A new page already got its buttons from TvPage, so only a kept one is told here. The class
    // check leaves out pages that are not TV pages.
    if (pageWasOpen && WindowClassName(s.hwndPage) == QLatin1String("vexaTVPage"))
        SendCommand(s.hwndPage, cmd::RowChatEdit);
    OpenPane(pane::ChatEdit);
}

void OpenTalkShow(int, const CmdArg& arg) {
    RoutingState& r = Routing();
    WindowSlots& s = r.windows;
    if (!s.hwndTalkShow) {
        TvPage(arg, 0);
        SendCommand(s.hwndPage, cmd::RowTalkShow);
        OpenPane(pane::TalkShow);
        if (s.hwndTalkShow)
            s.hwndTalkShow->show();
    }
    // Also runs when the talk show was already open. The mode is taken out and cleared before it
    // is sent, so it is delivered once, and both the page and the pane hear of it.
    if (r.nPendingTalkShow) {
        const int pending = r.nPendingTalkShow;
        r.nPendingTalkShow = 0;
        SendCommand(s.hwndPage, pending);
        SendCommand(s.hwndTalkShow, pending);
    }
}

// Kept for the talk show that is yet to open; an open one takes it at once.
void TalkShowMode(int id, const CmdArg& arg) {
    WindowSlots& s = S();
    // Only the command number is kept for later, not its argument, and only the last one: a second
    // mode that arrives before the pane opens replaces the first.
    if (s.hwndTalkShow) {
        Forward(s.hwndPage, id, arg);
        Forward(s.hwndTalkShow, id, arg);
    } else {
        Routing().nPendingTalkShow = id;
    }
}

// A viewer's question: the talk show's question panel is cleared first.
void ClearTalkShowQuestion(int, const CmdArg&) {
    // The table runs this before the row that forwards TalkShow2 to the pane, so the clearing
    // comes first and cannot wipe out what that command brings.
    SendCommand(S().hwndTalkShow, cmd::ClearPanel, 0x30000);
}

// The three guide commands share one slot, so an open guide of any kind is focused and not
// replaced. Otherwise the command number is the pane kind, and an open page is kept as it is.
void OpenGuidePane(int id, const CmdArg& arg) {
    WindowSlots& s = S();
    if (s.hwndGuide) {
        Focus(s.hwndGuide, ctl::Button1);
    } else {
        if (!s.hwndPage)
            TvPage(arg, 0);
        OpenPane(id);
    }
    // Only the plain guide brings the page to the front; the chat and mail guides leave that to
    // others.
    if (id == cmd::OpenGuide)
        ShowPage(s.hwndPage);
}

// --- Compound cases: mail, forum and message panes ---------------------------------------------

void OpenMail(int, const CmdArg& arg) {
    if (S().hwndMail)
        return;
    // Set before TvPage so that a page made there can use the width. RowMail reaches only a newly
    // made page; one that was open keeps the buttons it has.
    Routing().nSidePanelWidth = kCommunitySidePanel;
    TvPage(arg, cmd::RowMail);
    OpenPane(pane::Mail);
}

void OpenMailWrite(int, const CmdArg& arg) {
    WindowSlots& s = S();
    if (s.hwndMailWrite) {
        Focus(s.hwndMailWrite, ctl::Input);
        return;
    }
    TvPage(arg, 0);
    // Sent separately, unlike in OpenMail, so a page kept from another pane changes to the
    // writer's buttons as well.
    SendCommand(s.hwndPage, cmd::RowMailWrite);
    OpenPane(pane::MailWrite);
}

// Makes no page of its own, unlike OpenMailWrite; it changes the buttons of the page that is
// there. An open profile is left alone, without even a focus change.
void OpenMailProfile(int, const CmdArg&) {
    WindowSlots& s = S();
    if (s.hwndMailProfile)
        return;
    SendCommand(s.hwndPage, cmd::RowMailProfile);
    OpenPane(pane::MailProfile);
    Focus(s.hwndMailProfile, ctl::Input2);
}

// The forum list (made when needed) in its forums state, its list emptied.
void OpenForums(int, const CmdArg& arg) {
    WindowSlots& s = S();
    if (!s.hwndForumList) {
        Routing().nSidePanelWidth = kCommunitySidePanel;
        TvPage(arg, 0);
        OpenPane(pane::ForumList);
    }
    // From here on a new list and an open one are treated alike, so the command also leads back
    // from a forum's topics: it takes back the mode set by ForumMessages and clears out old lines
    // before new ones are added.
    SendCommand(s.hwndPage, cmd::RowForums);
    SendCommand(s.hwndForumList, cmd::PaneSecondMode);
    EmptyList(s.hwndForumList, ctl::MainList);
    ShowControl(s.hwndForumList, ctl::Header, false);
}

void OpenMessage(int, const CmdArg&) {
    WindowSlots& s = S();
    // With a message already open, page and pane are only switched to reading, and the text
    // commands that follow overwrite its fields. Closing and reopening the pane is not needed.
    if (s.hwndMessage) {
        SendCommand(s.hwndPage, cmd::ShowReading);
        SendCommand(s.hwndMessage, cmd::ShowReading);
        return;
    }
    ClosePane(s.hwndMail);
    OpenPane(pane::Message);
    SendCommand(s.hwndPage, cmd::RowMessage);
}

void OpenSecondMessage(int, const CmdArg&) {
    WindowSlots& s = S();
    // Both message kinds use the same slot, so this may find a pane that OpenMessage made. The
    // delete and reply buttons belong to the page, not the pane, and are therefore shown on
    // hwndPage.
    if (s.hwndMessage) {
        SendCommand(s.hwndMessage, cmd::ShowReading);
        SendCommand(s.hwndPage, cmd::ShowReading);
        ShowControl(s.hwndPage, ctl::DeleteButton, true);
        ShowControl(s.hwndPage, ctl::ReplyButton, true);
        Focus(s.hwndPage, ctl::ReplyButton);
        return;
    }
    ClosePane(s.hwndMail);
    OpenPane(pane::SecondMessage);
    SendCommand(s.hwndPage, cmd::RowMessage);
    // Comes after RowMessage, so the button is visible whatever that command did to the row.
    ShowControl(s.hwndPage, ctl::DeleteButton, true);
}

// Short for rows that call a handler; it is undefined again after the table. It takes no span, so
// the OpenSearch2 row, which covers five commands, is written out with its handler and the
// handler's name.
#define CALL ZLVO_ROUTE_CALL

// The table. Rows of one command run in this order.
const RouteRow kRoutes[] = {
    // Pages and department pages.
    CALL(cmd::DepartmentPage, Slot::DeptPage, DepartmentPage),
    CALL(cmd::Welcome, Slot::Cover, Welcome),
    CALL(cmd::FocusCover, Slot::Cover, FocusCover),
    CALL(cmd::MailWaiting, Slot::Cover, SetCoverMark),
    {cmd::MailWaiting, Slot::Cover, Act::Forward},
    {cmd::MailSeen, Slot::Cover, Act::Forward},
    CALL(cmd::MailSeen, Slot::Cover, ClearCoverMark),
    {cmd::ShowCover, Slot::Cover, Act::ShowPage},
    {cmd::PagesWaiting, Slot::Cover, Act::Forward},
    {cmd::PageTitle, Slot::Page, Act::PageTitle},
    {cmd::TalkShowTitle, Slot::Page, Act::PageTitle},
    CALL(cmd::HitListPageTitle, Slot::Page, HitListPageTitle),
    CALL(cmd::OpenHostViewer, Slot::HostViewer, OpenHostViewer),
    {cmd::ViewerRecordText, Slot::HostViewer, Act::Forward},
    {cmd::ViewerRecordComplete, Slot::HostViewer, Act::Forward},
    CALL(cmd::PendingClip, Slot::None, RememberPendingClip),
    CALL(cmd::PendingClipName, Slot::None, RememberClipName),
    CALL(cmd::ClosePanes, Slot::Page, ClosePanes),

    // Search and listing panes.
    CALL(cmd::OpenHoroscope, Slot::Horoscope, OpenHoroscope),
    CALL(cmd::OpenListSearch, Slot::ListSearch, OpenSearchOnBlankPage),
    CALL(cmd::OpenComboSearch, Slot::ComboSearch, OpenSearchOnBlankPage),
    CALL(cmd::OpenCalSearch, Slot::CalSearch, OpenSearchOnBlankPage),
    CALL(cmd::OpenListingsSearch, Slot::ListingsSearch, OpenListingsSearch),
    {cmd::ListSearchReady, Slot::ListSearch, Act::SelectFirst, ctl::PickList},
    {cmd::ComboSearchReady, Slot::ComboSearch, Act::Focus, ctl::DropDown},
    {cmd::ComboSearchReady, Slot::ComboSearch, Act::Post, cmd::PaneReady},
    {cmd::ListSearchTitle, Slot::ListSearch, Act::TitleAndField, ctl::Title},
    {cmd::ComboSearchTitle, Slot::ComboSearch, Act::TitleAndField, ctl::Title},
    {cmd::ListSearchDescription, Slot::ListSearch, Act::SetField, ctl::Instruction},
    {cmd::ComboSearchDescription, Slot::ComboSearch, Act::SetField, ctl::Instruction},
    {cmd::CalSearchDescription, Slot::CalSearch, Act::SetField, ctl::Instruction},
    {cmd::MultiComboDescription, Slot::MultiCombo, Act::SetField, ctl::Instruction},
    {cmd::ListSearchItem, Slot::ListSearch, Act::AddLine, ctl::PickList},
    {cmd::ComboSearchItem, Slot::ComboSearch, Act::AddLine, ctl::DropDown},
    {cmd::CalSearchReady, Slot::CalSearch, Act::Post, cmd::PaneReady},
    {cmd::CalSearchTitle, Slot::CalSearch, Act::TitleAndField, ctl::Title},
    CALL(cmd::OpenGuideSearch, Slot::GuideSearch, OpenGuideSearch),
    CALL(cmd::OpenMultiCombo, Slot::MultiCombo, OpenMultiCombo),
    {cmd::MultiComboTitle, Slot::MultiCombo, Act::TitleAndField, ctl::Title},
    {cmd::MultiComboReady, Slot::MultiCombo, Act::Focus, ctl::DropDown},
    {cmd::MultiComboReady, Slot::MultiCombo, Act::Post, cmd::PaneReady},
    {cmd::MultiComboItem1, Slot::MultiCombo, Act::AddLine, ctl::Choice1, 5},
    {cmd::MultiComboLabel1, Slot::MultiCombo, Act::SetField, ctl::Label1, 5},
    CALL(cmd::OpenSearch, Slot::Search, OpenSearch),
    {cmd::OpenSearch2, Slot::Search, Act::Call, 0, 5, &OpenSearch, "OpenSearch"},
    {cmd::SearchTitle, Slot::Search, Act::TitleAndField, ctl::Title},
    {cmd::SearchLabel1, Slot::Search, Act::SetField, ctl::Label1, 5},
    {cmd::SearchLabel6, Slot::Search, Act::SetField, ctl::Label6},
    {cmd::SearchDescription, Slot::Search, Act::Nothing},
    {cmd::SearchReady, Slot::Search, Act::Focus, ctl::Input},
    {cmd::SearchReady, Slot::Search, Act::Post, cmd::PaneReady},
    CALL(cmd::OpenGrid, Slot::Grid, OpenGrid),
    {cmd::GridHits, Slot::Grid, Act::Forward},
    {cmd::GridPage, Slot::Grid, Act::Forward},
    {cmd::GridListEnd, Slot::Grid, Act::Forward},
    {cmd::GridValue, Slot::Grid, Act::Forward},
    {cmd::GridEntry, Slot::Grid, Act::Forward},
    {cmd::GridTitle, Slot::Grid, Act::TitleAndField, ctl::Title},
    {cmd::GridTitle, Slot::Grid, Act::Post, cmd::PaneReady},
    CALL(cmd::OpenDownload, Slot::Download, OpenDownload),
    {cmd::DownloadRecord, Slot::Download, Act::SetField, ctl::Heading},
    {cmd::DownloadTitle, Slot::Download, Act::SetField, ctl::Title},
    {cmd::CloseDownload, Slot::Download, Act::Close},
    {cmd::CloseDownload, Slot::HitList, Act::Show},

    // Hit lists.
    CALL(cmd::OpenHitList, Slot::HitList, OpenHitList),
    CALL(cmd::OpenListingsHitList, Slot::HitList, OpenHitList),
    CALL(cmd::OpenMailHitList, Slot::HitList, OpenHitList),
    {cmd::HitColumnHeading, Slot::HitList, Act::Show, ctl::Heading},
    {cmd::HitEntry, Slot::HitList, Act::AddLine, ctl::MainList},
    {cmd::HitListShown, Slot::HitList, Act::SelectFirst, ctl::MainList},
    {cmd::HitListShown, Slot::HitList, Act::RedrawOn, ctl::MainList},
    {cmd::HitListDone, Slot::HitList, Act::Hide, ctl::Button1},
    {cmd::HitListDone, Slot::HitList, Act::Hide, ctl::Button1Label},
    CALL(cmd::HitListDone, Slot::GuideSearch, StoreGuidePicks),
    {cmd::CloseHitList, Slot::HitList, Act::Close},
    {cmd::HitListClear, Slot::HitList, Act::EmptyList, ctl::MainList},
    {cmd::HitDescription, Slot::HitList, Act::SetField, ctl::Title},
    CALL(cmd::ListingEntry, Slot::HitList, AddListingEntry),
    CALL(cmd::HitCount, Slot::HitList, ShowHitCount),

    // Chat, talk show and guide panes.
    CALL(cmd::OpenChatRooms, Slot::ChatRooms, OpenChatRooms),
    {cmd::ChatRoomsEnd, Slot::ChatRooms, Act::SelectFirst, ctl::MainList},
    {cmd::RoomLine, Slot::ChatRooms, Act::AddLine, ctl::MainList},
    {cmd::RoomDescription, Slot::ChatRooms, Act::SetField, ctl::Text1},
    {cmd::ChatRoomsTitle, Slot::ChatRooms, Act::TitleAndField, ctl::Title},
    {cmd::CloseChatRooms, Slot::ChatRooms, Act::Close},
    CALL(cmd::OpenGroupChat, Slot::GroupChat, OpenGroupChat),
    {cmd::GroupChatLine0, Slot::GroupChat, Act::SetField, ctl::Text1, 6},
    {cmd::CloseGroupChat, Slot::GroupChat, Act::Send, cmd::PaneLeaving},
    {cmd::CloseGroupChat, Slot::GroupChat, Act::Close},
    {cmd::GroupChatEntry, Slot::GroupChat, Act::Forward},
    CALL(cmd::ChatHeaderText, Slot::GroupChat, ForwardToChatOrTalkShow),
    CALL(cmd::ClearPanel, Slot::GroupChat, ForwardToChatOrTalkShow),
    CALL(cmd::ChatHeaderPanel, Slot::GroupChat, ForwardToChatOrTalkShow),
    {cmd::OpenChatEdit, Slot::Cover, Act::Send, cmd::PagerNoticeOff},
    CALL(cmd::OpenChatEdit, Slot::ChatEdit, OpenChatEdit),
    {cmd::ChatUser, Slot::ChatEdit, Act::AddLine, ctl::MainList},
    {cmd::ChatUserListClear, Slot::ChatEdit, Act::EmptyList, ctl::MainList},
    {cmd::PrivateHeader, Slot::ChatEdit, Act::SetField, ctl::Header},
    {cmd::ProfileTitle, Slot::ChatEdit, Act::SetField, ctl::Header},
    {cmd::PrivateMessage, Slot::ChatEdit, Act::SetField, ctl::Text3},
    {cmd::PrivatePrompt, Slot::ChatEdit, Act::SetField, ctl::Text2},
    {cmd::ProfileHeader, Slot::ChatEdit, Act::SetField, ctl::Text2},
    {cmd::ProfileText, Slot::ChatEdit, Act::Forward},
    {cmd::PartnerGone, Slot::ChatEdit, Act::Forward},
    {cmd::ProfileName, Slot::ChatEdit, Act::Forward},
    {cmd::ChatPager, Slot::Page, Act::Forward, 0, 6},
    {cmd::ChatPager, Slot::ChatEdit, Act::Forward, 0, 6},
    {cmd::CloseChatEdit, Slot::ChatEdit, Act::Close},
    CALL(cmd::OpenTalkShow, Slot::TalkShow, OpenTalkShow),
    CALL(cmd::TalkShowMaySpeak, Slot::TalkShow, TalkShowMode),
    CALL(cmd::TalkShowMayNotSpeak, Slot::TalkShow, TalkShowMode),
    {cmd::TalkShow1, Slot::Page, Act::Forward},
    {cmd::TalkShow1, Slot::TalkShow, Act::Forward},
    {cmd::TalkShow3, Slot::Page, Act::Forward},
    {cmd::TalkShow3, Slot::TalkShow, Act::Forward},
    {cmd::TalkShow2, Slot::Page, Act::Forward},
    CALL(cmd::TalkShow2, Slot::TalkShow, ClearTalkShowQuestion),
    {cmd::TalkShow2, Slot::TalkShow, Act::Forward},
    {cmd::TalkShowHeading1, Slot::TalkShow, Act::SetField, ctl::Label1, 2},
    {cmd::TalkShowLine0, Slot::TalkShow, Act::SetField, ctl::Text1, 5},
    {cmd::CloseTalkShow, Slot::TalkShow, Act::Send, cmd::PaneLeaving},
    {cmd::CloseTalkShow, Slot::TalkShow, Act::Close},
    CALL(cmd::OpenGuide, Slot::Guide, OpenGuidePane),
    CALL(cmd::OpenChatGuide, Slot::Guide, OpenGuidePane),
    CALL(cmd::OpenMailGuide, Slot::Guide, OpenGuidePane),
    {cmd::GuideTitle, Slot::Guide, Act::SetField, ctl::Title},
    {cmd::GuideText, Slot::Guide, Act::SetField, ctl::Input},
    {cmd::GuidePage, Slot::Guide, Act::Nothing},
    {cmd::CloseGuide, Slot::Guide, Act::Close},

    // Mail, forum and message panes.
    CALL(cmd::OpenMail, Slot::Mail, OpenMail),
    {cmd::UserListEntry, Slot::Mail, Act::AddLine, ctl::SecondList},
    {cmd::UserListFirst, Slot::Mail, Act::SelectFirst, ctl::SecondList},
    {cmd::UserListClear, Slot::Mail, Act::EmptyList, ctl::SecondList},
    {cmd::PaneButtons, Slot::Mail, Act::Nothing},
    {cmd::MailListButtons1, Slot::Mail, Act::Send, cmd::MailListSelect},
    {cmd::MailListButtons2, Slot::Mail, Act::Send, cmd::MailListPick},
    {cmd::UserListEnd, Slot::Page, Act::Forward},
    {cmd::UserListEnd, Slot::Mail, Act::Show},
    {cmd::UserListEnd, Slot::Mail, Act::Forward},
    {cmd::UserList, Slot::Page, Act::Forward},
    {cmd::UserList, Slot::Mail, Act::Show},
    {cmd::UserList, Slot::Mail, Act::Forward},
    {cmd::WriteText, Slot::Page, Act::Forward},
    {cmd::WriteText, Slot::Mail, Act::Show},
    {cmd::WriteText, Slot::Mail, Act::Forward},
    {cmd::MailProfileExtra, Slot::Mail, Act::Forward},
    CALL(cmd::OpenMailWrite, Slot::MailWrite, OpenMailWrite),
    {cmd::MailWriteText, Slot::MailWrite, Act::Show, ctl::Label1},
    {cmd::MailWriteText, Slot::MailWrite, Act::Show, ctl::Text1},
    {cmd::MailWriteText, Slot::MailWrite, Act::SetField, ctl::Text1},
    {cmd::MailTo, Slot::MailWrite, Act::SetField, ctl::Header},
    {cmd::MailTo, Slot::MailWrite, Act::Focus, ctl::Input2},
    CALL(cmd::OpenMailProfile, Slot::MailProfile, OpenMailProfile),
    {cmd::MailProfileText, Slot::MailProfile, Act::SetField, ctl::Input},
    CALL(cmd::OpenForums, Slot::ForumList, OpenForums),
    {cmd::ForumTopic, Slot::ForumList, Act::AddLine, ctl::MainList},
    {cmd::ForumTopicsEnd, Slot::ForumList, Act::SelectFirst, ctl::MainList},
    {cmd::ForumMessagesEnd, Slot::ForumList, Act::SelectFirst, ctl::SecondList},
    {cmd::ForumMessage, Slot::ForumList, Act::AddLine, ctl::SecondList},
    {cmd::ForumMessages, Slot::Page, Act::Send, cmd::RowForumMessages},
    {cmd::ForumMessages, Slot::ForumList, Act::Send, cmd::PaneTopicsMode},
    {cmd::ForumMessages, Slot::ForumList, Act::EmptyList, ctl::SecondList},
    {cmd::ForumMessages, Slot::ForumList, Act::Show, ctl::SecondList},
    {cmd::ForumTitle, Slot::ForumList, Act::TitleAndField, ctl::Title},
    {cmd::ForumDescription, Slot::ForumList, Act::SetField, ctl::Text1},
    {cmd::CloseForums, Slot::ForumList, Act::Close},
    CALL(cmd::OpenMessage, Slot::Message, OpenMessage),
    CALL(cmd::OpenSecondMessage, Slot::Message, OpenSecondMessage),
    {cmd::SenderLine, Slot::Message, Act::SetField, ctl::Header},
    {cmd::MessageText, Slot::Message, Act::SetField, ctl::Text1},
    {cmd::MessageTitle, Slot::Message, Act::SetField, ctl::Title},
    {cmd::MessageFooter, Slot::Message, Act::Forward},
    {cmd::MessageName, Slot::Message, Act::Forward},
    {cmd::MessageListPage, Slot::Message, Act::Forward},
    {cmd::SecondMessageFooter, Slot::Message, Act::Forward},
    {cmd::WriteName, Slot::Message, Act::Forward},
    {cmd::CloseMessage, Slot::Message, Act::Close},
};

#undef CALL

// The rows of each command, in table order.
const std::multimap<int, const RouteRow*>& RowsByCommand() {
    // A row with a span is entered once for each command it covers: MultiComboItem1 with span 5 is
    // found under that number and the four after it. A multimap keeps equal keys in the order of
    // insertion, so the rows of one command stay in table order. The pointers remain valid because
    // kRoutes is never moved or freed.
    static const std::multimap<int, const RouteRow*> rows = [] {
        std::multimap<int, const RouteRow*> m;
        for (const RouteRow& row : kRoutes)
            for (int n = 0; n < row.span; ++n)
                m.emplace(row.command + n, &row);
        return m;
    }();
    return rows;
}

void Run(const RouteRow& row, int id, const CmdArg& arg) {
    // How far the command lies into the row's span. For SearchLabel1 + 2 this is 2, and the
    // control below becomes ctl::Label1 + 2.
    const int n = id - row.command;
    // In Send and Post rows this field holds a command, which must not be shifted. A zero stays
    // zero as well, because it stands for the pane itself; otherwise the second command of a span
    // would address control 1.
    const int control =
        row.control && row.action != Act::Send && row.action != Act::Post ? row.control + n : row.control;
    // Looked up again for each row, so a row sees panes that an earlier row of the same command
    // opened or closed. The window is null when the pane is not open.
    QWidget* w = row.slot == Slot::None ? nullptr : SlotWindow(row.slot).data();
    switch (row.action) {
    case Act::Call:
        // The handler gets the command that arrived, not the first of the span, so OpenSearch can
        // tell its forms apart.
        row.handler(id, arg);
        break;
    case Act::Nothing:
        break;
    case Act::Forward:
        // Passes on the arriving command with its argument, whereas Send below gives the pane a
        // different command, named by the row, and no argument.
        Forward(w, id, arg);
        break;
    case Act::Send:
        SendCommand(w, control);
        break;
    case Act::Post:
        // Runs from the event loop, after the remaining rows of this command.
        PostCommand(w, control);
        break;
    case Act::SetField:
        SetField(w, control, Text(arg));
        break;
    case Act::TitleAndField:
        // Without the check, a title that arrives after its pane was closed would rename the page
        // that now belongs to another pane.
        if (w) {
            SetPageTitle(Text(arg));
            SetField(w, control, Text(arg));
        }
        break;
    case Act::PageTitle:
        SetPageTitle(Text(arg));
        break;
    case Act::AddLine:
        AddLine(w, control, Text(arg));
        break;
    case Act::SelectFirst:
        SelectFirst(w, control);
        break;
    case Act::EmptyList:
        EmptyList(w, control);
        break;
    case Act::Focus:
        Focus(w, control);
        break;
    case Act::Show:
        ShowControl(w, control, true);
        break;
    case Act::Hide:
        ShowControl(w, control, false);
        break;
    case Act::RedrawOn:
        // The counterpart of the SetRedraw call at the end of OpenHitList.
        SetRedraw(w, control, true);
        break;
    case Act::Close:
        // Takes the slot itself and not `w`, because closing also has to empty the slot.
        ClosePane(SlotWindow(row.slot));
        break;
    case Act::ShowPage:
        ShowPage(w);
        break;
    }
}

} // namespace

// The span looks straight into the static table, so it stays valid for the whole run.
std::span<const RouteRow> RouteTable() {
    return kRoutes;
}

// Gives a reference, so a caller can fill or empty the slot as well as read it. A new Slot value
// needs a case here and a name in SlotName.
QPointer<QWidget>& SlotWindow(Slot slot) {
    WindowSlots& s = S();
    switch (slot) {
    case Slot::None:
        break;
    case Slot::Page:
        return s.hwndPage;
    case Slot::Cover:
        return s.hwndCover;
    case Slot::DeptPage:
        return s.hwndDeptPage;
    case Slot::HostViewer:
        return s.hwndHostViewer;
    case Slot::Search:
        return s.hwndSearch;
    case Slot::Horoscope:
        return s.hwndHoroscope;
    case Slot::ListSearch:
        return s.hwndListSearch;
    case Slot::ComboSearch:
        return s.hwndComboSearch;
    case Slot::MultiCombo:
        return s.hwndMultiCombo;
    case Slot::ListingsSearch:
        return s.hwndListingsSearch;
    case Slot::CalSearch:
        return s.hwndCalSearch;
    case Slot::GuideSearch:
        return s.hwndGuideSearch;
    case Slot::Grid:
        return s.hwndGrid;
    case Slot::Download:
        return s.hwndDownloadPane;
    case Slot::HitList:
        return s.hwndHitList;
    case Slot::ChatRooms:
        return s.hwndChatRooms;
    case Slot::GroupChat:
        return s.hwndGroupChat;
    case Slot::ChatEdit:
        return s.hwndChatEdit;
    case Slot::TalkShow:
        return s.hwndTalkShow;
    case Slot::Guide:
        return s.hwndGuide;
    case Slot::ForumList:
        return s.hwndForumList;
    case Slot::Mail:
        return s.hwndMail;
    case Slot::MailWrite:
        return s.hwndMailWrite;
    case Slot::MailProfile:
        return s.hwndMailProfile;
    case Slot::Message:
        return s.hwndMessage;
    }
    static QPointer<QWidget> none;
    // Slot::None still needs something to refer to. It is set to null on each call, so a window
    // that a caller stored there does not show up for the next one.
    none = nullptr;
    return none;
}

// The enum value is the index, so the names have to stand in the order of the enumerators. There
// is no range check: a value added without a name would read past the array.
const char* SlotName(Slot slot) {
    static const char* const kNames[] = {
        "None",       "Page",        "Cover",      "DeptPage",       "HostViewer", "Search",      "Horoscope",
        "ListSearch", "ComboSearch", "MultiCombo", "ListingsSearch", "CalSearch",  "GuideSearch", "Grid",
        "Download",   "HitList",     "ChatRooms",  "GroupChat",      "ChatEdit",   "TalkShow",    "Guide",
        "ForumList",  "Mail",        "MailWrite",  "MailProfile",    "Message"};
    return kNames[static_cast<int>(slot)];
}

// Indexed by the enum value in the same way, and under the same condition, as SlotName.
const char* ActName(Act action) {
    static const char* const kNames[] = {"Call",      "Nothing",       "Forward",   "Send",    "Post",
                                         "SetField",  "TitleAndField", "PageTitle", "AddLine", "SelectFirst",
                                         "EmptyList", "Focus",         "Show",      "Hide",    "RedrawOn",
                                         "Close",     "ShowPage"};
    return kNames[static_cast<int>(action)];
}

// Builds one line from the command, slot and action, plus the detail that matters for the action.
// For SearchLabel1 + 2 it names the slot Search, the action SetField and the label of ctl::Label1
// + 2, the same control Run would use.
std::string DescribeRoute(const RouteRow& row, int command) {
    std::string s = CommandLabel(command) + ": " + SlotName(row.slot) + " " + ActName(row.action);
    const int n = command - row.command;
    switch (row.action) {
    case Act::Call:
        s += std::string(" ") + row.handlerName;
        break;
    case Act::Send:
    // These rows hold a command in the control field, so it is labelled as one and not shifted by
    // the span.
    case Act::Post:
        s += " " + CommandLabel(row.control);
        break;
    default:
        if (row.control)
            s += " " + ControlLabel(row.control + n);
        break;
    }
    return s;
}

std::intptr_t RouteCommand(int id, const CmdArg& arg) {
    // An id without rows gives an empty range and does nothing. A handler may send further
    // commands that come back in here; the map does not change once built, so the iterators stay
    // valid. The result is 0 in each case, as rows have none to give.
    const auto [first, last] = RowsByCommand().equal_range(id);
    for (auto it = first; it != last; ++it)
        Run(*it->second, id, arg);
    return 0;
}

const std::vector<int>& RoutedCommands() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        // The map is sorted by command, so equal numbers stand next to each other and a look at
        // the last entry is enough: HitListDone has three rows but is listed once.
        for (const auto& [command, row] : RowsByCommand())
            if (v.empty() || v.back() != command)
                v.push_back(command);
        return v;
    }();
    return ids;
}

void InstallWindowRouting() {
    // Each command is registered once, however many rows it has, since RouteCommand runs them all.
    // The callback holds its own copy of the number.
    for (int id : RoutedCommands())
        RegisterFrameCommand(id, [id](const CmdArg& arg) { return RouteCommand(id, arg); });
    Shell().closeServiceWindows = &EndOfCall;
    // Lets the shell drop a remembered mail notice, so that the next cover does not start with the
    // mark of an earlier one.
    Shell().forgetCoverMark = [] { Routing().fCoverMark = false; };
}

} // namespace zlvo::routing
