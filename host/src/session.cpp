// The service session: sign-on dialogue, index page, listings search, hit lists, records, horoscopes
// (the community pages are in session_community.cpp).
#include "zlvhost/session.h"

#include "zlvhost/community_pages.h"
#include "zlvhost/guide.h"
#include "text_util.h"

#include <algorithm>
#include <cctype>

namespace zlvhost {

using vtx::PageWriter;

namespace {

// A new member's password is at least this long (an existing one is checked as it was chosen).
constexpr std::size_t kMinPassword = 6;

// Service keywords the client knows; those without a page yet lead to the under-construction page.
constexpr std::string_view kKnownKeywords[] = {
    "chat", "soaps", "forum", "zlv_mlst", "tshowup", "grapevi", "party", "mail", "cross_wd", "news",
    "zlv_csrv", "zlv_shop", "tlkshow", "zlv_ptv", "zlv_gtv", "mostar", "write", "read", "answ", "trivia",
    "undercon", "menu", "files", "helpnot", "help", "feedback", "events",
};

// Keywords of the listings search, with the category they restrict to.
struct ListingKeyword {
    // Matched as a prefix in Keyword, where digits after it choose the area.
    std::string_view word;
    // Empty for no restriction; otherwise it becomes m_categoryFilter.
    std::string_view category;
};
constexpr ListingKeyword kListingKeywords[] = {
    {"zlv_lst", ""}, {"zlv_tpt", ""}, {"mov_lst", kMovieCategory}, {"spo_lst", kSportsCategory},
    {"chi_lst", kChildrenCategory},
};

} // namespace

// A whole text that names a service area: a known keyword, optionally followed by the listing
// area's digits, or the horoscope keywords. The client sends these raw from any page it takes for
// the index.
bool IsServiceKeyword(std::string_view lower) {
    // The caller passes the text already in lower case. Trailing digits are cut off first:
    // "zlv_lst2" is compared as "zlv_lst".
    std::size_t end = lower.size();
    while (end > 0 && lower[end - 1] >= '0' && lower[end - 1] <= '9') --end;
    const std::string_view word = lower.substr(0, end);
    // A text of digits alone names no area; it may be a menu or list number.
    if (word.empty()) return false;
    for (auto k : kKnownKeywords)
        if (word == k) return true;
    for (const auto& k : kListingKeywords)
        if (word == k.word) return true;
    // These are compared whole, digits included, so "horo1" counts and "horo2" does not.
    return lower == "horo1" || lower == "horo" || lower == "horoscope" || lower == "horoscopes" || lower == "pager";
}

namespace {

// The position in kHomeItems is the number shown on the index and the number Keyword accepts, so
// reordering the items keeps the two in step.
struct HomeItem {
    const char* label;
    const char* keyword;
};
constexpr HomeItem kHomeItems[] = {
    {"TV Listings", "zlv_lst"}, {"Movies", "mov_lst"}, {"Sports", "spo_lst"}, {"Kids", "chi_lst"},
    {"Horoscopes", "horo1"},    {"Chat", "chat"},      {"Mail", "mail"},      {"Forums", "forum"},
};

// Draws the head of a page in rows 1 to 4; it does not clear the screen, so callers do that first.
void Banner(PageWriter& w, std::string_view title) {
    // Rules of 39 cells: a repetition count of 39 would read as a search page's rule.
    w.MoveTo(1, 1).Raw(std::string(1, vtx::SO)).Repeat('_', 39).Byte(vtx::SI);
    w.MoveTo(2, 2).Attribute(vtx::kDoubleHeight).Text("ZELVO ONLINE");
    // Sets the title flush right, ending in column 39: "Index" has 5 letters and starts at 40 - 5
    // = 35. The cut at 24 characters keeps the column from falling below 16.
    w.MoveTo(2, 40 - static_cast<int>(std::min<std::size_t>(title.size(), 24))).Text(title.substr(0, 24));
    w.MoveTo(4, 1).Raw(std::string(1, vtx::SO)).Repeat('#', 39).Byte(vtx::SI);
}

} // namespace

// --- Online registry ------------------------------------------------------------------------------

bool OnlineRegistry::Add(const std::string& name) {
    std::lock_guard lock(m_mutex);
    // Check and insertion happen under one lock, so of two sessions adding one name just one gets
    // true. Names are kept in lower case: "Anna" and "ANNA" are the same entry.
    return m_names.insert(Lower(name)).second;
}
void OnlineRegistry::Remove(const std::string& name) {
    std::lock_guard lock(m_mutex);
    // Removing a name that is not there does nothing.
    m_names.erase(Lower(name));
}
bool OnlineRegistry::Contains(const std::string& name) {
    std::lock_guard lock(m_mutex);
    return m_names.count(Lower(name)) != 0;
}
std::size_t OnlineRegistry::Count() {
    std::lock_guard lock(m_mutex);
    return m_names.size();
}

// --- Session ------------------------------------------------------------------------------------

Session::Session(Services& services) : m_svc(services) {}

// Covers a line that drops without a goodbye. After Goodbye m_signedOn is false, so the name is
// not removed a second time, when another session may already hold it.
Session::~Session() {
    SignOffCommunity();
    if (m_signedOn && m_svc.online) m_svc.online->Remove(m_name);
}

Session::Output Session::Start() {
    Output out;
    ShowIdentification(out);
    return out;
}

Session::Output Session::Feed(std::string_view bytes) {
    Output out;
    // After hangUp has been asked for, late input is ignored.
    if (m_page == Page::Ended) return out;
    // During and just after a file transfer the bytes belong to the transfer; the request reader
    // would take them for text and keys.
    if (m_sender || m_afterTransfer) {
        FeedTransfer(bytes, out);
        return out;
    }
    auto result = m_reader.Feed(bytes);
    // Acknowledgements of long-text pieces go out ahead of the answers to the requests.
    out.bytes += result.acknowledgements;
    for (const auto& r : result.requests) {
        // One read can hold several requests, and an earlier one may have ended the session; the
        // rest are then dropped.
        if (m_page == Page::Ended) break;
        Handle(r, out);
    }
    return out;
}

// For a caller that has gone quiet. On an ended session it returns nothing, so a second call does
// no harm.
Session::Output Session::IdleLogoff() {
    Output out;
    if (m_page == Page::Ended) return out;
    PageWriter w;
    pages::WriteStatusRow(w, "Signed off after a long silence");
    out.bytes += w.Take();
    Goodbye(out);
    return out;
}

void Session::Handle(const Request& r, Output& out) {
    // Comes before the other checks, so the caller can leave from any page, signed on or not, and
    // even with an overlong text pending.
    if (r.key == kKeyConnectEnd) {
        Goodbye(out);
        return;
    }
    // A cut text is never passed on: half a password, keyword or message would be acted on as if
    // it were whole.
    if (r.overflow) {
        Message(out, "Your text was too long and was not read");
        return;
    }
    if (!m_signedOn) {
        HandleSignOn(r, out);
    } else {
        HandleService(r, out);
        SyncLive();
    }
}

// Answers through the command channel and leaves m_page alone, so the user goes on with the page
// already on the screen.
void Session::Message(Output& out, std::string_view text) {
    PageWriter w;
    pages::WriteCommand(w, text, pages::kCodeReadyMessage);
    out.bytes += w.Take();
}

// Ends the call after too many failed sign-on tries. The wording depends on the page where the
// last try failed, so m_page is read here before it becomes Ended.
void Session::Fail(Output& out) {
    PageWriter w;
    const bool password = m_page == Page::Password || m_page == Page::NewPassword || m_page == Page::ConfirmPassword;
    if (password && !m_name.empty()) {
        // Why the line drops, in the client's message bar: the command channel carries at most 46
        // characters a command, so the notice comes in its two sentences.
        pages::WriteCommand(w, "Too many wrong passwords for " + m_name + ".", pages::kCodeReadyMessage);
        pages::WriteCommand(w, "Please check your password and call again.", pages::kCodeReadyMessage);
    }
    w.ClearScreen();
    Banner(w, "");
    if (password && !m_name.empty()) {
        w.MoveTo(10, 2).Text("Too many wrong passwords for " + m_name + ".");
        w.MoveTo(11, 2).Text("Please check your password and call");
        w.MoveTo(12, 2).Text("again.");
    } else {
        w.MoveTo(10, 2).Text("Too many attempts. Please call again.");
    }
    out.bytes += w.Take();
    out.hangUp = true;
    m_page = Page::Ended;
}

// The farewell text and the removal from the registry both need m_signedOn, so it is cleared last.
// Clearing it also tells the destructor that the name has been given back.
void Session::Goodbye(Output& out) {
    PageWriter w;
    w.ClearScreen();
    Banner(w, "");
    w.MoveTo(10, 2).Text("Thank you for using Zelvo Online.");
    w.MoveTo(12, 2).Text("Goodbye" + (m_signedOn ? ", " + m_name : std::string()) + ".");
    out.bytes += w.Take();
    out.hangUp = true;
    SignOffCommunity();
    m_page = Page::Ended;
    if (m_signedOn && m_svc.online) m_svc.online->Remove(m_name);
    m_signedOn = false;
}

// --- Sign-on ------------------------------------------------------------------------------------

void Session::ShowIdentification(Output& out, std::string_view note) {
    // Returning here forgets the name and the half-entered password. m_attempts is kept, so going
    // back and forth between name and password gives no new tries.
    m_page = Page::Identification;
    m_name.clear();
    m_pendingPassword.clear();
    PageWriter w;
    w.ClearScreen();
    pages::WriteMarker(w, pages::kIdentification);
    w.Byte(vtx::SI);
    Banner(w, "Sign on");
    w.MoveTo(8, 2).Text("Television listings, chat, mail,");
    w.MoveTo(9, 2).Text("horoscopes and more.");
    w.MoveTo(14, 2).Text("New members: choose a screen name of");
    w.MoveTo(15, 2).Text("up to 8 letters or digits.");
    w.MoveTo(20, 2).Text("Screen name: ").CursorOn();
    // A note explains why the user is back at this page; without one the status row is left out.
    if (!note.empty()) pages::WriteStatusRow(w, note);
    out.bytes += w.Take();
}

// newUser selects both the prompt and the page state, and the state decides whether the next entry
// is checked against the store or taken as a new password.
void Session::ShowFrames(Output& out, bool newUser, std::string_view note) {
    m_page = newUser ? Page::NewPassword : Page::Password;
    PageWriter w;
    pages::WriteFramesPage(w, m_svc.menu, newUser, newUser ? "Choose a password: " : "Password: ");
    if (!note.empty()) pages::WriteStatusRow(w, note);
    out.bytes += w.Take();
}

void Session::HandleSignOn(const Request& r, Output& out) {
    const std::string text = Trim(r.text);
    // Kept before the dispatch, while m_page still tells that the text was typed at a password
    // page. Empty entries do not replace the last one.
    if (AtPasswordPage() && !text.empty()) m_typedSecret = text;
    // Counts a failed try and returns true while the call may go on. With maxAttempts = 3 the
    // first two failures return true; the third draws the farewell through Fail and returns false,
    // and the caller must then write nothing more.
    auto attempt = [&]() {
        if (++m_attempts >= m_svc.maxAttempts) {
            Fail(out);
            return false;
        }
        return true;
    };
    // Draws the password prompt again without touching m_page, so the next entry goes to the same
    // case unless the caller has set another page first.
    auto mismatch = [&](std::string_view line, std::string_view line2 = {}) {
        PageWriter w;
        w.ClearScreen();
        pages::WriteMarker(w, pages::kPasswordMismatch);
        w.Byte(vtx::SI);
        Banner(w, "Sign on");
        w.MoveTo(10, 2).Text(line);
        if (!line2.empty()) w.MoveTo(11, 2).Text(line2);
        w.MoveTo(20, 2).Text("Password: ").CursorOn();
        out.bytes += w.Take();
    };
    switch (m_page) {
    case Page::Identification:
        // An empty entry or another key just redraws the page and does not count as a failed try.
        if (r.key != kKeySend || text.empty()) {
            ShowIdentification(out);
        } else if (!ValidName(text)) {
            // The name is drawn again only if attempt() allowed it; otherwise Fail has already
            // written the last page.
            if (attempt()) ShowIdentification(out, "Use 1 to 8 letters or digits");
        } else if (m_svc.online && m_svc.online->Contains(text)) {
            // A first check, before any password is asked for. SignedOnNow repeats it when the
            // name is really claimed.
            m_page = Page::AlreadyOnline;
            PageWriter w;
            pages::WriteCommand(w, "Screen name already online", pages::kCodeAlreadyOnline);
            out.bytes += w.Take();
        } else {
            m_name = text;
            // Fixes the branch for the rest of the dialogue: a name unknown to the store leads to
            // choosing a password, a known one to entering it.
            m_newUser = !(m_svc.store && m_svc.store->HasMember(text));
            ShowFrames(out, m_newUser);
        }
        break;
    case Page::AlreadyOnline:
        // Whatever the client sends next brings back the name prompt.
        ShowIdentification(out);
        break;
    case Page::Password:
        if (r.key == kKeyIndex || r.key == kKeyCancel) {
            ShowIdentification(out);
        } else if (r.key == kKeyRepeat) {
            // Repeat redraws the page and costs no try.
            ShowFrames(out, false);
        } else if (r.key != kKeySend || !m_svc.store) {
            // Any remaining key counts as a wrong password, and so does Send when there is no
            // store to check against.
            if (attempt()) mismatch("That password is not correct.");
        } else {
            // The store gets the address and the time along with the password, and may answer that
            // the caller has to wait. attempt() is reached only when the result is not Accepted,
            // so wrong and delayed tries count alike and a correct password never does.
            const auto result = m_svc.store->SignOn(m_name, text, m_address, m_svc.now());
            if (result.kind == Store::SignOnResult::Accepted)
                SignedOnNow(out);
            else if (!attempt())
                ; // the call ends
            else if (result.kind == Store::SignOnResult::Delayed)
                mismatch("Too many wrong passwords.", "Try again in " + std::to_string(result.waitSeconds) +
                                                                  (result.waitSeconds == 1 ? " second." : " seconds."));
            else
                mismatch("That password is not correct.");
        }
        break;
    case Page::NewPassword:
        if (r.key == kKeyIndex || r.key == kKeyCancel) {
            ShowIdentification(out);
        } else if (r.key == kKeyRepeat) {
            // Redraws without counting a try, as on the password page.
            ShowFrames(out, true);
        } else if (r.key == kKeySend && ValidName(text) && text.size() >= kMinPassword) {
            // The new password must pass the screen name's test and reach kMinPassword, which
            // gives the 6 to 8 letters or digits named in the note below. It is held in
            // m_pendingPassword until the second entry matches; no account exists yet.
            m_pendingPassword = text;
            m_page = Page::ConfirmPassword;
            PageWriter w;
            w.ClearScreen();
            pages::WriteMarker(w, pages::kConfirmPassword);
            w.Byte(vtx::SI);
            Banner(w, "New member");
            w.MoveTo(10, 2).Text("Please enter your password again.");
            w.MoveTo(20, 2).Text("Password: ").CursorOn();
            out.bytes += w.Take();
        } else if (attempt()) {
            ShowFrames(out, true, "Use 6 to 8 letters or digits");
        }
        break;
    case Page::ConfirmPassword:
        if (r.key == kKeyIndex || r.key == kKeyCancel) {
            // The comparison is exact, so a difference between upper and lower case is a mismatch.
            ShowIdentification(out);
        } else if (r.key == kKeySend && text == m_pendingPassword) {
            // Not needed any longer, as text holds the same value for CreateMember. The creation
            // can still fail if the name was taken since the identification page; the user then
            // starts over with another one.
            m_pendingPassword.clear();
            // New accounts are counted by the caller's network address; the user's own machine
            // (the in-process and Unix-socket callers, "local") is not limited.
            if (m_address != "local" && m_svc.community &&
                !m_svc.community->Allow(m_address, Traffic::NewAccount, m_svc.now()))
                ShowIdentification(out, "Max " + std::to_string(m_svc.quotas.accountsPerAddressPerHour) + " new members an hour; call later");
            else if (m_svc.store && m_svc.store->CreateMember(m_name, text)) SignedOnNow(out);
            else ShowIdentification(out, "That screen name is taken");
        } else if (attempt()) {
            // The client asks for the password anew; it comes back as a new first entry.
            m_pendingPassword.clear();
            m_page = Page::NewPassword;
            mismatch("The two passwords do not match.");
        }
        break;
    default:
        ShowIdentification(out);
        break;
    }
}

void Session::SignedOnNow(Output& out) {
    // Claims the name. Another session may have signed on with it since the check on the
    // identification page, and Add settles that under its lock. On failure m_signedOn stays false,
    // so this session will not remove the other one's entry when it ends.
    if (m_svc.online && !m_svc.online->Add(m_name)) {
        m_page = Page::AlreadyOnline;
        PageWriter w;
        pages::WriteCommand(w, "Screen name already online", pages::kCodeAlreadyOnline);
        out.bytes += w.Take();
        return;
    }
    m_signedOn = true;
    // Tries are counted until a sign-on succeeds.
    m_attempts = 0;
    // Set before the first service page is drawn and left as it was when the community is not
    // configured.
    if (m_svc.community) m_outbox = m_svc.community->SignOn(m_name);
    ShowHome(out);
    if (m_svc.store && m_svc.community) {
        // Appended after the index page, so the client has the page before the notice arrives. It
        // is skipped when nothing is unread.
        if (const int unread = m_svc.store->UnreadMail(m_name); unread > 0)
            out.bytes += pages::CommandBytes("You have " + std::to_string(unread) + " unread mail", pages::kCodeYouHaveMail);
    }
}

// --- Service pages ------------------------------------------------------------------------------

void Session::ShowHome(Output& out) {
    // The one place that draws the index; sign-on, the star with Index and the fallback cases all
    // lead here.
    m_page = Page::Home;
    PageWriter w;
    w.ClearScreen();
    pages::WriteMarker(w, pages::kHome);
    w.Byte(vtx::SI);
    Banner(w, "Index");
    w.MoveTo(6, 2).Text("Hello " + m_name + ". What would you like?");
    int row = 8;
    int n = 1;
    // Numbers start at 1 and follow the table, and Keyword uses n - 1 to find the item again.
    for (const auto& item : kHomeItems) {
        w.MoveTo(row++, 4).Attribute(vtx::kYellow).Text(std::to_string(n++) + " ").Attribute(vtx::kWhite).Text(item.label);
    }
    // m_area is used as an index without a check. Keyword keeps it within 0 to 2 when it reads an
    // area number.
    w.MoveTo(18, 2).Text("Listing area: " + Areas()[static_cast<std::size_t>(m_area)].name);
    w.MoveTo(22, 2).Text("Type a number or a keyword and SEND.");
    w.MoveTo(24, 2).Text("CONNECT/END to sign off");
    out.bytes += w.Take();
    m_homeSeen = true;
}

void Session::ShowUnderConstruction(Output& out, std::string_view what) {
    m_page = Page::UnderConstruction;
    PageWriter w;
    w.ClearScreen();
    Banner(w, "");
    w.MoveTo(8, 2).Attribute(vtx::kDoubleHeight).Text("UNDER CONSTRUCTION");
    // The name is cut at 16 characters, so with the 17 of the fixed text the line ends by column
    // 34.
    w.MoveTo(12, 2).Text(std::string(what.substr(0, 16)) + " is not open yet.");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    pages::WriteCommand(w, "This Area is Currently Under Construction", pages::kCodeReadyMessage);
    out.bytes += w.Take();
}

// Acts on a keyword and returns true if the text was one, even when the answer is just a message.
// False means that nothing was written and the caller must answer. Matching ignores case and
// surrounding blanks.
bool Session::Keyword(const std::string& raw, Output& out) {
    const std::string text = Lower(Trim(raw));
    if (text.rfind("facedit ", 0) == 0 || text == "facedit") {
        // The member's face description, sent after every sign-on.
        const std::string face = vtx::CleanText(Trim(raw).substr(std::min<std::size_t>(8, Trim(raw).size())));
        // The description is cut from raw, not from the lower-case copy, so its capitals survive;
        // 8 is the length of "facedit " with its blank. A limit of 0 means no limit. A description
        // over the limit is not shortened but refused, and the one stored before stays.
        const std::size_t limit = m_svc.quotas.faceBytes;
        const bool tooLong = limit != 0 && face.size() > limit;
        if (m_svc.store && !tooLong) m_svc.store->SetFace(m_name, face);
        // The answer leaves m_page unchanged, because the client sends this by itself and the user
        // is still on the page shown before.
        PageWriter w;
        pages::WriteMarker(w, pages::kFaceSaved);
        w.Byte(vtx::SI);
        pages::WriteStatusRow(w, tooLong ? "Picture over " + std::to_string(limit) + " characters; not kept" : "Member picture saved");
        out.bytes += w.Take();
        return true;
    }
    // Numbers are menu choices on the index page only; elsewhere they may be lines of a list.
    if (m_page == Page::Home && AllDigits(text)) {
        const int n = std::stoi(text);
        // "2" becomes "mov_lst" and runs through Keyword once more. The recursion ends there,
        // since no keyword in the table is a number.
        if (n >= 1 && n <= static_cast<int>(std::size(kHomeItems))) return Keyword(kHomeItems[n - 1].keyword, out);
        Message(out, "Choose a number from 1 to " + std::to_string(std::size(kHomeItems)));
        return true;
    }
    for (const auto& k : kListingKeywords) {
        if (text.rfind(k.word, 0) != 0) continue;
        const std::string rest = text.substr(k.word.size());
        // A longer word that merely starts with the keyword is not a match; the next entry is
        // tried.
        if (!rest.empty() && !AllDigits(rest)) continue;
        if (!rest.empty()) {
            // Area numbers as the client keeps them: 0, 1, and anything else is the third area.
            const int a = std::stoi(rest);
            // "mov_lst1" sets area 1 and "mov_lst7" area 2. Without digits this is skipped and the
            // area chosen before stays.
            m_area = a == 0 ? 0 : a == 1 ? 1 : 2;
        }
        // Stays in force as the default category for searches from the form, until another listing
        // keyword or a guide search changes it.
        m_categoryFilter = std::string(k.category);
        ShowListingsForm(out, true);
        return true;
    }
    // 7 is the length of "zlv_ptv"; after it come nothing or the area's digits, read as for the
    // listings above.
    if (text.rfind("zlv_ptv", 0) == 0 && (text.size() == 7 || AllDigits(text.substr(7)))) {
        if (text.size() > 7) {
            const int a = std::stoi(text.substr(7));
            m_area = a == 0 ? 0 : a == 1 ? 1 : 2;
        }
        ShowGuideSearch(out, true);
        return true;
    }
    // The handlers from here on come before the loop over kKnownKeywords, which holds words such
    // as "chat" and "mail" as well. That loop matches them too, so a handler placed after it would
    // not be reached for those words.
    if (GridKeyword(text, out)) return true;
    if (text == "horo1" || text == "horo" || text == "horoscope" || text == "horoscopes") {
        ShowHoroscopePage(out, true);
        return true;
    }
    if (text == "helpnot" || text == "help") {
        ShowAreaGuide(out);
        return true;
    }
    if (FormKeyword(text, out)) return true;
    if (DepartmentKeyword(text, out)) return true;
    if (CommunityKeyword(text, out)) return true;
    if (FilesKeyword(text, out)) return true;
    // A prefix is enough here, so "news2" also leads to the page for "news". The first match wins,
    // which is why a longer word must stand before its own beginning, as "helpnot" does before
    // "help".
    for (auto k : kKnownKeywords) {
        if (text.rfind(k, 0) == 0) {
            ShowUnderConstruction(out, k);
            return true;
        }
    }
    return false;
}

// Handles the keys shared by the five-field forms. Returns false when the current page is no such
// form, so that HandleService goes on with its other handlers.
bool Session::HandleFormKey(const std::string& text, int key, Output& out) {
    // Each form with what Send runs and what draws the form again.
    struct Form {
        Page page;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // session as an argument.
        void (*run)(Session&, Output&);
        void (*show)(Session&, Output&);
    };
    static const Form kForms[] = {
        {Page::ListingsForm, [](Session& s, Output& o) { s.RunSearch(o); },
         [](Session& s, Output& o) { s.ShowListingsForm(o); }},
        {Page::GuideSearch, [](Session& s, Output& o) { s.RunGuideSearch(o); },
         [](Session& s, Output& o) { s.ShowGuideSearch(o); }},
        // The grid's channel search reads its fields as the listings form does.
        {Page::GridForm, [](Session& s, Output& o) { s.RunGridSearch(o); },
         [](Session& s, Output& o) { s.ShowGridPage(o, 0); }},
    };
    const auto form =
        std::find_if(std::begin(kForms), std::end(kForms), [this](const Form& f) { return f.page == m_page; });
    if (form == std::end(kForms)) return false;
    if (key == kKeyNext) {
        // The field typed so far, then the prompt of the next one.
        m_fields[m_field] = text;
        // Wraps after the last of the five fields: from 4 the next is (4 + 1) % 5 = 0. An empty
        // text is stored as well, so Next on an empty entry blanks the field.
        m_field = (m_field + 1) % 5;
        PageWriter w;
        pages::WriteFieldPrompt(w, m_field);
        out.bytes += w.Take();
    } else if (key == kKeySend) {
        // Unlike Next, Send with nothing typed keeps what the field already holds, so a search can
        // be repeated as it stands.
        if (!text.empty()) m_fields[m_field] = text;
        form->run(*this, out);
    } else if (key == kKeyIndex || key == kKeyBack) {
        ShowHome(out);
    } else {
        // Any other key draws the form anew; the listings and guide forms are emptied by that.
        form->show(*this, out);
    }
    return true;
}

// Offers the request to one handler after another; the first that returns true has answered it.
// The order is part of the behaviour: files, department and forms see a lone star as plain text,
// while the handlers further down get it already removed.
void Session::HandleService(const Request& r, Output& out) {
    std::string text = Trim(r.text);
    int key = r.key;
    if (HandleFiles(text, key, out)) return;
    if (HandleDepartment(text, key, out)) return;
    if (HandleForms(text, key, out)) return;
    if (m_page == Page::TalkShow && HandleTalkShow(text, key, out)) return;
    // A star before a key addresses the service as a whole.
    if (text == "*" || text == "!") {
        const bool star = text == "*";
        // With another key the star or exclamation mark is dropped and the key works as if pressed
        // alone.
        text.clear();
        if (star && key == kKeyIndex) {
            // Not overwritten when the index is already showing, so pressing the star with Index
            // twice keeps the page the user came from.
            if (m_page != Page::Home) m_pageBeforeIndex = m_page;
            ShowHome(out);
            return;
        }
        if (star && key == kKeyGuide) {
            ShowGuide(out);
            return;
        }
    }
    // Closing a guide sends its area's keyword, whatever page the guide was shown over.
    if (m_afterGuide) {
        // Cleared before the test, so only the first request after the guide gets this treatment.
        // If it is no community keyword it continues through the normal handlers.
        m_afterGuide = false;
        if (key == kKeySend && CommunityKeyword(Lower(text), out)) return;
    }
    if (HandleCommunity(text, key, out)) return;
    if (HandleFormKey(text, key, out)) return;
    if (HandleGrid(text, key, out)) return;
    // What is left here are the pages without a handler of their own above, and the default sends
    // an unlisted page back to the index.
    switch (m_page) {
    case Page::Home:
    case Page::UnderConstruction:
        if (key == kKeySend) {
            // Send alone with pages waiting: the client's pager asks to read them.
            if (text.empty() && m_svc.community && m_svc.community->PagesWaiting(m_name) > 0) ShowOneOnOne(out);
            else if (text.empty()) Message(out, "Type a keyword or a number, then SEND");
            else if (!Keyword(text, out)) {
                // The echo is cut to 20 characters to keep the command short. The list of keywords
                // follows, so the user sees what would have worked.
                Message(out, "Unknown keyword: " + text.substr(0, 20));
                ShowKeywordList(out, text);
            }
        } else if (key == kKeyNext || key == kKeyGuide) {
            Message(out, "There is no further page here");
        } else {
            // Index, Back, Repeat and the others simply draw the index.
            ShowHome(out);
        }
        break;
    case Page::HitList:
    case Page::Record:
        if (key == kKeySend && !text.empty()) {
            // -1 stands for no line chosen and ends in one of the messages below.
            int pos = -1;
            if (const int index = HitIndexFromCode(text); index >= 0) {
                // A code carries the index of the listing, not its place in the list, so the place
                // has to be looked up. A code from an earlier search that is not in m_hits leaves
                // pos at -1.
                for (std::size_t i = 0; i < m_hits.size(); ++i)
                    if (m_hits[i].index == index) pos = static_cast<int>(i);
            } else if (AllDigits(text)) {
                // A plain number counts from 1 through the whole list, not from the top of the
                // page on the screen: "12" gives pos 11 on any page.
                pos = std::stoi(text) - 1;
            } else if (Keyword(text, out)) {
                // Keyword has already drawn its page, so the hit list must not answer as well. An
                // unknown word goes on with pos = -1.
                break;
            }
            // Lines of the list can be chosen from the list and from its records only.
            const bool fromList = m_page == Page::HitList || m_origin == Origin::HitList;
            if (fromList && pos >= 0 && pos < static_cast<int>(m_hits.size())) OpenHit(out, pos);
            else if (m_page == Page::Record && m_origin == Origin::Horoscope) Message(out, "Press NEXT to read on");
            else Message(out, "Choose a line of the list");
            break;
        }
        if (m_page == Page::HitList) {
            // Pages are counted from 0, so the last one is pages - 1.
            const int pages = pages::HitListPageCount(static_cast<int>(m_hits.size()));
            if (key == kKeyNext) {
                if (m_hitPage + 1 < pages) ShowHitListPage(out, m_hitPage + 1);
                else Message(out, "This is the last page of the list");
            } else if (key == kKeyBack) {
                // Back on the first page leads to the form that produced the list; m_guideHits
                // remembers which of the two that was.
                if (m_hitPage > 0) ShowHitListPage(out, m_hitPage - 1);
                else if (m_guideHits) ShowGuideSearch(out);
                else ShowListingsForm(out);
            } else if (key == kKeySend || key == kKeyGuide) {
                // Send without a choice, or Guide, draws the same page again.
                ShowHitListPage(out, m_hitPage);
            } else if (m_guideHits) {
                ShowGuideSearch(out);
            } else {
                ShowListingsForm(out);
            }
            break;
        }
        // Reading a record.
        if (key == kKeyNext) {
            // m_recordPage is -1 after ShowRecordStart, so the first Next shows page 0. On the
            // last page the text stays and a message is sent.
            if (m_recordPage + 1 < pages::RecordPageCount(m_recordLines.size())) ShowRecordPage(out, m_recordPage + 1);
            else Message(out, "End of the text");
        } else if (key == kKeyGuide || key == kKeyBack) {
            // Back and Guide return to the exact place the record was opened from, while the keys
            // further down go to the page above it, such as the search form instead of the list.
            BackToOrigin(out);
        } else if (key == kKeySend) {
            Message(out, "Press NEXT to read on");
        } else if (m_origin == Origin::Horoscope) {
            ShowHoroscopePage(out);
        } else if (m_origin == Origin::Forum) {
            ShowForumTopics(out, m_forum);
        } else if (m_origin == Origin::Department) {
            ShowDepartment(out, m_departmentPage);
        } else {
            ShowListingsForm(out);
        }
        break;
    case Page::Horoscope:
        if (key == kKeyNext) {
            // The page has a single field, so Next stores the entry and prompts for the same field
            // again.
            m_sign = text;
            PageWriter w;
            pages::WriteFieldPrompt(w, 0);
            out.bytes += w.Take();
        } else if (key == kKeySend) {
            // Send with nothing typed uses the sign stored by an earlier Next.
            if (!text.empty()) m_sign = text;
            // Negative when the text is not a sign. It is then tried as a keyword, so the user can
            // leave this page by typing one.
            const int sign = HoroscopeSign(m_sign);
            if (sign >= 0) OpenHoroscope(out, sign);
            else if (!text.empty() && Keyword(text, out)) break;
            else Message(out, "Choose one of the twelve signs or Birthday");
        } else if (key == kKeyIndex || key == kKeyBack) {
            ShowHome(out);
        } else {
            ShowHoroscopePage(out);
        }
        break;
    default:
        ShowHome(out);
        break;
    }
}

// Starts an empty form at its first field. opening is true when a keyword leads here and false
// when the form is shown again, which decides how the cursor reaches the first field.
void Session::ShowListingsForm(Output& out, bool opening) {
    m_page = Page::ListingsForm;
    m_field = 0;
    // A new form must not search with values left from the other forms, which share m_fields.
    for (auto& f : m_fields) f.clear();
    PageWriter w;
    w.ClearScreen();
    pages::WriteMarker(w, pages::kListingsSearch);
    w.Byte(vtx::SI);
    const std::string what = m_categoryFilter.empty() ? "TV Listings" : m_categoryFilter;
    Banner(w, what);
    w.MoveTo(6, 2).Text("Area: " + Areas()[static_cast<std::size_t>(m_area)].name);
    // Labels and the dotted fields in one sweep from column 1, so the only cursor moves to the field
    // column are the prompts.
    static const char* const kLabels[] = {"Title:", "Any word:", "Category:", "Airdate:", "Network:"};
    for (int i = 0; i < 5; ++i) {
        std::string line = std::string(" ") + kLabels[i];
        // Pads the label to one cell short of the field column, so the dots begin exactly where
        // the prompts place the cursor.
        line.resize(pages::kFieldColumn - 1, ' ');
        w.MoveTo(pages::kFirstFieldRow + i, 1).Text(line).Repeat('.', 16);
    }
    w.MoveTo(15, 2).Text("Airdate: the day of the month.");
    w.MoveTo(16, 2).Text("Network: a channel such as HBO or 2.");
    w.MoveTo(22, 2).Text("NEXT: next field   SEND: search");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    if (opening) pages::WriteFirstFieldCursor(w);
    else pages::WriteFieldPrompt(w, 0);
    out.bytes += w.Take();
}

// The personal guide search page: the client fills the show search itself (show names in field 1,
// the day of month in field 4) and submits it as soon as the page is ready.
void Session::ShowGuideSearch(Output& out, bool opening) {
    m_page = Page::GuideSearch;
    m_field = 0;
    // Shares m_fields, m_field and the row layout with the listings form, which lets HandleFormKey
    // serve both.
    for (auto& f : m_fields) f.clear();
    PageWriter w;
    w.ClearScreen();
    pages::WriteMarker(w, pages::kPersonalGuideSearch);
    w.Byte(vtx::SI);
    Banner(w, "Personal Zelvo");
    w.MoveTo(6, 2).Text("Area: " + Areas()[static_cast<std::size_t>(m_area)].name);
    static const char* const kLabels[] = {"Shows:", "Actors:", "Category:", "Day:", "Network:"};
    for (int i = 0; i < 5; ++i) {
        std::string line = std::string(" ") + kLabels[i];
        line.resize(pages::kFieldColumn - 1, ' ');
        w.MoveTo(pages::kFirstFieldRow + i, 1).Text(line).Repeat('.', 16);
    }
    w.MoveTo(15, 2).Text("Shows: names joined by ^, blanks as _.");
    w.MoveTo(16, 2).Text("Day: the day of the month.");
    w.MoveTo(22, 2).Text("NEXT: next field   SEND: search");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    if (opening) pages::WriteFirstFieldCursor(w);
    else pages::WriteFieldPrompt(w, 0);
    out.bytes += w.Take();
}

void Session::RunGuideSearch(Output& out) {
    // The first field can hold several show names; the rest of the form except the day is not used
    // by this search.
    const std::vector<std::string> names = GuideShowNames(m_fields[0]);
    const std::string day = Trim(m_fields[3]);
    m_field = 0;
    // The category of an earlier listings page must not show up in the title or in a later search.
    m_categoryFilter.clear();
    // Set before the list is drawn, as its title, its wording and the way back from it all depend
    // on this.
    m_guideHits = true;
    // An empty or non-numeric day means today.
    const int dayOfMonth = AllDigits(day) ? std::stoi(day) : DateFromDays(m_svc.today()).day;
    m_hits = m_svc.listings && !names.empty() ? GuideSearch(*m_svc.listings, m_area, names, dayOfMonth, m_svc.today())
                                              : std::vector<ListingHit>{};
    // Without airings the answer is an empty list all the same: the member's guide for the day is
    // then written empty rather than yesterday's left standing.
    ShowHitListPage(out, 0);
}

void Session::RunSearch(Output& out) {
    ListingQuery q;
    q.area = m_area;
    q.title = m_fields[0];
    q.word = m_fields[1];
    // Category, then optionally the time slot identifier.
    std::string category = Trim(m_fields[2]);
    // The slot identifier may stand alone or as the last word. "Movie ZLVT7" splits at the blank
    // into category "Movie" and slot "ZLVT7"; "ZLVT7" alone leaves the category empty.
    if (const auto sp = category.rfind(' '); category.rfind("ZLVT", 0) == 0 || (sp != std::string::npos && category.compare(sp + 1, 4, "ZLVT") == 0)) {
        const std::string slot = sp == std::string::npos || category.rfind("ZLVT", 0) == 0 ? category : category.substr(sp + 1);
        category = category.rfind("ZLVT", 0) == 0 ? std::string() : Trim(category.substr(0, sp));
        // Drops the four letters of "ZLVT". If the rest is not a number, or lies outside 1 to 52,
        // the query keeps its default times.
        const std::string digits = slot.substr(4);
        if (AllDigits(digits)) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 4) {
                // Slots 1 to 4 are quarters of the day: 6:00 to 12:00, 12:00 to 18:00, 18:00 to
                // 24:00, and 0:00 to 6:00 last.
                static const int kFrom[] = {360, 720, 1080, 0};
                q.from_min = kFrom[n - 1];
                q.to_min = q.from_min + 360;
            } else if (n >= 5 && n <= 52) {
                // Slots 5 to 52 are the 48 half hours from midnight. n = 8 gives 3 / 2 * 60 + 3 %
                // 2 * 30 = 90, so 1:30 to 2:00; n = 52 gives 1410, the last half hour.
                q.from_min = (n - 5) / 2 * 60 + (n - 5) % 2 * 30;
                q.to_min = q.from_min + 30;
            }
        }
    }
    // A category typed in the form wins over the one that came with the keyword.
    q.category = category.empty() ? m_categoryFilter : category;
    const std::string day = Trim(m_fields[3]);
    // -1 is passed when the field is empty or not a number.
    q.day = AllDigits(day) ? std::stoi(day) : -1;
    q.network = m_fields[4];
    m_field = 0;
    m_guideHits = false;
    m_hits = m_svc.listings ? m_svc.listings->Search(q, m_svc.today()) : std::vector<ListingHit>{};
    // m_page and m_fields stay as they are, so the form is still active and the user can change
    // one field and send again. The next text goes to the first field, since m_field is already 0.
    if (m_hits.empty()) {
        PageWriter w;
        pages::WriteNoMatch(w, "No listings match your search");
        out.bytes += w.Take();
        return;
    }
    ShowHitListPage(out, 0);
}

