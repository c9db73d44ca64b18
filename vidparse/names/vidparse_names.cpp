// The names of the parser's status codes, data ids, page, dialog and menu ids, for test output.
#include "vidparse_names.h"

#include <string>

namespace vid {

namespace {
// One row of a lookup table. The name points at a string literal, which lives as long as the
// program, so lookups can hand the pointer out without copying and callers must not free it.
struct Named {
    // Filled inside braces, where C++ forbids narrowing, so a constant that does not fit an int
    // stops the build instead of being cut short.
    int number;
    const char* name;
};
// N(Status, Busy) is {StatusBusy, "Busy"}: the enumerator must exist, and its name is written once.
#define N(prefix, name) {prefix##name, #name}

// Row order matters only if two rows carry the same number: the scan runs from the top, so the
// earlier row would win. A status added to the enumeration needs its own row here, since otherwise
// its label shows the bare number.
const Named kStatuses[] = {
    N(Status, Test),
    N(Status, MailWaiting),
    N(Status, IdentSent),
    N(Status, ClosePanes),
    N(Status, CoverPage),
    N(Status, HitListStart),
    N(Status, HitListEnd),
    N(Status, Busy),
    N(Status, Ready),
    N(Status, SurveySending),
    N(Status, RecordOpen),
    N(Status, Hold),
    N(Status, RecordComplete),
    N(Status, ResetBegin),
    N(Status, ServicePage),
    N(Status, NoMatch),
    N(Status, MailList),
    N(Status, DownloadStart),
    N(Status, ListingsSearch),
    N(Status, PeerOffline),
    N(Status, PeerOnline),
    N(Status, ChatUserListEnd),
    N(Status, PageDone),
    N(Status, HitListClear),
    N(Status, ChatRooms),
    N(Status, ChatRoomsEnd),
    N(Status, ChatPage),
    N(Status, ListPage),
    N(Status, Forums),
    N(Status, ForumMessages),
    N(Status, ForumMessagesEnd),
    N(Status, MailListPage),
    N(Status, PaneButtons),
    N(Status, PaneButtons1036),
    N(Status, PaneButtons1037),
    N(Status, SessionUp),
    N(Status, ChatUserListPage),
    N(Status, ProfilePage),
    N(Status, ForumTopicsEnd),
    N(Status, UserListFirst),
    N(Status, UserListClear),
    N(Status, GuidePage),
    N(Status, GuidePage1046),
    N(Status, ServiceWindow),
    N(Status, GroupChatEntry),
    N(Status, StarIndex),
    N(Status, ListSearchReady),
    N(Status, ComboSearchReady),
    N(Status, SearchReady),
    N(Status, CalendarReady),
    N(Status, ListingsEnd),
    N(Status, ListingsStart),
    N(Status, GridListEnd),
    N(Status, GridListStart),
    N(Status, GridPage),
    N(Status, MailRead),
    N(Status, ChatRoomsPage),
    N(Status, TalkShow1),
    N(Status, TalkShow2),
    N(Status, TalkShow3),
    N(Status, TalkShow4),
    N(Status, TalkShow5),
    N(Status, MultiListReady),
    N(Status, SurveySent),
    N(Status, AnswerUpload),
    N(Status, AnswerSent),
    N(Status, OutboxStart),
    N(Status, OutboxDone),
    N(Status, FaceNumber),
    N(Status, PagesWaiting),
};
// Lookups of data ids read this table alone, so a status or menu with the same number cannot be
// returned for one. Names do repeat between tables: Beep is also a menu and FormBlock also a page.
// A label does not say which table it came from, so output that mixes kinds has to say so itself.
const Named kData[] = {
    N(Data, Test),
    N(Data, CommandText),
    N(Data, HitEntry),
    N(Data, ListingEntry),
    N(Data, RecordText),
    N(Data, HitTitle),
    N(Data, ColumnHeading),
    N(Data, MessageText),
    N(Data, DownloadRecord),
    N(Data, ListingsTitle),
    N(Data, GuideText),
    N(Data, GuideTitle),
    N(Data, PrivateHeader),
    N(Data, PrivateMessage),
    N(Data, PrivatePrompt),
    N(Data, RoomLine),
    N(Data, GroupChatLine),
    N(Data, ForumMessage),
    N(Data, MailWriteText),
    N(Data, MailProfile),
    N(Data, DebugValue),
    N(Data, RoomName),
    N(Data, ChatUser),
    N(Data, ForumTopic),
    N(Data, MessageTitle),
    N(Data, SenderLine),
    N(Data, UserListEntry),
    N(Data, MailTo),
    N(Data, SearchTitle),
    N(Data, SearchLabel),
    N(Data, SearchDescription),
    N(Data, HitDescription),
    N(Data, Beep),
    N(Data, ForumTitle),
    N(Data, ProfileTitle),
    N(Data, ProfileText),
    N(Data, ProfileHeader),
    N(Data, MailProfileExtra),
    N(Data, ListSearchTitle),
    N(Data, ComboSearchTitle),
    N(Data, ListSearchDescription),
    N(Data, ComboSearchDescription),
    N(Data, ListSearchItem),
    N(Data, ComboSearchItem),
    N(Data, DownloadTitle),
    N(Data, DownloadFile),
    N(Data, CalendarTitle),
    N(Data, CalendarDescription),
    N(Data, ListingsDescription),
    N(Data, GridEntry),
    N(Data, GridText),
    N(Data, GridDescription),
    N(Data, GridValue),
    N(Data, HitCount),
    N(Data, ChatHeader),
    N(Data, ClearPanel),
    N(Data, MessageName),
    N(Data, MessageFooter),
    N(Data, WriteName),
    N(Data, WriteText),
    N(Data, SecondMessageName),
    N(Data, SecondMessageFooter),
    N(Data, TalkShowHeading),
    N(Data, TalkShowTitle),
    N(Data, TalkShowLine),
    N(Data, Caption),
    N(Data, ChatRoomsTitle),
    N(Data, InvalidAccount),
    N(Data, FormBlock),
    N(Data, ProfileName),
    N(Data, RoomDescription),
    N(Data, MultiListTitle),
    N(Data, MultiListDescription),
    N(Data, MultiListItem),
    N(Data, MultiListLabel),
    N(Data, FaceNumberReply),
    N(Data, LocalFeature),
    N(Data, ForumDescription),
    N(Data, OutboxSent),
};
// Digits in names such as Search1 or MultiList2 are part of the enumerator's name and not the page
// id. The id is the number that the label prints in parentheses.
const Named kPages[] = {
    N(Page, Test),
    N(Page, ListingsSearch),
    N(Page, HitList),
    N(Page, ListSearch),
    N(Page, Horoscope),
    N(Page, Search1),
    N(Page, Guide),
    N(Page, PrivateChat),
    N(Page, ChatRooms),
    N(Page, GroupChat),
    N(Page, Mail),
    N(Page, MailWrite),
    N(Page, UserList),
    N(Page, MailProfile),
    N(Page, UserListEnd),
    N(Page, Blank),
    N(Page, Search2),
    N(Page, Search3),
    N(Page, Search4),
    N(Page, Search5),
    N(Page, Search6),
    N(Page, Message),
    N(Page, SecondMessage),
    N(Page, ChatGuide),
    N(Page, MailGuide),
    N(Page, ComboSearch),
    N(Page, Download),
    N(Page, Calendar),
    N(Page, ListingsHits),
    N(Page, GridHits),
    N(Page, Grid),
    N(Page, PersonalGuideSearch),
    N(Page, TalkShow),
    N(Page, FormBlock),
    N(Page, MailList),
    N(Page, MultiList2),
    N(Page, MultiList3),
    N(Page, MultiList4),
    N(Page, MultiList5),
};
// No row count is kept beside the table. Find takes it from the array type, 8 here, so adding or
// removing a row needs no other change.
const Named kDialogs[] = {
    N(Dialog, Test),
    N(Dialog, NewUser),
    N(Dialog, ConfirmPassword),
    N(Dialog, PasswordMismatch),
    N(Dialog, AlreadyOnline),
    N(Dialog, ScreenName),
    N(Dialog, Password),
    N(Dialog, UnderConstruction),
};
// Rows must name enumerators with the Menu prefix, because the macro pastes the two parts
// together: Frames becomes MenuFrames, while the text keeps only Frames.
const Named kMenus[] = {
    N(Menu, Test),
    N(Menu, Beep),
    N(Menu, Frames),
    N(Menu, Submenu),
};
#undef N

// Takes the table by reference to an array so that N is deduced from its type. A plain pointer
// parameter would lose the length, and the range-based loop below would not compile.
template <std::size_t N>
const char* Find(const Named (&table)[N], int number) {
    // A linear scan that stops at the first match, so the tables need not be sorted by number.
    for (const Named& n : table)
        if (n.number == number) return n.name;
    // An empty literal and not null, because Label builds a std::string from this result and doing
    // that from a null pointer is undefined.
    return "";
}

// Joins a lookup result and its number. The number is printed even when the name is empty, so an
// unknown value stays identifiable in the output.
std::string Label(const char* name, int number) {
    // Copies the name, since the text is extended below and the literal itself must stay
    // unchanged.
    std::string s = name;
    // The space belongs to the name: without one the result starts directly with the parenthesis.
    if (!s.empty()) s += ' ';
    // The sign is kept, so -1 without a row comes out as "(-1)".
    return s + "(" + std::to_string(number) + ")";
}
} // namespace

// Test for an unknown code by looking for an empty string, not for null, and compare names by
// content and not by pointer.
const char* StatusName(int code) { return Find(kStatuses, code); }
const char* DataName(int id) { return Find(kData, id); }
const char* PageName(int id) { return Find(kPages, id); }
const char* DialogName(int id) { return Find(kDialogs, id); }
const char* MenuName(int id) { return Find(kMenus, id); }
// The code is used twice, once to find the name and once as the printed number. The other label
// functions follow the same pattern with their own table.
std::string StatusLabel(int code) { return Label(StatusName(code), code); }
std::string DataLabel(int id) { return Label(DataName(id), id); }
std::string PageLabel(int id) { return Label(PageName(id), id); }
std::string DialogLabel(int id) { return Label(DialogName(id), id); }
// Returns a string of its own, unlike MenuName, which returns a pointer into static storage.
std::string MenuLabel(int id) { return Label(MenuName(id), id); }

} // namespace vid
