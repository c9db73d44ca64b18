// The service session of one call: sign-on (screen name, password, new members), the index page,
// the listings search with its hit lists and records, horoscopes, the community (chat rooms, talk
// show, pager, mail, profiles, forums) and logoff, drawn as videotex pages for the client's
// page-stream parser, driven by the client's requests and by what other sessions send it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zlvhost/community.h"
#include "zlvhost/content.h"
#include "zlvhost/departments.h"
#include "zlvhost/files.h"
#include "zlvhost/grid.h"
#include "zlvhost/page_writer.h"
#include "zlvhost/requests.h"
#include "zlvhost/store.h"
#include "zlvhost/trivia.h"

namespace zlvhost {

// Screen names signed on at this moment, across all sessions of the process.
class OnlineRegistry final {
public:
    // False when the name (without case) is already signed on.
    bool Add(const std::string& name);
    void Remove(const std::string& name);
    bool Contains(const std::string& name);
    std::size_t Count();

private:
    std::mutex m_mutex;
    std::set<std::string> m_names;
};

// The host's quotas on what members send and store, each a setting of the host. A write over one is
// refused whole with a notice naming the limit; a count of 0 is no limit.
struct Quotas {
    std::size_t mailsPerHour = 60;              // mail and replies a member sends
    std::size_t mailboxMessages = 500;          // messages one mailbox holds
    std::size_t mailboxBytes = 1024 * 1024;     // and their text
    std::size_t forumPostsPerHour = 20;         // forum posts of a member
    std::size_t accountsPerAddressPerHour = 5;  // new members from one network address
    std::size_t surveyBytes = 64 * 1024;        // one upload of questionnaire answers
    std::size_t profileBytes = 2047;            // a member's profile text
    std::size_t faceBytes = 60;                 // a member's face description
};

// What every session shares.
struct Services {
    Store* store = nullptr;
    const Listings* listings = nullptr;
    OnlineRegistry* online = nullptr;
    Community* community = nullptr; // none: the community areas are under construction
    std::function<std::int64_t()> now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    pages::FramesMenu menu = ServiceMenu();
    std::function<std::int64_t()> today = TodayLocal;
    int maxAttempts = 3; // wrong passwords or bad names before the line is dropped
    // The sizes and the mailbox; the hourly quotas are the community's allowances (see
    // Host::Open), counted on the `now` clock.
    Quotas quotas;
};

// A whole text that names a service area (a keyword, optionally with the listing area's digits).
bool IsServiceKeyword(std::string_view lowerText);

class Session final {
public:
    explicit Session(Services& services);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    struct Output {
        std::string bytes;
        bool hangUp = false; // the service ends the call after these bytes
    };

    // The first page of the call (the identification page).
    Output Start();
    // Bytes from the client.
    Output Feed(std::string_view bytes);
    // The caller has been silent too long: a farewell page, then the call ends.
    Output IdleLogoff();
    // Bytes other sessions have sent to this one (chat lines, notices); empty when none.
    Output TakeLive();
    bool LivePending();
    // True while other sessions may send to this one.
    bool Live() const { return m_outbox != nullptr; }
    // Readable while bytes from other sessions wait; -1 when there is none to wait on.
    // (None while a file transfer holds the line.)
    int LiveFd() const { return m_outbox && !m_sender ? m_outbox->WakeFd() : -1; }
    // The outbox other sessions send to while signed on (a connection may give it a waker).
    const std::shared_ptr<Outbox>& LiveOutbox() const { return m_outbox; }

    enum class Page {
        Identification, AlreadyOnline, Password, NewPassword, ConfirmPassword, Home, UnderConstruction,
        ListingsForm, GuideSearch, HitList, Record, Horoscope, Ended,
        ChatRooms, GroupChat, TalkShow, Pager, PagerCompose, OneOnOne, MemberProfile,
        Mail, MailNameEntry, MailUserList, MailWrite, MailProfile, MailList, MailMessage, Forums, ForumTopics,
        ForumWrite,
        SurveyUpload,
        Files, FileDescription, FileTransfer, GridForm, GridList, Department,
        TriviaForm, TriviaList, FeedbackForm
    };
    Page CurrentPage() const { return m_page; }
    const std::string& ScreenName() const { return m_name; }
    // Where the call comes from, for the store's delays after wrong passwords.
    void SetCallerAddress(std::string address) { m_address = std::move(address); }
    bool SignedOn() const { return m_signedOn; }
    // The last text typed on a password page (a call recording masks it); empty when none.
    const std::string& TypedSecret() const { return m_typedSecret; }
    bool AtPasswordPage() const { return m_page == Page::Password || m_page == Page::NewPassword || m_page == Page::ConfirmPassword; }
    // True when the request in `bytes` may write the store (whose commit can wait on the disk): a
    // page that sends, saves or deletes, or the face sent after sign-on. A host serving many
    // callers on one thread runs such a request off that thread.
    bool MayWriteStore(std::string_view bytes) const {
        switch (m_page) {
        case Page::MailWrite: case Page::MailProfile: case Page::MailList: case Page::MailMessage:
        case Page::SurveyUpload: case Page::ForumWrite: case Page::FeedbackForm:
            return true;
        default:
            break;
        }
        constexpr std::string_view kFace = "facedit";
        for (std::size_t i = 0; i + kFace.size() <= bytes.size(); ++i) {
            std::size_t k = 0;
            while (k < kFace.size() && (bytes[i + k] | 0x20) == kFace[k]) ++k;
            if (k == kFace.size()) return true;
        }
        return false;
    }

private:
    void Handle(const Request& r, Output& out);
    void HandleSignOn(const Request& r, Output& out);
    void HandleService(const Request& r, Output& out);
    bool Keyword(const std::string& text, Output& out);
    void Message(Output& out, std::string_view text);