// Draws one page of m_hits, counted from 0, and records it as the current page. The callers check
// that the page exists; an empty list is drawn as page 0 without entries.
void Session::ShowHitListPage(Output& out, int page) {
    m_page = Page::HitList;
    m_hitPage = page;
    const Area& area = Areas()[static_cast<std::size_t>(m_area)];
    pages::HitListPage p;
    p.kind = pages::HitListKind::Listings;
    p.title = m_guideHits ? "Personal Zelvo - " + area.name
                          : (m_categoryFilter.empty() ? std::string("Listings") : m_categoryFilter) + " - " + area.name;
    // Chooses the singular for exactly one hit; zero takes the plural.
    const bool one = m_hits.size() == 1;
    p.description = std::to_string(m_hits.size()) +
                    (m_guideHits ? (one ? " airing of your shows today." : " airings of your shows today.")
                                 : (one ? " show found." : " shows found.")) +
                    " Choose one to read more.";
    p.total = static_cast<int>(m_hits.size());
    p.page = page;
    // Stops at the end of the hits or of the page, whichever comes first, so the last page may be
    // shorter.
    for (int i = page * pages::kHitsPerPage; i < static_cast<int>(m_hits.size()) && i < (page + 1) * pages::kHitsPerPage; ++i) {
        const ListingHit& h = m_hits[static_cast<std::size_t>(i)];
        // The code sent with each line is what HitIndexFromCode reads back when the user picks it.
        p.entries.push_back({HitCode(h.index), ListingLine(area, h)});
    }
    PageWriter w;
    pages::WriteHitListPage(w, p);
    out.bytes += w.Take();
}

