// The seven service page windows: the cover page, the four department pages, the blank page and
// the TV page, and the registration of their window classes.
#pragma once

#include <QString>
#include <QWidget>

#include "pages/page_base.h"
#include "ui/command_ids.h"

struct VidMenuFrame;

namespace zlvo::pages {

// The cover page's own controls. Its buttons: the five tabs (the cover page, then the four
// departments) and the four featured cards of the menu frame's slots 0 to 3.
namespace CoverControl {
enum : int {
    CoverTab = 2025,       // the first button; tabs 2025 to 2029
    FeaturedButton = 2030, // to 2033
    FeaturedTitle = 2046,  // to 2049
    FeaturedText = 2062,   // to 2065
};
}

// "vexaCoverPage" (COVERPAGEPROC): four featured buttons, five tabs and the remote control,
// filled from the host's main menu frame.
class CoverPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoverPage)
public:
    CoverPage(const VidMenuFrame* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QWidget* RemoteControl() const { return m_remote; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_remote = nullptr;
};

// The department pages' own controls (the blank page has the same five tabs): twelve rows for the
// menu frame's slots 0 to 11, four featured entries for slots 12 to 15, and five bottom buttons.
namespace DepartmentControl {
enum : int {
    CoverTab = 4000,        // the first button; tabs 4000 to 4004
    RowButton = 4005,       // to 4016
    FeaturedButton = 4017,  // to 4020
    ChatButton = 4021,
    ForumsButton = 4022,
    LiveEventsButton = 4023,
    CoverPageButton = 4024,
    MyGuideButton = 4026,
    RowTitle = 4130,        // to 4141
    FeaturedTitle = 4142,   // to 4145
    RowText = 4155,         // to 4166
    FeaturedText = 4167,    // to 4170
};
}

// "vexaListings", "vexaDepartments", "vexaChatNMail", "vexaFunNGames" (LISTINGSPROC ...): twelve
// rows, four featured entries, five bottom buttons and five tabs, filled from a menu frame.
class DepartmentPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DepartmentPage)
public:
    DepartmentPage(int department, const VidMenuFrame* frame, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Department() const { return m_nDepartment; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nDepartment;
};

// "vexaBlankPage" (BLANKPAGEPROC): the background of search and listing panes with the tabs of
// the department its variant names (RowListings to RowFunAndGames; other values: no tabs).
class BlankPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlankPage)
public:
    BlankPage(int variant, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Variant() const { return m_nVariant; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nVariant;
};

// The TV page's own controls: the buttons of its rows (Leave is one button of the chat edit, chat
// rooms and forum rows) and the remote-control button at its lower left.
namespace TvButton {
enum : int {
    Leave = ctl::LeaveButton,
    ChatRead = 2307,
    ChatIgnore = 2308,
    ChatClose = 2309,
    ChatSend = 2310,
    ChatProfile = 2311,
    GroupSend = 2312,
    GroupLeave = 2313,
    TalkSend = 2314,
    TalkNext = 2315,         // ">>"
    TalkMicOn = 2316,        // "McON"
    TalkMicOff = 2317,       // "McOFF"
    TalkLeave = 2318,
    ReaderSend = 2319,
    ReaderNext = 2320,       // ">>"
    ReaderPrevious = 2321,   // "<<"
    ReaderReply = ctl::ReplyButton,
    ReaderLeave = 2323,
    ReaderDelete = ctl::DeleteButton,
    HitsMore = 2325,
    HitsLeave = 2326,
    MailMore = 2327,
    MailOk = 2328,
    MailList = 2329,
    WriteSend = 2330,
    WriteLeave = 2331,
    ProfileSend = 2332,
    ProfileLeave = 2333,
    ForumClose = 2336,
    TalkBroadcast = 2343,
    TalkClearWaiting = 2344, // "--": removes the waiting messages
    Remote = 4000,
};
}
// The group chat row's room notice beside its buttons.
inline constexpr int kRoomNotice = ctl::Caption;

// "vexaTVPage" (TVPAGEPROC): the background of the community panes with a row of push buttons.
class TvPage final : public ServicePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TvPage)
public:
    explicit TvPage(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Row() const { return m_nRow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ReplaceRow(int row);
    void ButtonClick(int id);
    void ModeCommand(int id);
    QWidget* OwnButton(int id) const;
    void ShowButton(int id, bool show);
    int m_nRow = 0;
};

// fSpeakerButtons: set by TalkShowMaySpeak and TalkShowMayNotSpeak for the rest of the program's run.
bool SpeakerButtons();
void SetSpeakerButtonsForTesting(bool on);
// The send buffer the TV page's buttons read the panes' fields into (2048 with the terminator).
const char* SendBuffer();

// Registers the seven page classes. False when one cannot be registered.
bool RegisterPageClasses();

} // namespace zlvo::pages