    void ShowIdentification(Output& out, std::string_view note = {});
    void ShowFrames(Output& out, bool newUser, std::string_view note = {});
    void ShowHome(Output& out);
    void ShowUnderConstruction(Output& out, std::string_view what);
    // Forms: `opening` when a keyword opens them (see pages::WriteFirstFieldCursor); every other
    // drawing answers a key and ends in the field prompt.
    void ShowListingsForm(Output& out, bool opening = false);
    void ShowGuideSearch(Output& out, bool opening = false);
    void RunGuideSearch(Output& out);
    void ShowHitListPage(Output& out, int page);
    void ShowRecordStart(Output& out);
    void ShowRecordPage(Output& out, int page);
    void ShowHoroscopePage(Output& out, bool opening = false);
    void Goodbye(Output& out);
    void Fail(Output& out);
    void RunSearch(Output& out);
    void OpenHit(Output& out, int hit);
    void OpenHoroscope(Output& out, int sign);
    void BackToOrigin(Output& out);
    void SignedOnNow(Output& out);

    // Community.
    bool CommunityKeyword(const std::string& lowerText, Output& out);
    bool HandleCommunity(const std::string& text, int key, Output& out);
    // The keys on a search form (listings, guide, grid channels); false on any other page.
    bool HandleFormKey(const std::string& text, int key, Output& out);
    void SyncLive();
    void SignOffCommunity();
    void ShowChatRooms(Output& out);
    void EnterRoom(Output& out, int room);
    void LeaveRoom();
    void Say(Output& out, const std::string& text);
    // The talk show (session_talkshow.cpp): the recorded show, or the live one with a presenter.
    void ShowTalkShow(Output& out);
    bool HandleTalkShow(const std::string& text, int key, Output& out);
    void AskShow(Output& out, const std::string& text);
    void PresenterKey(const std::string& text, int key, Output& out);
    bool PresenterCommand(const std::string& text, Output& out);
    void Invite(const std::string& name, Output& out);
    void LeaveTalkShow();
    // A presenter's "/remove NAME" in a room or the show: true when the text was that command.
    bool RemoveCommand(const std::string& text, int place, Output& out);
    // A removal by a presenter waiting for this member: applied (he is back at the rooms list), true.
    bool ApplyRemoval(Output& out);
    void ShowPager(Output& out, std::string_view note = {});
    void ShowOneOnOne(Output& out);
    void ShowMemberProfile(Output& out, const std::string& name);
    void ShowMail(Output& out);
    void ShowMailNameEntry(Output& out);
    void ShowMailUserList(Output& out, const std::string& prefix, int offset);
    void ShowMailWriter(Output& out, const std::string& to);
    void ShowMailList(Output& out);
    void ShowMailMessage(Output& out, std::size_t index);
    void ShowForums(Output& out);
    void ShowForumTopics(Output& out, std::size_t forum);
    void OpenPost(Output& out, std::size_t post);
    void ShowForumWriter(Output& out);
    bool Flooding(Output& out, Traffic kind);
    // Mail to a member within the mail quotas; false (and a notice naming the limit) when refused.
    bool SendMemberMail(Output& out, const std::string& to, const std::string& text);
    void PostToForum(Output& out, const std::string& text);
    std::string FaceOf(const std::string& name);
    void ShowGuide(Output& out);
    void SurveyPrompt(Output& out);