// hit is a position in m_hits, and the caller has checked its range.
void Session::OpenHit(Output& out, int hit) {
    const ListingHit& h = m_hits[static_cast<std::size_t>(hit)];
    m_origin = Origin::HitList;
    m_recordHit = hit;
    // Moves the list to the page holding this hit, as a number typed by the user may belong to
    // another page than the one shown.
    m_hitPage = hit / pages::kHitsPerPage;
    m_recordTitle = h.programme->title;
    m_recordLines = ListingRecord(Areas()[static_cast<std::size_t>(m_area)], h);
    ShowRecordStart(out);
}

void Session::OpenHoroscope(Output& out, int sign) {
    m_origin = Origin::Horoscope;
    // No line of a list belongs to a horoscope.
    m_recordHit = -1;
    m_recordTitle = "Horoscopes - " + HoroscopeSigns()[static_cast<std::size_t>(sign)];
    m_recordLines = MarkupRecordLines(HoroscopeText(sign, m_svc.today()));
    ShowRecordStart(out);
}

void Session::ShowRecordStart(Output& out) {
    m_page = Page::Record;
    // -1 means that the title has been sent but no page of text yet; Next then leads to page 0.
    m_recordPage = -1;
    PageWriter w;
    pages::WriteRecordStart(w, m_recordTitle);
    out.bytes += w.Take();
}

