// The talk show side of the service session: the recorded show, and the live one run by a member
// with the presenter role (host seat, guest seat, the viewers' question queue), with removals.
#include <algorithm>
#include <cctype>

#include "zlvhost/community_pages.h"
#include "zlvhost/faces.h"
#include "zlvhost/session.h"
#include "text_util.h"

namespace zlvhost {

using vtx::PageWriter;

namespace {

bool Same(std::string_view a, std::string_view b) { return !a.empty() && Lower(a) == Lower(b); }

// A member may not come back to a room or the show he was removed from for this long.
constexpr std::int64_t kRemovalBar_s = 600;

// The recorded show: its host and guest, and what the guest says in turn.
constexpr const char* kShowHost = "Host: Dana";
constexpr const char* kShowGuest = "Guest: the critic";
constexpr const char* kShowTitle = "Tonight on the Zelvo Talk Show";
constexpr const char* kGuestLines[] = {
    "Thanks for having me. This season of drama has been the best in years.",
    "Good question. I would watch the late movie on channel 2 tonight.",
    "The finale surprised everybody, me included.",
    "I think the new comedies need another season to find their feet.",
};
constexpr const char* kLiveTitle = "Live: the Zelvo Talk Show";

// The status codes that set a talk-show viewer's mode.
constexpr int kCodeMaySpeakAll = 59;  // every talk-show button: the presenter's mode

void WriteRecordedShow(PageWriter& w, int guestLine) {
    pages::WriteTalkShowStart(w, kShowHost, kShowGuest, kShowTitle);
    pages::WriteChatLine(w, pages::kShowHostPanel, "Dana",
                         "Welcome! Ask our guest a question, or press Send alone for this week's live events.",
                         GeneratedFace("Dana"));
    pages::WriteChatLine(w, pages::kShowGuestPanel, "Critic", kGuestLines[guestLine], GeneratedFace("Critic"));
    pages::WriteChatEnd(w);
}

} // namespace

// --- Entering and leaving -----------------------------------------------------------------------

// The live show's headings and the last lines of its two seats.
static void WriteLiveShow(PageWriter& w, const ShowState& show, const std::function<std::string(const std::string&)>& face) {
    pages::WriteTalkShowStart(w, "Host: " + show.presenter, "Guest: " + (show.guest.empty() ? std::string("none yet") : show.guest),
                              kLiveTitle);
    pages::WriteChatLine(w, pages::kShowHostPanel, show.presenter, show.hostLine.empty() ? "is your host tonight" : show.hostLine,
                         face(show.presenter));
    if (show.guest.empty()) pages::WriteClearPanel(w, pages::kShowGuestPanel);
    else pages::WriteChatLine(w, pages::kShowGuestPanel, show.guest, show.guestLine.empty() ? "takes the guest seat" : show.guestLine,
                              face(show.guest));
    pages::WriteChatEnd(w);
}

void Session::ShowTalkShow(Output& out) {
    if (m_svc.community->Barred(m_name, kShowPlace, m_svc.now())) {
        Message(out, "Removed from the show; try later");
        return;
    }
    m_page = Page::TalkShow;
    m_inShow = true;
    m_svc.community->JoinShow(m_name);
    const auto face = [this](const std::string& n) { return FaceOf(n); };
    const bool staff = m_svc.store && m_svc.store->IsStaff(m_name);
    const bool arriving = !Same(m_svc.community->Show().presenter, m_name);
    if (staff && m_svc.community->TakeHostSeat(m_name)) {
        const ShowState show = m_svc.community->Show();
        PageWriter w;
        WriteLiveShow(w, show, face);
        // Every button of the show, and the question area where >> brings the questions.
        pages::WriteCommand(w, "You are on the air as the host", kCodeMaySpeakAll);
        pages::WriteCommand(w, std::to_string(show.questions) + (show.questions == 1 ? " question" : " questions") + " waiting",
                            pages::kCodeViewerQuestion);
        out.bytes += w.Take();
        if (arriving) {
            PageWriter others;
            WriteLiveShow(others, show, face);
            m_svc.community->BroadcastShow(m_name, others.Take());
        }
        return;
    }
    const ShowState show = m_svc.community->Show();
    PageWriter w;
    if (show.presenter.empty()) {
        WriteRecordedShow(w, m_showLine);
        // Viewers may send questions (the Send button only), and the question area opens.
        pages::WriteCommand(w, "SEND alone: this week's live events", pages::kCodeMaySpeakSendOnly);
        pages::WriteCommand(w, "Send your question for the guest", pages::kCodeViewerQuestion);
    } else {
        WriteLiveShow(w, show, face);
        pages::WriteCommand(w, staff ? show.presenter + " hosts the show now" : "Welcome to the live talk show",
                            pages::kCodeMaySpeakSendOnly);
        pages::WriteCommand(w, "Send your question to " + show.presenter, pages::kCodeViewerQuestion);
    }
    out.bytes += w.Take();
}

// The member leaves the audience: a presenter's audience goes back to the recorded show, a
// guest's seat is emptied for all.
void Session::LeaveTalkShow() {
    if (!m_inShow || !m_svc.community) return;
    m_inShow = false;
    m_showQuestion = ShowQuestion{};
    const ShowState before = m_svc.community->Show();
    switch (m_svc.community->LeaveShow(m_name)) {
    case Community::ShowRole::Presenter: {
        PageWriter w;
        WriteRecordedShow(w, m_showLine);
        pages::WriteCommand(w, "The host has left the show", pages::kCodeReadyMessage);
        m_svc.community->BroadcastShow(m_name, w.Take());
        break;
    }
    case Community::ShowRole::Guest: {
        ShowState after = before;
        after.guest.clear();
        PageWriter w;
        WriteLiveShow(w, after, [this](const std::string& n) { return FaceOf(n); });
        pages::WriteCommand(w, m_name + " has left the guest seat", pages::kCodeReadyMessage);
        m_svc.community->BroadcastShow(m_name, w.Take());
        break;
    }
    default: break;
    }
}

// --- Requests on the show -----------------------------------------------------------------------

// The show's requests; false for what the rest of the service answers (keywords, "*" with Index or
// Guide, the pager's Send alone).
bool Session::HandleTalkShow(const std::string& text, int key, Output& out) {
    if (!m_svc.community) return false;
    if (ApplyRemoval(out)) return true;
    const bool star = text == "*";
    if (star && (key == kKeyIndex || key == kKeyGuide)) return false;
    if (key == kKeySend && IsServiceKeyword(Lower(text))) return false;
    if (key == kKeySend && text.empty() && m_svc.community->PagesWaiting(m_name) > 0) return false;
    const ShowState show = m_svc.community->Show();
    if (Same(show.presenter, m_name)) {
        PresenterKey(text, key, out);
        return true;
    }
    const bool live = !show.presenter.empty();
    if (key == kKeySend && (star || text == "!")) {
        Message(out, "Only the show's host can do that");
    } else if (key == kKeySend) {
        if (text.empty()) {
            // Send alone: this week's shows and chat events, on a page of their own (the index
            // first, which makes the client put the show's page away).
            ShowHome(out);
            Keyword("events", out);
        }
        else if (Flooding(out, Traffic::ChatLine)) {}
        else if (!live) AskShow(out, text);
        else if (Same(show.guest, m_name) && show.guestOnAir) {
            // The guest with the floor speaks on the air.
            const std::string line = pages::MemberText(text, 1900);
            m_svc.community->SetShowLine(false, line);
            PageWriter w;
            pages::WriteChatLine(w, pages::kShowGuestPanel, m_name, line, FaceOf(m_name));
            pages::WriteChatEnd(w);
            const std::string bytes = w.Take();
            m_svc.community->BroadcastShow(m_name, bytes);
            out.bytes += bytes;
        } else {
            // A viewer's question (or the guest's without the floor) waits for the presenter only.
            const std::size_t place = m_svc.community->AskQuestion({m_name, pages::MemberText(text, 1900), FaceOf(m_name)});
            if (place == 0) {
                Message(out, "Too many questions; try later");
            } else {
                PageWriter notice;
                pages::WriteCommand(notice, "Question from " + m_name + " (" + std::to_string(place) + " waiting)",
                                    pages::kCodeReadyMessage);
                m_svc.community->Send(show.presenter, notice.Take());
                Message(out, "Your question waits for " + show.presenter);
            }
        }
    } else if (key == kKeyNext && !live) {
        PageWriter w;
        m_showLine = (m_showLine + 1) % static_cast<int>(std::size(kGuestLines));
        pages::WriteChatLine(w, pages::kShowGuestPanel, "Critic", kGuestLines[m_showLine], "");
        pages::WriteChatEnd(w);
        out.bytes += w.Take();
    } else if (key == kKeyIndex) {
        ShowHome(out);
    } else {
        Message(out, "Only the show's host can do that");
    }
    return true;
}

// The recorded show: the question goes to the audience, and the guest answers it.
void Session::AskShow(Output& out, const std::string& text) {
    PageWriter q;
    pages::WriteChatLine(q, pages::kShowViewerPanel, m_name, pages::MemberText(text, 1900), FaceOf(m_name));
    m_showLine = (m_showLine + 1) % static_cast<int>(std::size(kGuestLines));
    pages::WriteChatLine(q, pages::kShowGuestPanel, "Critic", kGuestLines[m_showLine], "");
    pages::WriteChatEnd(q);
    const std::string bytes = q.Take();
    m_svc.community->BroadcastShow(m_name, bytes);
    out.bytes += bytes;
}

// The presenter's buttons: Send (a line on the air, or a command), >> (the next question to his
// screen), Broadcast (that question on the air), McON (its viewer to the guest seat, or the floor
// back to the guest), McOFF (the floor back from the guest), -- (the waiting questions removed).
void Session::PresenterKey(const std::string& text, int key, Output& out) {
    const bool bang = text == "!";
    const bool star = text == "*";
    const ShowState show = m_svc.community->Show();
    if (key == kKeySend && !bang && !star) {
        if (text.empty()) {
            Message(out, "Type a line, then SEND");
        } else if (text.front() == '/') {
            if (!PresenterCommand(text, out)) Message(out, "Commands: /guest NAME, /remove NAME");
        } else if (!Flooding(out, Traffic::ChatLine)) {
            const std::string line = pages::MemberText(text, 1900);
            m_svc.community->SetShowLine(true, line);
            PageWriter w;
            pages::WriteChatLine(w, pages::kShowHostPanel, m_name, line, FaceOf(m_name));
            pages::WriteChatEnd(w);
            const std::string bytes = w.Take();
            m_svc.community->BroadcastShow(m_name, bytes);
            out.bytes += bytes;
        }
    } else if (key == kKeyNext) {
        ShowQuestion q;
        if (!m_svc.community->NextQuestion(q)) {
            Message(out, "No questions are waiting");
            return;
        }
        m_showQuestion = q;
        const std::size_t left = show.questions > 0 ? show.questions - 1 : 0;
        PageWriter w;
        pages::WriteCommand(w, "Question taken; " + std::to_string(left) + " more waiting",
                            pages::kCodeViewerQuestion);
        pages::WriteChatLine(w, pages::kShowViewerPanel, q.from, q.text, q.face);
        pages::WriteChatEnd(w);
        out.bytes += w.Take();
    } else if (key == kKeyBack && bang) {
        if (m_showQuestion.from.empty()) {
            Message(out, "Take a question with >> first");
            return;
        }
        PageWriter w;
        pages::WriteCommand(w, "A question from " + m_showQuestion.from, pages::kCodeViewerQuestion);
        pages::WriteChatLine(w, pages::kShowViewerPanel, m_showQuestion.from, m_showQuestion.text, m_showQuestion.face);
        pages::WriteChatEnd(w);
        const std::string bytes = w.Take();
        m_svc.community->BroadcastShow(m_name, bytes);
        out.bytes += bytes;
    } else if (key == kKeyBack && star) {
        const std::size_t removed = m_svc.community->ClearQuestions();
        Message(out, removed == 0 ? std::string("No questions were waiting")
                                  : std::to_string(removed) + (removed == 1 ? " waiting question removed" : " waiting questions removed"));
    } else if (key == kKeyRepeat) {
        if (!m_showQuestion.from.empty() && !Same(m_showQuestion.from, show.guest)) {
            Invite(m_showQuestion.from, out);
        } else if (m_svc.community->SetGuestOnAir(true)) {
            PageWriter notice;
            pages::WriteCommand(notice, "The host gives you the floor", pages::kCodeMaySpeakSendOnly);
            m_svc.community->Send(show.guest, notice.Take());
            Message(out, show.guest + " has the floor");
        } else {
            Message(out, "Take a question with >>, then McON");
        }
    } else if (key == kKeyBack) {
        if (m_svc.community->SetGuestOnAir(false)) {
            PageWriter notice;
            pages::WriteCommand(notice, "The host has taken the floor back", pages::kCodeReadyMessage);
            m_svc.community->Send(show.guest, notice.Take());
            Message(out, show.guest + " no longer has the floor");
        } else {
            Message(out, "There is no guest on the air");
        }
    } else if (key == kKeyIndex) {
        ShowHome(out);
    } else {
        Message(out, "Use the show's buttons");
    }
}

// "/guest NAME" and "/remove NAME" typed by the presenter; false for any other text.
bool Session::PresenterCommand(const std::string& text, Output& out) {
    const std::string lower = Lower(text);
    if (lower.rfind("/guest", 0) == 0) {
        const std::string name = Trim(text.substr(6));
        if (name.empty()) Message(out, "Type /guest and the viewer's name");
        else Invite(name, out);
        return true;
    }
    return RemoveCommand(text, kShowPlace, out);
}

// The viewer `name` takes the guest seat with the floor: the audience sees the new headings.
void Session::Invite(const std::string& name, Output& out) {
    const std::string guest = m_svc.community->InviteGuest(name);
    if (guest.empty()) {
        Message(out, name.substr(0, 8) + " is not watching the show");
        return;
    }
    if (Same(m_showQuestion.from, guest)) m_showQuestion = ShowQuestion{};
    PageWriter w;
    WriteLiveShow(w, m_svc.community->Show(), [this](const std::string& n) { return FaceOf(n); });
    const std::string bytes = w.Take();
    m_svc.community->BroadcastShow(m_name, bytes);
    out.bytes += bytes;
    PageWriter notice;
    pages::WriteCommand(notice, "You are the guest now", pages::kCodeMaySpeakSendOnly);
    m_svc.community->Send(guest, notice.Take());
    Message(out, guest + " is the guest now");
}

// --- Removal ------------------------------------------------------------------------------------

bool Session::RemoveCommand(const std::string& text, int place, Output& out) {
    const std::string lower = Lower(text);
    if (lower.rfind("/remove", 0) != 0 || (lower.size() > 7 && lower[7] != ' ')) return false;
    // Anyone else's "/remove ..." is a line like any other.
    if (!m_svc.store || !m_svc.store->IsStaff(m_name)) return false;
    const std::string name = Trim(text.substr(7));
    const std::string where = place == kShowPlace ? "the show" : "the room";
    if (name.empty()) {
        Message(out, "Type /remove and the member's name");
    } else if (Same(name, m_name)) {
        Message(out, "Leave " + where + " with Leave");
    } else if (m_svc.community->Remove(name, place, m_name + " removed you from " + where, m_svc.now() + kRemovalBar_s)) {
        Message(out, name.substr(0, 8) + " has been removed from " + where);
    } else {
        Message(out, name.substr(0, 8) + " is not in " + where);
    }
    return true;
}

bool Session::ApplyRemoval(Output& out) {
    int place = 0;
    std::string notice;
    if (!m_svc.community || !m_svc.community->TakeRemoval(m_name, place, notice)) return false;
    const bool there = place == kShowPlace ? m_inShow : place == m_room;
    if (there) {
        m_page = Page::ChatRooms;
        SyncLive(); // out of the room or the show, which the others see
        ShowChatRooms(out);
    }
    Message(out, notice);
    return there;
}

} // namespace zlvhost
