// The community side of the service session: chat rooms and group chat, the talk show, the pager
// with one-on-one chat and member profiles, online mail and the forums.
#include <algorithm>
#include <cctype>

#include "zlvhost/community_pages.h"
#include "zlvhost/faces.h"
#include "zlvhost/session.h"
#include "text_util.h"

namespace zlvhost {

using vtx::PageWriter;

namespace {

// A quota's size as a member reads it.
std::string SizeText(std::size_t bytes) {
    // Exact multiples of 1024 read as KB and anything else as a plain byte count: 4096 gives "4
    // KB", 1500 gives "1500 bytes".
    return bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KB" : std::to_string(bytes) + " bytes";
}

// substr clamps to the end of s, so a text shorter than the prefix compares unequal and is never
// read past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The verbs of the mail options pane, which stays open beside the mail pages: a text that is
// exactly one of them is the verb, never a name or a message.
bool IsMailVerb(std::string_view lower) { return lower == "write" || lower == "read" || lower == "answ"; }

// Keywords that may carry the listing area as a digit suffix.
bool IsKeyword(std::string_view text, std::string_view word) {
    if (!StartsWith(text, word)) return false;
    const auto rest = text.substr(word.size());
    // The bare word passes, and so does the word with digits behind it: "tlkshow" and "tlkshow12"
    // match, "tlkshows" does not.
    return rest.empty() || AllDigits(rest, 6);
}

// Rooms count from zero in EnterRoom, so this is the room a member reaches by typing 5 in the room
// list. With fewer than five rooms, EnterRoom falls back to that list.
constexpr int kPartyRoom = 4;
// Used both as the last line of a topic list and inside the hint for an empty forum, so the hint
// quotes the line exactly as it is shown.
constexpr const char* kNewTopicLine = "Write a new topic";
constexpr std::size_t kMailListMax = 50;
// Also the test for more names: a page holding fewer than this many is the last one.
constexpr int kUserListPage = 14;

// A mail text's first line: the subject when one was given, else the start of the body.
// (The mail list ends a line at a '~'.)
std::string Preview(const std::string& text) {
    const auto br = text.find("~~");
    // The cut falls at the first break or at 40 characters, whichever comes first, and the
    // cleaning follows. "Hello~~How are you" gives "Hello"; a text that begins with a break gives
    // an empty preview.
    return vtx::CleanMarkupText(text.substr(0, std::min<std::size_t>(br == std::string::npos ? text.size() : br, 40)));
}

} // namespace

// --- Live bytes and membership --------------------------------------------------------------------

Session::Output Session::TakeLive() {
    Output out;
    // When any of these conditions fails the outbox is not touched, and the output returned is
    // empty.
    if (m_outbox && !m_sender && m_page != Page::Ended) {
        out.bytes = m_outbox->Take();
        ApplyRemoval(out);
    }
    return out;
}

bool Session::LivePending() { return m_outbox && !m_sender && m_outbox->Pending(); }

// The member's own face, or until they compose one, the face the service makes from the name. A
// client without a composed face sends the empty seat's vector (or nothing a seat can show) at
// sign-on: that is no face of their own either.
std::string Session::FaceOf(const std::string& name) {
    const std::string face = m_svc.store ? m_svc.store->Face(name) : std::string();
    const std::string vector = pages::FaceVector(face);
    // rfind limited to position 0 is a prefix test. The vector serves for this test alone; what is
    // returned is the stored face in full.
    return vector.rfind("-1,", 0) == 0 ? GeneratedFace(name) : face;
}

// The room and the talk show are left first, while the member is still signed on under this name.
// Dropping the outbox last makes a repeated call skip the SignOff, and TakeLive returns nothing
// from then on.
void Session::SignOffCommunity() {
    LeaveRoom();
    LeaveTalkShow();
    if (m_outbox && m_svc.community) m_svc.community->SignOff(m_name);
    m_outbox.reset();
}

// After every request: a member who has left the group chat or the talk show page leaves the room
// or the audience.
void Session::SyncLive() {
    // Only m_page decides, so a method that moves the member to another page need not leave the
    // room itself. Reading a waiting page from the group chat therefore gives up the seat too.
    if (m_page != Page::GroupChat) LeaveRoom();
    if (m_page != Page::TalkShow) LeaveTalkShow();
}

// Returns true once the text has been taken as a community keyword and answered. False leaves out
// untouched, so the caller can try another meaning. The words compared are lower case, so the text
// must be as well.
bool Session::CommunityKeyword(const std::string& text, Output& out) {
    if (!m_svc.community) return false;
    if (text == "chat") ShowChatRooms(out);
    else if (text == "party") EnterRoom(out, kPartyRoom);
    else if (IsKeyword(text, "tlkshow") || IsKeyword(text, "tshowup")) ShowTalkShow(out);
    else if (text == "pager") ShowPager(out);
    else if (text == "mail") ShowMail(out);
    else if (text == "write") ShowMailNameEntry(out);
    else if (StartsWith(text, "write ")) {
        // Offline mail from the client's outbox: "write" and the recipient, then the text.
        std::string to = text.substr(6);
        while (!to.empty() && to.front() == ' ') to.erase(0, 1);
        // The trimming above can use up the whole text: "write" followed by nothing but spaces
        // leaves an empty name, which is refused like an unknown one.
        if (m_svc.store && !to.empty() && m_svc.store->HasMember(to)) {
            // ScreenName turns what was typed into the store's form of the name, which then
            // becomes the recipient kept in m_mailTo.
            ShowMailWriter(out, m_svc.store->ScreenName(to));
        } else {
            ShowMailNameEntry(out);
            Message(out, "No member is called " + to.substr(0, 8) + "; that mail was not sent");
        }
    }
    else if (text == "read") ShowMailList(out);
    else if (text == "answ") {
        // From the index page it is the client's queued upload of a profile written offline; from
        // the mail pages the member's own choice.
        m_profileUpload = m_page == Page::Home;
        // Changed only after m_profileUpload has been worked out, because that test needs the page
        // the member came from. This answer just starts the page; the stored profile and the face
        // follow when the client asks with Next.
        m_page = Page::MailProfile;
        PageWriter w;
        pages::WriteMailProfileStart(w);
        out.bytes += w.Take();
    } else if (text == "forum") ShowForums(out);
    else return false;
    return true;
}

// --- Requests on the community pages ----------------------------------------------------------

bool Session::HandleCommunity(const std::string& text, int key, Output& out) {
    // True means the request is finished, even if nothing was drawn for it; false leaves it to the
    // caller. The order of meanings is fixed: a removal first, then a waiting page, then a
    // keyword, and last what the current page makes of the request.
    if (!m_svc.community) return false;
    if (ApplyRemoval(out)) return true; // what he asked of the room he was removed from is void
    // The lower-case copy is for matching words and measuring length. Names and messages are taken
    // from text, which keeps the member's capitals.
    const std::string lower = Lower(text);
    // Send alone from the client's pager pane reads the page waiting, on the pages where Send alone
    // means nothing else.
    const bool sendAloneFree = m_page == Page::ChatRooms || m_page == Page::GroupChat || m_page == Page::TalkShow ||
                               m_page == Page::MemberProfile || m_page == Page::Mail || m_page == Page::MailNameEntry ||
                               m_page == Page::MailList || m_page == Page::Forums || m_page == Page::ForumTopics;
    // With no page waiting the request falls through to the page's own case: an empty Send in the
    // group chat then gets the hint to type a message, and in the mail list it redraws the list.
    if (sendAloneFree && key == kKeySend && text.empty() && m_svc.community->PagesWaiting(m_name) > 0) {
        ShowOneOnOne(out);
        return true;
    }
    // Most community pages leave the client believing it is at the index, so the department and
    // remote-control buttons send their keywords here as they stand: a keyword is never taken as a
    // name, a line or a message.
    if (m_page != Page::SurveyUpload && key == kKeySend && IsServiceKeyword(lower) && Keyword(text, out)) return true;
    switch (m_page) {
    case Page::ChatRooms: {
        // The pager line sits one past the last room, so its number moves with the room count.
        // With five rooms, 3 enters room index 2, 6 opens the pager, and 0 or 7 is refused.
        const int rooms = static_cast<int>(m_svc.community->Rooms().size());
        if (key == kKeySend && AllDigits(text, 6)) {
            const int n = std::stoi(text);
            if (n >= 1 && n <= rooms) EnterRoom(out, n - 1);
            else if (n == rooms + 1) ShowPager(out);
            else Message(out, "Choose a room from the list");
        } else if (key == kKeySend && !text.empty()) {
            if (!Keyword(text, out)) Message(out, "Choose a room from the list");
        } else if (key == kKeyIndex || key == kKeyBack) {
            ShowHome(out);
        } else {
            ShowChatRooms(out);
        }
        return true;
    }
    case Page::GroupChat:
        if (key == kKeySend) {
            // The order matters: a text that RemoveCommand takes is neither put to the flood check
            // nor spoken in the room, and the flood check comes before the line is said.
            if (text.empty()) Message(out, "Type a message, then SEND");
            else if (RemoveCommand(text, m_room, out)) {}
            else if (Flooding(out, Traffic::ChatLine)) {}
            else Say(out, text);
        } else if (key == kKeyIndex || key == kKeyBack || key == kKeyCancel) {
            // Leaving comes before drawing, so the room list is built after this member's seat has
            // been given up.
            LeaveRoom();
            ShowChatRooms(out);
        } else {
            // Entering the room already held is a redraw: EnterRoom then skips the bar check and
            // announces nothing to the others.
            EnterRoom(out, m_room);
        }
        return true;
    case Page::Pager:
        if (key == kKeySend && text.empty()) {
            if (m_svc.community->PagesWaiting(m_name) > 0) ShowOneOnOne(out);
            else Message(out, "No pages are waiting for you");
        } else if (key == kKeySend) {
            // A member's code from the list; a star after it asks for the profile.
            const bool profile = text.back() == '*';
            // text is known not to be empty here, so back() above is valid. "003*" gives the code
            // "003" with profile set, and so the profile of the third member listed; "003" alone
            // starts a message to the same member.
            const std::string code = profile ? text.substr(0, text.size() - 1) : text;
            const int n = AllDigits(code, 6) ? std::stoi(code) : -1;
            // Only a text that is neither a number nor marked with a star is tried as a keyword.
            // -1 stands for "no number" and fails the range check below.
            if (n < 0 && !profile && Keyword(text, out)) {
                // another area by its keyword
            } else if (n < 1 || n > static_cast<int>(m_pagerNames.size())) {
                Message(out, "Choose a member from the list");
            } else if (profile) {
                ShowMemberProfile(out, m_pagerNames[static_cast<std::size_t>(n - 1)]);
            } else {
                // The recipient is kept by name, not by list position, for the next request, which
                // brings the message itself. The list on the screen is not redrawn, only the mode
                // and the status row change.
                m_pageTo = m_pagerNames[static_cast<std::size_t>(n - 1)];
                m_page = Page::PagerCompose;
                PageWriter w;
                pages::WriteMarker(w, {'_', '!'}); // compose mode, and the client is released
                w.Byte(vtx::SI);
                pages::WriteStatusRow(w, "Your message to " + m_pageTo);
                out.bytes += w.Take();
            }
        } else if (key == kKeyIndex || key == kKeyBack) {
            ShowHome(out);
        } else {
            ShowPager(out);
        }
        return true;
    case Page::PagerCompose:
    case Page::OneOnOne: {
        // A copy, not a reference: ShowPager clears m_pageTo and ShowOneOnOne replaces m_chatPeer,
        // while the notices below still have to name the recipient.
        const std::string to = m_page == Page::PagerCompose ? m_pageTo : m_chatPeer;
        if (key == kKeySend && !text.empty() && Flooding(out, Traffic::Page)) {
            // refused: the member stays where he is
        } else if (key == kKeySend && !text.empty()) {
            const std::string message = pages::MemberText(text, 1900);
            PageWriter notice;
            pages::WriteCommand(notice, "Pages waiting from " + m_name, pages::kCodePagesWaiting);
            const bool sent = m_svc.community->Page(m_name, to, message, notice.Take());
            // Both fields must be set before ShowOneOnOne runs, which compares the next page's
            // sender with m_chatPeer and shows m_lastSaid if the conversation goes on.
            m_lastSaid = message;
            m_chatPeer = to;
            // Only a reply from the one-on-one page moves straight on to the next waiting page. A
            // message begun from the list returns to the list, with the outcome as its note.
            if (m_page == Page::OneOnOne && m_svc.community->PagesWaiting(m_name) > 0) {
                ShowOneOnOne(out);
                if (!sent) Message(out, to + " has signed off");
            } else {
                ShowPager(out, sent ? "Message sent to " + to : to + " has signed off");
            }
        } else if (key == kKeySend) {
            // Read or Ignore: the next page waiting, or back to the list.
            if (m_svc.community->PagesWaiting(m_name) > 0) ShowOneOnOne(out);
            else ShowPager(out);
        } else {
            ShowPager(out);
        }
        return true;
    }
    case Page::MemberProfile:
        ShowPager(out);
        return true;
    case Page::Mail:
    case Page::MailNameEntry:
        // Tested ahead of the member lookup, which would otherwise take this word for a screen
        // name.
        if (key == kKeySend && lower == "surveyid") {
            // The client's questionnaire upload asks for the writer with the survey's id.
            m_page = Page::SurveyUpload;
            // An earlier upload may have been broken off halfway; its pieces and its over-quota
            // mark must not count against this one.
            m_survey.clear();
            m_surveyTooLong = false;
            PageWriter w;
            pages::WriteMarker(w, pages::kMailWrite);
            w.Byte(vtx::SI);
            out.bytes += w.Take();
            SurveyPrompt(out);
            return true;
        }
        if (key == kKeySend && IsMailVerb(lower)) {
            CommunityKeyword(lower, out);
        } else if (key == kKeySend && lower.size() >= 2) {
            // Two characters or more with Send must be a complete screen name. Nothing is guessed
            // from a partial one: the member stays on the page with a notice.
            if (m_svc.store && m_svc.store->HasMember(text)) ShowMailWriter(out, m_svc.store->ScreenName(text));
            else Message(out, "No member is called " + text.substr(0, 8));
        } else if (key == kKeyNext || (key == kKeySend && lower.size() < 2)) {
            // Next, or Send with at most one character, treats the text as the start of a name.
            // "a" lists the names from that letter, and an empty text lists from the beginning.
            ShowMailUserList(out, text, 0);
        } else if (key != kKeySend) {
            ShowHome(out);
        }
        return true;
    case Page::MailUserList:
        if (key == kKeySend && !text.empty()) {
            if (IsMailVerb(lower) && CommunityKeyword(lower, out)) return true;
            // The listed codes begin with U, but the digits alone are accepted too. The letter is
            // dropped from this copy only, so a screen name that begins with U still reaches the
            // lookup below whole.
            const std::string code = (!text.empty() && (text[0] == 'U' || text[0] == 'u')) ? text.substr(1) : text;
            // Codes number the whole listing, not the page, so the page's offset is taken off. On
            // the second page, offset 14, "U0016" becomes 2 and picks m_userNames[1].
            const int n = AllDigits(code, 6) ? std::stoi(code) - m_userOffset : -1;
            if (n >= 1 && n <= static_cast<int>(m_userNames.size())) ShowMailWriter(out, m_userNames[static_cast<std::size_t>(n - 1)]);
            else if (m_svc.store && m_svc.store->HasMember(text)) ShowMailWriter(out, m_svc.store->ScreenName(text));
            else Message(out, "Choose a member from the list");
        } else if (key == kKeyNext) {
            if (static_cast<int>(m_userNames.size()) == kUserListPage) ShowMailUserList(out, m_userPrefix, m_userOffset + kUserListPage);
            else Message(out, "This is the end of the list");
        } else {
            ShowHome(out);
        }
        return true;
    case Page::MailWrite:
        if (key == kKeySend && !text.empty()) {
            if (IsMailVerb(lower) && CommunityKeyword(lower, out)) return true;
            // The notice is for success alone, because SendMemberMail has already put its reason
            // in the output when it refuses. Either way the member stays on the writer page.
            if (SendMemberMail(out, m_mailTo, pages::MemberText(text, 2100))) Message(out, "Message sent to " + m_mailTo);
        } else if (key == kKeySend) {
            Message(out, "Type a subject and a message, then SEND");
        } else {
            ShowHome(out);
        }
        return true;
    case Page::MailProfile:
        // The second half of opening this page: CommunityKeyword sent the start, and the client
        // fetches the stored text and the face with Next.
        if (key == kKeyNext) {
            PageWriter w;
            pages::WriteMailProfileText(w, m_svc.store ? m_svc.store->Profile(m_name) : std::string(), FaceOf(m_name));
            out.bytes += w.Take();
        } else if (key == kKeySend) {
            // No length limit is passed, so an overlong profile reaches the quota check whole and
            // is refused there, where a limit here would have it saved cut short.
            std::string profile = pages::MemberText(text, std::string::npos);
            while (!profile.empty() && (profile.back() == ' ' || profile.back() == '~')) profile.pop_back();
            const std::size_t limit = m_svc.quotas.profileBytes;
            // Measured after trailing spaces and breaks are gone, so they do not count. A limit of
            // 0 means no limit; with a limit of 200, 200 characters are accepted and 201 refused.
            const bool tooLong = limit != 0 && profile.size() > limit;
            const bool saved = !tooLong && m_svc.store && m_svc.store->SetProfile(m_name, profile);
            if (m_profileUpload) {
                // The upload goes on from the index page.
                m_profileUpload = false;
                ShowHome(out);
            }
            // After an upload from the index page the result of saving goes unmentioned, but a
            // profile that is too long is reported on either path.
            if (tooLong) Message(out, "Profile over " + std::to_string(limit) + " characters; shorten it");
            else if (m_page != Page::Home) Message(out, saved ? "Your profile has been saved" : "Your profile could not be saved");
        } else {
            ShowHome(out);
        }
        return true;
    case Page::MailList:
        if (key == kKeySend && !text.empty()) {
            if (IsMailVerb(lower) && CommunityKeyword(lower, out)) return true;
            // The number is the mail's own id, not its place in the list, and the padding does no
            // harm: "000042" reads as 42.
            const long long id = AllDigits(text, 6) ? std::stoll(text) : -1;
            auto it = std::find_if(m_mailbox.begin(), m_mailbox.end(), [&](const Store::Mail& m) { return m.id == id; });
            if (it != m_mailbox.end()) ShowMailMessage(out, static_cast<std::size_t>(it - m_mailbox.begin()));
            else Message(out, "Choose a message from the list");
        } else if (key == kKeyNext) {
            Message(out, "There are no more messages");
        } else if (key == kKeyRepeat || key == kKeySend) {
            ShowMailList(out);
        } else {
            ShowHome(out);
        }
        return true;
    case Page::MailMessage: {
        // m_mailOpen is an index into the loaded mailbox. If it no longer fits, the list is loaded
        // again and the key is ignored.
        if (m_mailOpen >= m_mailbox.size()) {
            ShowMailList(out);
            return true;
        }
        // This refers into m_mailbox, which ShowMailList replaces. Nothing below may use mail once
        // ShowMailList has been called.
        const Store::Mail& mail = m_mailbox[m_mailOpen];
        if (key == kKeySend && text.empty()) {
            // Reply pressed: the client shows its reply fields; nothing to draw.
        } else if (key == kKeySend) {
            // A refused reply keeps its text in the client's reply fields.
            if (SendMemberMail(out, mail.from, pages::MemberText(text, 2100))) Message(out, "Reply sent to " + mail.from);
        } else if (key == kKeyNext) {
            if (m_mailOpen + 1 < m_mailbox.size()) ShowMailMessage(out, m_mailOpen + 1);
            else Message(out, "This is the last message");
        } else if (key == kKeyBack) {
            // The index is unsigned, so the test for zero must come before the subtraction, or it
            // would wrap round to a huge value.
            if (m_mailOpen > 0) ShowMailMessage(out, m_mailOpen - 1);
            else Message(out, "This is the first message");
        } else if (key == kKeyCancel) {
            // The id is read before the list is reloaded. The reload also takes the deleted mail
            // out of m_mailbox.
            if (m_svc.store) m_svc.store->DeleteMail(m_name, mail.id);
            ShowMailList(out);
        } else {
            ShowMailList(out);
        }
        return true;
    }
    case Page::SurveyUpload:
        // Send carries a piece of the answers, which is why this page is exempt from the keyword
        // check above: a piece that reads like a keyword must be stored as it stands.
        if (key == kKeySend) {
            // Answers past the quota are not kept in part: the whole upload is refused at its end.
            const std::size_t limit = m_svc.quotas.surveyBytes;
            // The check runs on the total so far. With a limit of 4096 and 4000 bytes held, a
            // piece of 100 sets the mark. Later pieces are then dropped even if they would fit,
            // and m_survey never grows beyond the limit.
            if (limit != 0 && m_survey.size() + text.size() > limit) m_surveyTooLong = true;
            if (!m_surveyTooLong) m_survey += text;
            SurveyPrompt(out);
        } else {
            // Index: the client has sent everything.
            const bool tooLong = m_surveyTooLong;
            if (m_svc.store && !m_survey.empty() && !tooLong) m_svc.store->AddSurveyAnswers(m_name, m_survey, m_svc.now());
            // Cleared whether or not the answers were stored; the local copy of the mark still
            // decides on the notice below.
            m_survey.clear();
            m_surveyTooLong = false;
            ShowHome(out);
            if (tooLong) Message(out, "Survey answers over " + SizeText(m_svc.quotas.surveyBytes) + "; shorten them");
        }
        return true;
    case Page::Forums:
        if (key == kKeySend && AllDigits(text, 6)) {
            const int n = std::stoi(text);
            if (n >= 1 && n <= static_cast<int>(m_forums.size())) ShowForumTopics(out, static_cast<std::size_t>(n - 1));
            else Message(out, "Choose a forum from the list");
        } else if (key == kKeySend && !text.empty()) {
            if (!Keyword(text, out)) Message(out, "Choose a forum from the list");
        } else if (key == kKeyIndex || key == kKeyBack) {
            ShowHome(out);
        } else {
            ShowForums(out);
        }
        return true;
    case Page::ForumTopics:
        if (key == kKeySend && AllDigits(text, 6)) {
            const int n = std::stoi(text);
            // Numbers refer to m_posts as loaded for the list on the screen, so posts that others
            // add meanwhile do not shift the choice. With 7 posts, 8 opens the writer; in an empty
            // forum 1 does.
            if (n >= 1 && n <= static_cast<int>(m_posts.size())) OpenPost(out, static_cast<std::size_t>(n - 1));
            else if (n == static_cast<int>(m_posts.size()) + 1) ShowForumWriter(out);
            else Message(out, "Choose a message from the list");
        } else if (key == kKeySend && !text.empty()) {
            // Short numbers have been taken as choices just above, and keywords before the switch;
            // any other text becomes a post.
            PostToForum(out, text); // typed on the page itself
        } else if (key == kKeySend) {
            Message(out, "Choose a message, or type one and SEND to post it");
        } else if (key == kKeyIndex || key == kKeyBack) {
            ShowForums(out);
        } else {
            ShowForumTopics(out, m_forum);
        }
        return true;
    case Page::ForumWrite:
        if (key == kKeySend && !text.empty()) PostToForum(out, text);
        else if (key == kKeySend) Message(out, "Type a subject and a message, then SEND");
        else ShowForumTopics(out, m_forum);
        return true;
    default:
        // The talk show page ends here too: it shares the checks above the switch but has no case
        // in it.
        return false;
    }
}

// True when the member has sent too much of `kind` lately: the request is refused with a notice.
bool Session::Flooding(Output& out, Traffic kind) {
    // Callers must know that the community exists, since it is used here unchecked, and must drop
    // the request on true. The notice is then already in the output.
    if (m_svc.community->Allow(m_name, kind, m_svc.now())) return false;
    Message(out, "Sending too fast; wait, then try again");
    return true;
}

// True means the mail is stored. On false the member has been told why, and callers add nothing.
// The recipient must be a name the store knows, as the callers take it from a lookup, the member
// list or a received mail.
bool Session::SendMemberMail(Output& out, const std::string& to, const std::string& text) {
    if (Flooding(out, Traffic::Mail)) return false;
    const Quotas& q = m_svc.quotas;
    // The hourly allowance is asked only after the burst check has passed, so a send refused for
    // haste never reaches it.
    if (!m_svc.community->Allow(m_name, Traffic::MailPerHour, m_svc.now())) {
        Message(out, "Mail limit: " + std::to_string(q.mailsPerHour) + " an hour; send later");
        return false;
    }
    bool full = false;
    // Zero from SendMail means failure, and full tells a full mailbox from other causes. Without a
    // store full stays false, and the general notice is given.
    if (!m_svc.store || m_svc.store->SendMail(m_name, to, text, m_svc.now(), {q.mailboxMessages, q.mailboxBytes}, &full) == 0) {
        Message(out, full ? to + "'s mailbox is full; try again later" : "The message could not be sent");
        return false;
    }
    PageWriter notice;
    pages::WriteCommand(notice, "You have new mail from " + m_name, pages::kCodeYouHaveMail);
    // The recipient is notified only after the mail is stored, so the notice never announces a
    // mail that was refused.
    m_svc.community->Send(to, notice.Take());
    return true;
}

// --- Chat rooms and group chat ------------------------------------------------------------------

void Session::ShowChatRooms(Output& out) {
    m_page = Page::ChatRooms;
    std::vector<pages::RoomLine> lines;
    // The lines must keep the order of Rooms(), because HandleCommunity turns the typed number
    // straight back into a position in it.
    for (const auto& r : m_svc.community->Rooms()) lines.push_back({r.name, r.members, kRoomSeats});
    PageWriter w;
    pages::WriteChatRooms(w, "Chat Rooms",
                          "Choose a room to join the conversation. Each room has five seats.~~"
                          "The last line opens the pager for a one-on-one chat.",
                          lines, "One on One Chat");
    out.bytes += w.Take();
}

// Serves both arrival and redraw. The comparison of m_room with room tells them apart and must be
// made before m_room is changed; on every refusal the member ends up at the room list.
void Session::EnterRoom(Output& out, int room) {
    const auto rooms = m_svc.community->Rooms();
    // This also catches -1, the value m_room has when no room is held.
    if (room < 0 || room >= static_cast<int>(rooms.size())) {
        ShowChatRooms(out);
        return;
    }
    if (m_room != room && m_svc.community->Barred(m_name, room, m_svc.now())) {
        ShowChatRooms(out);
        Message(out, "Removed from that room; try later");
        return;
    }
    // The old seat is given up before the new one is asked for, so a member never sits in two
    // rooms. If the new room turns out to be full, the member is in neither.
    if (m_room != room) LeaveRoom();
    const int seat = m_svc.community->Join(room, m_name, FaceOf(m_name));
    if (seat < 0) {
        ShowChatRooms(out);
        Message(out, "That room is full; please try another");
        return;
    }
    // Taken before the assignment below, which would make the two equal and silence the arrival
    // notice.
    const bool arriving = m_room != room;
    m_room = room;
    m_seat = seat;
    m_page = Page::GroupChat;
    PageWriter w;
    pages::WriteGroupChatStart(w, rooms[static_cast<std::size_t>(room)].name);
    const auto seats = m_svc.community->Seats(room);
    for (int i = 0; i < static_cast<int>(seats.size()); ++i) {
        const Seat& s = seats[static_cast<std::size_t>(i)];
        // An empty seat is cleared explicitly, so that nothing remains in its panel. A member who
        // has not spoken yet is shown as "is here".
        if (s.name.empty()) pages::WriteClearPanel(w, i);
        else pages::WriteChatLine(w, i, s.name, s.lastLine.empty() ? "is here" : s.lastLine, s.face);
    }
    pages::WriteChatEnd(w);
    out.bytes += w.Take();
    // The page above draws every seat for the member entering; the others already have theirs, so
    // the broadcast carries just the one new panel.
    if (arriving) {
        PageWriter others;
        pages::WriteChatLine(others, seat, m_name, "has entered the room", FaceOf(m_name));
        pages::WriteChatEnd(others);
        m_svc.community->BroadcastRoom(room, m_name, others.Take());
    }
}

// Does nothing when no room is held, so SyncLive can call it after every request, even when a key
// has already led out of the room.
void Session::LeaveRoom() {
    if (m_room < 0 || !m_svc.community) return;
    // Copied before the fields are reset, since the leave and the broadcast still need the room,
    // and the others need to know which panel to clear.
    const int room = m_room;
    const int seat = m_seat;
    m_room = -1;
    m_seat = -1;
    m_svc.community->Leave(room, m_name);
    PageWriter w;
    pages::WriteClearPanel(w, seat);
    pages::WriteChatEnd(w);
    m_svc.community->BroadcastRoom(room, m_name, w.Take());
}

void Session::Say(Output& out, const std::string& text) {
    const std::string line = pages::MemberText(text, 1900);
    PageWriter w;
    pages::WriteChatLine(w, m_seat, m_name, line, FaceOf(m_name));
    pages::WriteChatEnd(w);
    // Drawn once and used twice, so the speaker's screen and the room's show the same line in the
    // same panel.
    const std::string bytes = w.Take();
    m_svc.community->SayInRoom(m_room, m_name, line, bytes);
    out.bytes += bytes; // the speaker sees the line in its own panel too
}

// --- Pager, one-on-one chat and profiles ---------------------------------------------------------

void Session::ShowPager(Output& out, std::string_view note) {
    m_page = Page::Pager;
    // The choices of the old list are dropped with it. m_pagerNames and entries are refilled side
    // by side, so the code shown for a member is always the index plus one.
    m_pageTo.clear();
    m_pagerNames.clear();
    std::vector<pages::PagerEntry> entries;
    for (const auto& name : m_svc.community->OnlineNames()) {
        // Members do not page themselves; the comparison ignores capitals.
        if (Lower(name) == Lower(m_name)) continue;
        if (m_pagerNames.size() >= 14) break;
        m_pagerNames.push_back(name);
        std::string code = std::to_string(m_pagerNames.size());
        // Pads to three digits: 7 becomes "007" and 14 "014". The subtraction is unsigned and
        // relies on the cap of 14 above; a code of four digits would make it wrap.
        code.insert(0, 3 - code.size(), '0');
        entries.push_back({code, name});
    }
    PageWriter w;
    pages::WritePager(w, entries);
    // A note from the caller wins over the remark that nobody is online, as only one of the two is
    // written.
    if (!note.empty()) pages::WriteCommand(w, note, pages::kCodeReadyMessage);
    else if (entries.empty()) pages::WriteCommand(w, "No other member is online", pages::kCodeReadyMessage);
    out.bytes += w.Take();
}

void Session::ShowOneOnOne(Output& out) {
    PagerMessage m;
    // With no page to take, the pager list is shown, so callers need not handle that case.
    if (!m_svc.community->TakePage(m_name, m)) {
        ShowPager(out);
        return;
    }
    m_page = Page::OneOnOne;
    // Must be worked out before m_chatPeer is overwritten. After a message to Anna, a page from
    // Anna continues the conversation and is shown with what was said last; a page from Ben starts
    // afresh, and m_lastSaid is cleared.
    const bool conversation = Lower(m_chatPeer) == Lower(m.from) && !m_lastSaid.empty();
    m_chatPeer = m.from;
    if (!conversation) m_lastSaid.clear();
    PageWriter w;
    // A sender who has signed off meanwhile is passed as an empty name, though the text is still
    // shown.
    pages::WriteOneOnOne(w, m_svc.community->IsOnline(m.from) ? m.from : std::string(), m_lastSaid, m.text, conversation);
    out.bytes += w.Take();
}

void Session::ShowMemberProfile(Output& out, const std::string& name) {
    m_page = Page::MemberProfile;
    PageWriter w;
    pages::WriteProfileView(w, name, m_svc.store ? m_svc.store->Profile(name) : std::string(), FaceOf(name));
    out.bytes += w.Take();
}

// --- Mail ---------------------------------------------------------------------------------------

void Session::ShowMail(Output& out) {
    m_page = Page::Mail;
    PageWriter w;
    pages::WriteMailPage(w);
    out.bytes += w.Take();
}

void Session::ShowMailNameEntry(Output& out) {
    m_page = Page::MailNameEntry;
    PageWriter w;
    pages::WriteMailNameEntry(w);
    out.bytes += w.Take();
}

void Session::ShowMailUserList(Output& out, const std::string& prefix, int offset) {
    m_page = Page::MailUserList;
    // Prefix and offset are kept for the next request: Next continues from them, and a typed code
    // is converted with the offset.
    m_userPrefix = prefix;
    m_userOffset = offset;
    m_userNames = m_svc.store ? m_svc.store->MemberNames(prefix, offset, kUserListPage) : std::vector<std::string>{};
    std::vector<pages::MailUser> users;
    for (std::size_t i = 0; i < m_userNames.size(); ++i) {
        std::string code = std::to_string(offset + static_cast<int>(i) + 1);
        // Pads to four digits, so offset 14 starts at "U0015". The size test keeps the unsigned
        // subtraction from wrapping; a longer number stays as it is.
        code.insert(0, code.size() < 4 ? 4 - code.size() : 0, '0');
        users.push_back({"U" + code, m_userNames[i]});
    }
    // Only a full page can have a successor, and then a single name is fetched from beyond it to
    // find out.
    const bool more = static_cast<int>(users.size()) == kUserListPage &&
                      m_svc.store && !m_svc.store->MemberNames(prefix, offset + kUserListPage, 1).empty();
    PageWriter w;
    pages::WriteMailUserList(w, users, more);
    out.bytes += w.Take();
}

void Session::ShowMailWriter(Output& out, const std::string& to) {
    m_page = Page::MailWrite;
    // Kept for the Send that follows, which brings the text but not the recipient.
    m_mailTo = to;
    PageWriter w;
    pages::WriteMailWriter(w, to, m_svc.store ? m_svc.store->Profile(to) : std::string(), FaceOf(to));
    out.bytes += w.Take();
}

void Session::ShowMailList(Output& out) {
    m_page = Page::MailList;
    m_mailbox = m_svc.store ? m_svc.store->Mailbox(m_name) : std::vector<Store::Mail>{};
    // The cut comes before the counting, so the totals in the description and the range of Next
    // and Back cover just the mails listed: of 60 mails, the first 50.
    if (m_mailbox.size() > kMailListMax) m_mailbox.resize(kMailListMax);
    std::vector<pages::MailLine> lines;
    int unread = 0;
    for (const auto& m : m_mailbox) {
        std::string code = std::to_string(m.id);
        // The id doubles as the code the member sends back, padded to six digits: 42 is listed as
        // "000042". A longer id is left whole, and the size test keeps the subtraction from
        // wrapping.
        code.insert(0, code.size() < 6 ? 6 - code.size() : 0, '0');
        lines.push_back({code, m.from, pages::MailDate(m.sent), pages::MailTime(m.sent), Preview(m.text)});
        unread += m.read ? 0 : 1;
    }
    const std::string description = m_mailbox.empty() ? std::string("Your mailbox is empty.")
                                    : std::to_string(m_mailbox.size()) + (m_mailbox.size() == 1 ? " message, " : " messages, ") +
                                          std::to_string(unread) + " new. Choose one to read it.";
    PageWriter w;
    pages::WriteMailList(w, "Mailbox of " + m_name, description, lines);
    out.bytes += w.Take();
}

void Session::ShowMailMessage(Output& out, std::size_t index) {
    m_page = Page::MailMessage;
    m_mailOpen = index;
    // index must lie within m_mailbox; the callers check it. The reference is not const, so the
    // read mark can be set in the loaded copy too.
    Store::Mail& mail = m_mailbox[index];
    // Since the loaded copy is marked as well, paging back to this mail does not mark it in the
    // store again.
    if (!mail.read && m_svc.store) m_svc.store->MarkMailRead(m_name, mail.id);
    mail.read = true;
    const std::string header = pages::MailDate(mail.sent) + " " + pages::MailTime(mail.sent);
    PageWriter w;
    pages::WriteMessage(w, mail.from, header, mail.text, FaceOf(mail.from),
                        "Message " + std::to_string(index + 1) + " of " + std::to_string(m_mailbox.size()));
    out.bytes += w.Take();
}

// Asks the client for the next piece of the questionnaire answers.
void Session::SurveyPrompt(Output& out) {
    PageWriter w;
    // Column 1 ('A'), white, cursor on: the client sends the next piece.
    w.MoveTo(20, 1).Attribute(vtx::kWhite).CursorOn().Text("Receiving your answers...");
    out.bytes += w.Take();
}

// --- Help texts --------------------------------------------------------------------------------

// The guide for the page being shown; the page itself stays, and closing the guide comes back to it.
void Session::ShowGuide(Output& out) {
    std::string title = "Zelvo Online Guide";
    std::string text =
        "Choose a department on the cover page, or type a keyword and SEND.~~"
        "Keywords: chat, party, tlkshow, events, pager, mail, forum, horo1, zlv_lst.~~"
        "INDEX brings you back to the index at any time.";
    switch (m_page) {
    case Page::ChatRooms: case Page::GroupChat: case Page::TalkShow: case Page::Pager: case Page::PagerCompose:
    case Page::OneOnOne: case Page::MemberProfile:
        title = "Chat Guide";
        text = "Double click a room to join it: each room seats five members, and every line you send "
               "is shown to the others at once.~~The talk show takes your questions for the guest; Send "
               "with no question lists this week's shows and chat events. "
               "Its presenter takes them one by one with >>, puts one on the air with Broadcast, "
               "invites its viewer to the guest seat with McON (McOFF takes the floor back), and "
               "clears the waiting ones with --; \"/guest NAME\" invites a viewer by name and "
               "\"/remove NAME\" removes a member from the show or the room.~~"
               "The pager sends a one-on-one message to a member who is online; the remote control "
               "tells you when pages are waiting.";
        break;
    case Page::Mail: case Page::MailNameEntry: case Page::MailUserList: case Page::MailWrite: case Page::MailProfile:
    case Page::MailList: case Page::MailMessage:
        title = "Mail Guide";
        text = "Send mail: type the member's screen name, or a letter and List to choose from the members.~~"
               "Read mail: your messages, newest first. Reply answers the sender, Delete removes the message.~~"
               "Set profile: a few lines about you that members see when they write to you.";
        break;
    default:
        break;
    }
    // m_page is left alone, which is what keeps the member's place; this flag records that a guide
    // lies over the page.
    m_afterGuide = true;
    PageWriter w;
    pages::WriteGuidePage(w, title, text);
    out.bytes += w.Take();
}

// --- Forums -------------------------------------------------------------------------------------

void Session::ShowForums(Output& out) {
    m_page = Page::Forums;
    // Kept as the list the member's number refers to. Without a store it is empty, and any number
    // is refused.
    m_forums = m_svc.store ? m_svc.store->Forums() : std::vector<Store::Forum>{};
    std::vector<std::string> lines;
    for (const auto& f : m_forums)
        lines.push_back(f.name + "\t" + std::to_string(f.posts) + (f.posts == 1 ? " message" : " messages"));
    PageWriter w;
    pages::WriteForumPage(w, "Forums", "Discussion areas of Zelvo Online. Choose a forum to read its messages.", lines, false);
    out.bytes += w.Take();
}

void Session::ShowForumTopics(Output& out, std::size_t forum) {
    // Covers a forum index that does not fit the loaded list, an empty list included, before
    // m_forums is indexed below.
    if (forum >= m_forums.size()) {
        ShowForums(out);
        return;
    }
    m_page = Page::ForumTopics;
    m_forum = forum;
    // Loaded anew each time, so returning here after a post shows it among the topics.
    m_posts = m_svc.store ? m_svc.store->Posts(m_forums[forum].id) : std::vector<Store::Post>{};
    std::vector<std::string> lines;
    for (const auto& p : m_posts) lines.push_back(p.subject + " - " + p.author + " " + pages::MailDate(p.posted));
    lines.push_back(kNewTopicLine); // opens the writer addressed to the forum
    const Store::Forum& f = m_forums[forum];
    PageWriter w;
    pages::WriteForumPage(w, f.name, f.description + (m_posts.empty() ? "~~No messages yet: choose \"" + std::string(kNewTopicLine) + "\" to post one." : ""),
                          lines, true);
    out.bytes += w.Take();
}

// The mail writer addressed to the forum being shown; its Send posts a new topic there.
void Session::ShowForumWriter(Output& out) {
    if (m_forum >= m_forums.size()) {
        ShowForums(out);
        return;
    }
    // This page value is what makes the next Send a forum post: the layout is the mail writer's,
    // but m_mailTo is not set and no mail is sent.
    m_page = Page::ForumWrite;
    const Store::Forum& f = m_forums[m_forum];
    PageWriter w;
    pages::WriteMailWriter(w, "Forum", f.name + ": " + f.description, std::string(pages::kEmptyFace),
                           " - a new topic for " + f.name);
    out.bytes += w.Take();
}

// Stores a post in the forum being shown (its first line is the subject) and shows the topics
// again, the new one among them.
void Session::PostToForum(Output& out, const std::string& text) {
    // Posts share the burst allowance with mail, so quick mails and quick posts count together;
    // the hourly limit below is the forum's own.
    if (Flooding(out, Traffic::Mail)) return;
    if (!m_svc.community->Allow(m_name, Traffic::ForumPostPerHour, m_svc.now())) {
        Message(out, "Forum limit: " + std::to_string(m_svc.quotas.forumPostsPerHour) + " posts an hour; post later");
        return;
    }
    const std::string post = pages::MemberText(text, 2100);
    const auto br = post.find("~~");
    std::string subject = post.substr(0, std::min<std::size_t>(br == std::string::npos ? post.size() : br, 48));
    // "Hello~~How are you" splits into the subject "Hello" and the body "How are you". When there
    // is no break, or the first line runs past 48 characters, the subject is only an extract, so
    // the body keeps the whole post and nothing is lost.
    const std::string body = br == std::string::npos || br > 48 ? post : post.substr(br + 2);
    // Happens when the post starts with a break, as in "~~text".
    if (subject.empty()) subject = "(no subject)";
    const std::size_t forum = m_forum;
    // The tests run from left to right: the index is checked before m_forums is read, and 0 from
    // AddPost means failure. On failure the page is not redrawn, only the notice is added.
    if (m_svc.store && forum < m_forums.size() && m_svc.store->AddPost(m_forums[forum].id, m_name, subject, body, m_svc.now()) != 0) {
        ShowForumTopics(out, forum);
        Message(out, "Your message has been posted");
    } else {
        Message(out, "Your message could not be posted");
    }
}

// Hands the post to the record viewer: origin, position, title and wrapped lines must all be set
// before ShowRecordStart draws from them. post must be a valid index into m_posts, which the
// caller checks.
void Session::OpenPost(Output& out, std::size_t post) {
    const Store::Post& p = m_posts[post];
    m_origin = Origin::Forum;
    m_recordHit = static_cast<int>(post);
    m_recordTitle = vtx::CleanMarkupText(p.subject);
    std::string text = "From " + p.author + ", " + pages::MailDate(p.posted) + " " + pages::MailTime(p.posted) + "\n\n";
    // Stored line breaks are "~~"; any other tilde would be markup to the reader's viewer (see
    // vtx::CleanMarkupText).
    for (std::size_t i = 0; i < p.text.size(); ++i) {
        // A pair becomes one line break and a single tilde a dash: "a~~b~c" gives "a", a new line,
        // then "b-c". In a run of three the first two pair up and the third turns into a dash. At
        // the last character compare sees just one, so a final tilde is no pair.
        if (p.text.compare(i, 2, "~~") == 0) {
            text += '\n';
            ++i;
        } else {
            text += p.text[i] == '~' ? '-' : p.text[i];
        }
    }
    // Wrapped only now, with the author line in front, so the heading is laid out by the same
    // rules as the text.
    m_recordLines = pages::WrapText(text);
    ShowRecordStart(out);
}

} // namespace zlvhost