// Draws from m_recordTitle and m_recordLines, which the opening method filled, so paging does not
// look anything up again.
void Session::ShowRecordPage(Output& out, int page) {
    m_page = Page::Record;
    m_recordPage = page;
    PageWriter w;
    pages::WriteRecordPage(w, m_recordTitle, m_recordLines, page);
    out.bytes += w.Take();
}

// For a record opened from a list, the position of the hit gives the page to return to. Without
// one, m_recordHit is negative and the page last shown is used.
void Session::BackToOrigin(Output& out) {
    if (m_origin == Origin::Horoscope) ShowHoroscopePage(out);
    else if (m_origin == Origin::Forum) ShowForumTopics(out, m_forum);
    else if (m_origin == Origin::Department) ShowDepartment(out, m_departmentPage);
    else if (m_origin == Origin::Trivia) ShowTriviaList(out);
    else if (m_origin == Origin::Grid) ShowGridListPage(out, m_recordHit >= 0 ? m_recordHit / kGridCellsPerPage : m_gridPage);
    else ShowHitListPage(out, m_recordHit >= 0 ? m_recordHit / pages::kHitsPerPage : m_hitPage);
}

void Session::ShowHoroscopePage(Output& out, bool opening) {
    m_page = Page::Horoscope;
    // A sign stored on an earlier visit must not be used by a bare Send.
    m_sign.clear();
    PageWriter w;
    w.ClearScreen();
    pages::WriteMarker(w, pages::kHoroscope);
    w.Byte(vtx::SI);
    Banner(w, "Horoscopes");
    std::string line = " Sign:";
    line.resize(pages::kFieldColumn - 1, ' ');
    // Twelve cells here, against sixteen in the search forms.
    w.MoveTo(pages::kFirstFieldRow, 1).Text(line).Repeat('.', 12);
    const auto& signs = HoroscopeSigns();
    // Two columns of seven rows from row 11: entry 8 stands in row 12, column 22. There is room
    // for 14 entries; a fifteenth would be written over the eighth.
    for (std::size_t i = 0; i < signs.size(); ++i)
        w.MoveTo(11 + static_cast<int>(i % 7), i < 7 ? 3 : 22).Text(signs[i]);
    w.MoveTo(22, 2).Text("Type a sign and SEND.");
    w.MoveTo(24, 2).Text("INDEX: back to the index");
    if (opening) pages::WriteFirstFieldCursor(w);
    else pages::WriteFieldPrompt(w, 0);
    out.bytes += w.Take();
}

} // namespace zlvhost
