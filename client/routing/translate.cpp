// The translation tables of the parser callbacks.
#include "routing/translate.h"

#include <map>

#include "ui/command_ids.h"
#include "vidparse.h"

namespace zlvo::routing {

namespace {
using K = FrameAction::Kind;
using P = FrameAction::Param;

// With the defaults a command goes out with value 0 and no text. `value` counts only together with
// P::Fixed, as for the multi-list pages in TranslatePage.
FrameAction Send(std::uint16_t cmd, P param = P::Zero, std::intptr_t value = 0) {
    return {K::Send, cmd, param, value};
}
FrameAction Post(std::uint16_t cmd, P param = P::Zero, std::intptr_t value = 0) {
    return {K::Post, cmd, param, value};
}
// Builds an action that sends no frame command. The command 0 is only a filler here, so whoever
// carries out the action has to look at the kind first.
FrameAction Local(K kind) {
    return {kind, 0, P::Zero, 0};
}

// Returns a copy of the row, so a caller may change its list without touching the static table. An
// unknown key gives an empty list, which means that nothing is to be done.
FrameActions Lookup(const std::map<std::uint16_t, FrameActions>& table, std::uint16_t key) {
    auto it = table.find(key);
    return it == table.end() ? FrameActions{} : it->second;
}
} // namespace

// Both menu commands are posted, so they are handled only after the callback has returned, and
// they carry the menu block handle as their value. An unknown id gives an empty list.
FrameActions TranslateMenuPage(std::uint16_t id) {
    switch (id) {
    case MenuBeep:
        return {Local(K::Beep)};
    case MenuFrames:
        return {Post(cmd::Welcome, P::Handle)};
    case MenuSubmenu:
        return {Post(cmd::DepartmentPage, P::Handle)};
    default:
        return {};
    }
}

// Tests the special ids first and falls back to the one-command table, so an early test would win
// over a table row with the same id. Apart from the beep of PageTest, every known page is sent and
// not posted, so its window is dealt with before the parser goes on.
FrameActions TranslatePage(std::uint16_t pageId) {
    // Built once, on the first call, and only read after that. Keys have to be distinct: of two
    // rows with the same id the map keeps one, without any message.
    static const std::map<std::uint16_t, std::uint16_t> single = {
        {PageListingsSearch, cmd::OpenListingsSearch},
        {PageHitList, cmd::OpenHitList},
        {PageListSearch, cmd::OpenListSearch},
        {PageHoroscope, cmd::OpenHoroscope},
        {PageSearch1, cmd::OpenSearch},
        {PageGuide, cmd::OpenGuide},
        {PagePrivateChat, cmd::OpenChatEdit},
        {PageChatRooms, cmd::OpenChatRooms},
        {PageGroupChat, cmd::OpenGroupChat},
        {PageMail, cmd::OpenMail},
        {PageMailWrite, cmd::OpenMailWrite},
        {PageUserList, cmd::UserList},
        {PageMailProfile, cmd::OpenMailProfile},
        {PageUserListEnd, cmd::UserListEnd},
        {PageSearch2, cmd::OpenSearch2},
        {PageSearch3, cmd::OpenSearch3},
        {PageSearch4, cmd::OpenSearch4},
        {PageSearch5, cmd::OpenSearch5},
        {PageSearch6, cmd::OpenSearch6},
        {PageMessage, cmd::OpenMessage},
        {PageChatGuide, cmd::OpenChatGuide},
        {PageMailGuide, cmd::OpenMailGuide},
        {PageComboSearch, cmd::OpenComboSearch},
        {PageDownload, cmd::OpenDownload},
        {PageCalendar, cmd::OpenCalSearch},
        {PageListingsHits, cmd::OpenListingsHitList},
        {PageGridHits, cmd::GridHits},
        {PageGrid, cmd::OpenGrid},
        {PagePersonalGuideSearch, cmd::OpenGuideSearch},
        {PageTalkShow, cmd::OpenTalkShow},
        {PageMailList, cmd::OpenMailHitList},
    };
    if (pageId == PageTest)
        return {Local(K::Beep)};
    // The order counts: a sent command is handled before the next one starts, so MailSeen is
    // finished when OpenSecondMessage runs.
    if (pageId == PageSecondMessage)
        return {Send(cmd::MailSeen), Send(cmd::OpenSecondMessage)};
    // These pages share one command, and the page id itself travels as the fixed value so that the
    // receiver can tell them apart. Both ends are included, and any id numerically between them is
    // treated as a multi-list page too.
    if (pageId >= PageMultiList2 && pageId <= PageMultiList5)
        return {Send(cmd::OpenMultiCombo, P::Fixed, pageId)};
    auto it = single.find(pageId);
    return it == single.end() ? FrameActions{} : FrameActions{Send(it->second)};
}

FrameActions TranslateDialog(std::uint16_t dialogId) {
    if (dialogId == DialogTest)
        return {Local(K::Beep)};
    // The command is found by offset: DialogNewUser + 1 gives cmd::PromptNewUser + 1. Dialog ids
    // and prompt commands must therefore run in the same order without gaps up to DialogPassword.
    // The cast is needed because the sum is computed as int.
    if (dialogId >= DialogNewUser && dialogId <= DialogPassword)
        return {Post(static_cast<std::uint16_t>(cmd::PromptNewUser + (dialogId - DialogNewUser)))};
    if (dialogId == DialogUnderConstruction)
        return {Post(cmd::UnderConstruction)};
    return {};
}

// Pure table lookup. A status may have several actions, and their order in the row is the order in
// which they take effect; several statuses may also share a command, as the starts of the hit list
// and of the listings do.
FrameActions TranslateStatus(std::uint16_t code) {
    // StatusNoMatch is the only row that posts; the other frame commands here are sent. Where a
    // row mixes a local action with a command, the local one comes first, so the survey or outbox
    // bookkeeping is done before the notice is closed.
    static const std::map<std::uint16_t, FrameActions> table = {
        {StatusTest, {Local(K::Beep)}},
        {StatusMailWaiting, {Send(cmd::MailWaiting)}},
        {StatusClosePanes, {Send(cmd::ClosePanes)}},
        {StatusCoverPage, {Send(cmd::CoverPage)}},
        {StatusHitListStart, {Send(cmd::HitListShown)}},
        {StatusListingsStart, {Send(cmd::HitListShown)}},
        {StatusHitListEnd, {Send(cmd::HitListDone)}},
        {StatusListingsEnd, {Send(cmd::HitListDone)}},
        {StatusBusy, {Local(K::Busy)}},
        {StatusReady, {Local(K::Ready)}},
        {StatusSurveySending, {Send(cmd::OpenSurveyNotice)}},
        {StatusRecordOpen, {Send(cmd::OpenHostViewer)}},
        {StatusRecordComplete, {Send(cmd::ViewerRecordComplete)}},
        {StatusServicePage, {Send(cmd::CloseHitList)}},
        {StatusNoMatch, {Post(cmd::NoMatch)}},
        {StatusDownloadStart, {Send(cmd::StartDownload)}},
        {StatusPeerOffline, {Send(cmd::ChatPageReceived)}},
        {StatusPeerOnline, {Send(cmd::ChatConversation)}},
        {StatusChatUserListEnd, {Send(cmd::PartnerGone), Send(cmd::ChatPager)}},
        {StatusPageDone, {Send(cmd::ChatCompose)}},
        {StatusHitListClear, {Send(cmd::HitListClear)}},
        {StatusChatRooms, {Send(cmd::CloseGroupChat)}},
        {StatusChatRoomsEnd, {Send(cmd::ChatRoomsEnd)}},
        {StatusChatPage, {Send(cmd::CloseChatRooms)}},
        {StatusListPage, {Send(cmd::MessageListPage), Send(cmd::CloseMessage)}},
        {StatusForums, {Send(cmd::OpenForums)}},
        {StatusForumMessages, {Send(cmd::ForumMessages)}},
        {StatusForumMessagesEnd, {Send(cmd::ForumMessagesEnd)}},
        {StatusMailListPage, {Send(cmd::CloseForums)}},
        {StatusPaneButtons, {Send(cmd::PaneButtons)}},
        {StatusPaneButtons1036, {Send(cmd::MailListButtons1)}},
        {StatusPaneButtons1037, {Send(cmd::MailListButtons2)}},
        {StatusSessionUp, {Send(cmd::SessionUp)}},
        {StatusChatUserListPage, {Send(cmd::PartnerGone), Send(cmd::ChatUserListClear)}},
        {StatusProfilePage, {Send(cmd::ChatMessageOnly)}},
        {StatusForumTopicsEnd, {Send(cmd::ForumTopicsEnd)}},
        {StatusUserListFirst, {Send(cmd::UserListFirst)}},
        {StatusUserListClear, {Send(cmd::UserListClear)}},
        {StatusGuidePage, {Send(cmd::GuidePage)}},
        {StatusGuidePage1046, {Send(cmd::CloseChatEdit)}},
        {StatusServiceWindow, {Send(cmd::CloseGuide)}},
        {StatusGroupChatEntry, {Send(cmd::GroupChatEntry)}},
        {StatusListSearchReady, {Send(cmd::ListSearchReady)}},
        {StatusComboSearchReady, {Send(cmd::ComboSearchReady)}},
        {StatusSearchReady, {Send(cmd::SearchReady)}},
        {StatusCalendarReady, {Send(cmd::CalSearchReady)}},
        {StatusGridListEnd, {Send(cmd::GridListEnd)}},
        {StatusGridPage, {Send(cmd::GridPage)}},
        {StatusMailRead, {Send(cmd::OpenMail)}},
        {StatusChatRoomsPage, {Send(cmd::CloseTalkShow)}},
        {StatusTalkShow1, {Send(cmd::TalkShow1)}},
        {StatusTalkShow2, {Send(cmd::TalkShow2)}},
        {StatusTalkShow3, {Send(cmd::TalkShow3)}},
        {StatusTalkShow4, {Send(cmd::TalkShowMaySpeak)}},
        {StatusTalkShow5, {Send(cmd::TalkShowMayNotSpeak)}},
        {StatusMultiListReady, {Send(cmd::MultiComboReady)}},
        {StatusSurveySent, {Local(K::SurveySent), Send(cmd::CloseSurveyNotice)}},
        {StatusAnswerSent, {Local(K::FaceFileDone), Send(cmd::CloseSurveyNotice)}},
        {StatusOutboxStart, {Send(cmd::OpenOutboxNotice)}},
        {StatusOutboxDone, {Local(K::OutboxEmptied), Send(cmd::CloseOutboxNotice)}},
        {StatusPagesWaiting, {Send(cmd::PagesWaiting)}},
    };
    return Lookup(table, code);
}

// Looks in three places in turn: the switch for ids with special parameters, then the block of
// search ids mapped by offset, then the plain text table. `index` is used here only to pick one of
// several commands; where it is the value itself, the action just says so through its Param and
// the number is filled in later.
FrameActions TranslateData(std::uint16_t dataId, std::uint16_t index) {
    // Holds only the command, because each of these ids goes out the same way, as a Send with the
    // callback's text. Two ids may lead to one command, as the hit list and listings titles do. An
    // id that has a case in the switch below never gets this far.
    static const std::map<std::uint16_t, std::uint16_t> textTo = {
        {DataCommandText, cmd::SystemMessage},
        {DataHitEntry, cmd::HitEntry},
        {DataListingEntry, cmd::ListingEntry},
        {DataRecordText, cmd::ViewerRecordText},
        {DataHitTitle, cmd::HitListPageTitle},
        {DataListingsTitle, cmd::HitListPageTitle},
        {DataColumnHeading, cmd::HitColumnHeading},
        {DataMessageText, cmd::MessageText},
        {DataDownloadRecord, cmd::DownloadRecord},
        {DataGuideText, cmd::GuideText},
        {DataGuideTitle, cmd::GuideTitle},
        {DataPrivateHeader, cmd::PrivateHeader},
        {DataPrivateMessage, cmd::PrivateMessage},
        {DataPrivatePrompt, cmd::PrivatePrompt},
        {DataRoomLine, cmd::RoomLine},
        {DataForumMessage, cmd::ForumMessage},
        {DataMailWriteText, cmd::MailWriteText},
        {DataMailProfile, cmd::MailProfileText},
        {DataRoomName, cmd::PageTitle},
        {DataChatUser, cmd::ChatUser},
        {DataForumTopic, cmd::ForumTopic},
        {DataMessageTitle, cmd::MessageTitle},
        {DataSenderLine, cmd::SenderLine},
        {DataUserListEntry, cmd::UserListEntry},
        {DataMailTo, cmd::MailTo},
        {DataSearchTitle, cmd::SearchTitle},
        {DataSearchDescription, cmd::SearchDescription},
        {DataHitDescription, cmd::HitDescription},
        {DataListingsDescription, cmd::HitDescription},
        {DataForumTitle, cmd::ForumTitle},
        {DataProfileTitle, cmd::ProfileTitle},
        {DataProfileText, cmd::ProfileText},
        {DataProfileHeader, cmd::ProfileHeader},
        {DataMailProfileExtra, cmd::MailProfileExtra},
        {DataDownloadTitle, cmd::DownloadTitle},
        {DataCalendarTitle, cmd::CalSearchTitle},
        {DataCalendarDescription, cmd::CalSearchDescription},
        {DataGridText, cmd::GridTitle},
        {DataMessageName, cmd::MessageName},
        {DataMessageFooter, cmd::MessageFooter},
        {DataWriteName, cmd::WriteName},
        {DataSecondMessageName, cmd::WriteName},
        {DataWriteText, cmd::WriteText},
        {DataSecondMessageFooter, cmd::SecondMessageFooter},
        {DataTalkShowTitle, cmd::TalkShowTitle},
        {DataCaption, cmd::SystemMessageCaption},
        {DataChatRoomsTitle, cmd::ChatRoomsTitle},
        {DataProfileName, cmd::ProfileName},
        {DataRoomDescription, cmd::RoomDescription},
        {DataMultiListTitle, cmd::MultiComboTitle},
        {DataMultiListDescription, cmd::MultiComboDescription},
        {DataForumDescription, cmd::ForumDescription},
    };
    // Maps an index from lo to hi onto consecutive commands: with lo 1 and hi 5, index 3 gives
    // firstCmd + 2. An index outside the range gives no action, as the sum would otherwise land on
    // an unrelated command. The return type is spelled out because it can't be deduced from the
    // braced returns.
    auto ranged = [index](std::uint16_t lo, std::uint16_t hi, std::uint16_t firstCmd) -> FrameActions {
        if (index < lo || index > hi)
            return {};
        return {Send(static_cast<std::uint16_t>(firstCmd + (index - lo)), P::Text)};
    };
    switch (dataId) {
    case DataTest:
        return {Local(K::DebugTitle)};
    case DataDebugValue:
        return {Local(K::DebugData)};
    case DataBeep:
        return {Local(K::Beep)};
    case DataGroupChatLine:
        // Six lines, index 0 to 5, whose commands must follow cmd::GroupChatLine0 without a gap.
        return ranged(0, 5, cmd::GroupChatLine0);
    case DataSearchLabel:
        // Label 6 is named by its own command, so it need not follow directly on the five that are
        // reached by offset.
        if (index == 6)
            return {Send(cmd::SearchLabel6, P::Text)};
        return ranged(1, 5, cmd::SearchLabel1);
    case DataTalkShowHeading:
        // Each heading is named separately, so the two commands need not be neighbours. Index 0 or
        // anything above 2 gives no action.
        if (index == 1)
            return {Send(cmd::TalkShowHeading1, P::Text)};
        if (index == 2)
            return {Send(cmd::TalkShowHeading2, P::Text)};
        return {};
    case DataTalkShowLine:
        return ranged(0, 4, cmd::TalkShowLine0);
    case DataMultiListItem:
        // The index counts from 0 while the command names count from 1: index 0 gives
        // MultiComboItem1 and index 4 the command four above it. The labels below work the same
        // way.
        return ranged(0, 4, cmd::MultiComboItem1);
    case DataMultiListLabel:
        return ranged(0, 4, cmd::MultiComboLabel1);
    case DataDownloadFile:
        // The block count is not copied into the action; it has to be taken from the callback's
        // index when the action is carried out.
        return {Local(K::DownloadBlocks)};
    case DataOutboxSent:
        return {Local(K::OutboxMailSent)};
    case DataGridEntry:
        return {Send(cmd::GridEntry, P::IndexText)};
    case DataHitCount:
        return {Send(cmd::HitCount, P::Index)};
    case DataChatHeader:
        // Two commands from one event: the panel gets the index first, then the text follows. The
        // order of the list keeps it that way.
        return {Send(cmd::ChatHeaderPanel, P::Index), Send(cmd::ChatHeaderText, P::Text)};
    case DataGridValue:
        // For this id and DataClearPanel the callback's text pointer holds a number and not an
        // address, so it must never be read as a string.
        return {Send(cmd::GridValue, P::PointerValue)};
    case DataClearPanel:
        return {Send(cmd::ClearPanel, P::PointerValue)};
    case DataInvalidAccount:
        // The only data id that is posted. It is handled after the callback has returned, so its
        // text has to be copied into the posted command.
        return {Post(cmd::InvalidAccount, P::Text)};
    case DataLocalFeature:
        return {Send(cmd::LocalFeature, P::Index)};
    default:
        break;
    }
    // Mapped by offset: DataListSearchTitle + 2 gives cmd::ListSearchTitle + 2. The two blocks
    // must keep the same order and length, so a new id inside one needs its counterpart in the
    // other.
    if (dataId >= DataListSearchTitle && dataId <= DataComboSearchItem)
        return {
            Send(static_cast<std::uint16_t>(cmd::ListSearchTitle + (dataId - DataListSearchTitle)), P::Text)};
    // What is left is plain text for one field; an id that is not in the table either gives an
    // empty list.
    auto it = textTo.find(dataId);
    return it == textTo.end() ? FrameActions{} : FrameActions{Send(it->second, P::Text)};
}

} // namespace zlvo::routing