    // Files area (session_files.cpp).
    bool FilesKeyword(const std::string& lowerText, Output& out);
    // The departments (session_departments.cpp): a list of items, each a record or another area.
    bool DepartmentKeyword(const std::string& lowerText, Output& out);
    bool HandleDepartment(const std::string& text, int key, Output& out);
    void ShowDepartment(Output& out, int page);
    void OpenDepartmentItem(Output& out, int item);
    bool HandleFiles(const std::string& text, int key, Output& out);
    void ShowFiles(Output& out, int page);
    void ShowFileDescription(Output& out, const files::File& file, bool fromDepartment);
    void FeedTransfer(std::string_view bytes, Output& out);

    // Form pages (session_forms.cpp): tonight's trivia quiz and the feedback form.
    bool FormKeyword(const std::string& lowerText, Output& out);
    bool HandleForms(const std::string& text, int key, Output& out);
    void ShowForm(Output& out, Page form, bool opening = false); // Page::TriviaForm or Page::FeedbackForm
    void ShowTriviaList(Output& out);
    void OpenTriviaQuestion(Output& out, int index);
    void SubmitTrivia(Output& out);
    void SubmitFeedback(Output& out);

    // The primetime grid (session_grid.cpp).
    bool GridKeyword(const std::string& lowerText, Output& out);
    bool HandleGrid(const std::string& text, int key, Output& out);
    void ShowGridPage(Output& out, int promptField);
    void RunGridSearch(Output& out);
    void ShowGridListPage(Output& out, int page);
    void OpenGridCell(Output& out, int cell);

    Services& m_svc;
    RequestReader m_reader;
    Page m_page = Page::Identification;
    bool m_signedOn = false;
    std::string m_name;
    std::string m_pendingPassword;
    std::string m_typedSecret;
    std::string m_address = "local";
    int m_attempts = 0;
    bool m_newUser = false;
    bool m_homeSeen = false;

    // Listings.
    int m_area = 0;
    std::string m_categoryFilter;
    std::string m_fields[5];
    int m_field = 0;
    std::vector<ListingHit> m_hits;
    int m_hitPage = 0;
    bool m_guideHits = false; // the hit list answers the personal guide's show search
    // The record being read.
    enum class Origin { HitList, Horoscope, Forum, Grid, Department, Trivia };
    Origin m_origin = Origin::HitList;
    int m_recordHit = -1;
    std::string m_recordTitle;
    std::vector<std::string> m_recordLines;
    int m_recordPage = -1; // -1: the start page is shown
    // A record made of `text` (session_forms.cpp), shown from its start page.
    void ShowFormRecord(Output& out, Origin origin, const std::string& title, const std::string& text);
    // Horoscopes.
    std::string m_sign;
    // Form pages: tonight's quiz, and the fields received since the form was last drawn.
    TriviaQuiz m_quiz;
    int m_formAnswers = 0;
    // The grid: its window, the cells of the last search and the page shown.
    GridWindow m_gridWindow;
    std::vector<GridCell> m_gridCells;
    int m_gridPage = 0;

    // Community.
    std::shared_ptr<Outbox> m_outbox;
    int m_room = -1;
    int m_seat = -1;
    bool m_inShow = false;
    int m_showLine = 0;
    ShowQuestion m_showQuestion; // the question on the presenter's screen (from: empty when none)
    std::vector<std::string> m_pagerNames;
    std::string m_pageTo;
    std::string m_chatPeer;
    std::string m_lastSaid;
    std::vector<std::string> m_userNames; // the mail user list shown
    std::string m_userPrefix;
    int m_userOffset = 0;
    std::string m_mailTo;
    std::vector<Store::Mail> m_mailbox;
    std::size_t m_mailOpen = 0;
    std::vector<Store::Forum> m_forums;
    std::size_t m_forum = 0;
    std::vector<Store::Post> m_posts;
    bool m_afterGuide = false;    // the last page drawn was a guide text
    Page m_pageBeforeIndex = Page::Home; // where the member was when the client last went to the index
    // Help: the guide of the area the member was in before the client's "* INDEX" and the keyword;
    // the list of keywords (for an unknown one). In session_help.cpp.
    void ShowAreaGuide(Output& out);
    void ShowKeywordList(Output& out, std::string_view unknown);
    bool m_profileUpload = false; // the profile comes from the client's queued uploads
    std::string m_survey;         // questionnaire answers being received
    bool m_surveyTooLong = false; // they passed the quota: none of them is kept

    // Files area.
    int m_file = -1;                         // the line of the files list last opened
    const files::File* m_fileShown = nullptr; // the file whose description is shown
    bool m_fileFromDepartment = false;       // ... opened from a department's list
    Department m_department;                 // the department shown, and the page of its list
    int m_departmentPage = 0;
    int m_filesPage = 0;                     // the page of the files list shown
    std::unique_ptr<files::Sender> m_sender; // the transfer holding the line
    bool m_afterTransfer = false;            // protocol bytes still on their way are dropped
};

} // namespace zlvhost
