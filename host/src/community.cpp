// The community shared by all sessions: outboxes, chat rooms, the talk show, pages, removals.
#include "zlvhost/community.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include "text_util.h"

namespace zlvhost {

namespace {

// Holds what member sessions share: who is online, room seats, the talk show, pages, bars and
// traffic counts, all under the community's mutex. Each online member has an Outbox with its own
// lock, where other sessions leave bytes and wake the reader. SignOn comes first, because
// delivery, paging and removal look the member up there. Methods that deliver collect the outboxes
// under the community lock and push after releasing it. Names are compared by their lower-case key
// but shown as they were given.
constexpr std::size_t kMaxPending = 256 * 1024;

// Names are matched without regard to case.
std::string Key(const std::string& s) { return Lower(s); }

} // namespace

// The default allowance of each kind of traffic. A person typing stays well within the flood limits;
// a script pasting lines or mailing everyone does not. The hourly quotas are the host's settings.
constexpr Allowance kAllowances[kTrafficKinds] = {
    {10, 20}, {6, 30}, {5, 60}, // chat lines, pages, mail and forum posts
    {60, 3600},                 // mail sent per member and hour
    {20, 3600},                 // forum posts per member and hour
    {5, 3600},                  // new accounts per address and hour
};

Outbox::Outbox() = default;

Outbox::~Outbox() {
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// Creates the descriptor on first use. One attempt is made: if eventfd fails, later calls return
// -1 again without retrying.
int Outbox::WakeFd() {
    std::lock_guard lock(m_mutex);
    if (!m_wakeFdTried) {
        m_wakeFdTried = true;
        // Starts at 1 when bytes are already waiting, so that a reader who polls from now on does
        // not miss what was pushed earlier.
        m_wakeFd = ::eventfd(m_bytes.empty() ? 0 : 1, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    return m_wakeFd;
}

// Bytes pushed before this call do not trigger the new waker; Pending tells whether there are
// some. An empty function switches waking back to the descriptor.
void Outbox::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(m_mutex);
    m_waker = std::move(waker);
}

// The caller must hold m_mutex. The waker runs under that lock, so it should only signal and not
// call into this outbox. When a waker is set, the descriptor is not written.
void Outbox::WakeLocked() {
    if (m_waker) {
        m_waker();
    } else if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void Outbox::Push(const std::string& bytes) {
    if (bytes.empty()) return;
    std::lock_guard lock(m_mutex);
    // A member who does not read (a stuck line) cannot make the host hold without bound.
    if (m_bytes.size() + bytes.size() > kMaxPending) return;
    m_bytes += bytes;
    WakeLocked();
}

// Wakes the reader without adding bytes, so a woken reader may find Take empty and must look for
// other news, such as a removal.
void Outbox::Wake() {
    std::lock_guard lock(m_mutex);
    WakeLocked();
}

std::string Outbox::Take() {
    std::lock_guard lock(m_mutex);
    std::string out;
    out.swap(m_bytes);
    if (m_wakeFd >= 0) {
        std::uint64_t count = 0;
        // Reading sets the counter back to zero, so the descriptor stops polling as ready. It
        // happens under the same lock as the swap: a later Push signals again and is not lost. The
        // descriptor is non-blocking, so this returns at once even if nothing was signalled.
        [[maybe_unused]] const auto n = ::read(m_wakeFd, &count, sizeof count);
    }
    return out;
}

bool Outbox::Pending() {
    std::lock_guard lock(m_mutex);
    return !m_bytes.empty();
}

// Sliding window: keeps the times of the accepted actions per name and kind, drops those outside
// the window and refuses when the rest reach the limit. Name is a key only; for new accounts it is
// an address. All times must come from the same clock, in seconds.
bool Community::Allow(const std::string& name, Traffic kind, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    const Allowance a = m_allowances[static_cast<int>(kind)];
    // A count of 0 means no limit, and nothing is recorded.
    if (a.count == 0) return true;
    auto expired = [now](const std::deque<std::int64_t>& times, std::int64_t window) {
        // With a window of 20 and now at 120, an entry from 100 has expired and one from 101 still
        // counts. An entry later than now means the clock was set back; it is dropped, or it would
        // block the member until the clock caught up.
        return !times.empty() && (times.front() <= now - window || times.front() > now);
    };
    // The counts of members and addresses gone quiet are dropped now and then, so that the table
    // stays as small as the traffic of the last hour.
    if (++m_allowCalls % 4096 == 0) {
        for (auto it = m_sent.begin(); it != m_sent.end();) {
            auto& times = it->second;
            while (expired(times, m_allowances[it->first.second].window_s)) times.pop_front();
            // erase returns the next element, so the iterator stays valid when an entry goes.
            it = times.empty() ? m_sent.erase(it) : std::next(it);
        }
    }
    // Looked up after the sweep, which could otherwise erase the entry this reference points to.
    auto& times = m_sent[{Key(name), static_cast<int>(kind)}];
    while (expired(times, a.window_s)) times.pop_front();
    // Refused attempts are not recorded, so trying again does not lengthen the wait.
    if (times.size() >= a.count) return false;
    times.push_back(now);
    return true;
}

// Takes effect with the next Allow, which also holds the times recorded so far against the new
// limit.
void Community::SetAllowance(Traffic kind, Allowance allowance) {
    std::lock_guard lock(m_mutex);
    m_allowances[static_cast<int>(kind)] = allowance;
}

Allowance Community::AllowanceOf(Traffic kind) {
    std::lock_guard lock(m_mutex);
    return m_allowances[static_cast<int>(kind)];
}

Community::Community() {
    // Each community works on its own copy, which SetAllowance can change while the defaults stay
    // constant.
    std::copy(std::begin(kAllowances), std::end(kAllowances), std::begin(m_allowances));
    static const char* const kRooms[][2] = {
        {"Lobby", "Meet other members"},
        {"Soap Talk", "Who did what to whom today"},
        {"Sports Bar", "Last night's games"},
        {"Movie Buffs", "Films old and new"},
        {"Party", "Anything goes, all night long"},
    };
    for (const auto& r : kRooms) {
        Room room;
        room.name = r[0];
        room.topic = r[1];
        m_rooms.push_back(room);
    }
}

std::shared_ptr<Outbox> Community::SignOn(const std::string& name) {
    std::lock_guard lock(m_mutex);
    auto& box = m_online[Key(name)];
    // A name that is already online gets the existing outbox, so both holders share one queue. The
    // display name takes the latest spelling.
    if (!box) box = std::make_shared<Outbox>();
    m_displayNames[Key(name)] = name;
    return box;
}

// Bars in m_barred are kept on purpose of the lookup by name: signing on again does not lift them.
void Community::SignOff(const std::string& name) {
    const std::string key = Key(name);
    {
        std::lock_guard lock(m_mutex);
        m_online.erase(key);
        m_displayNames.erase(key);
        m_pages.erase(key);
        m_removals.erase(key);
        LeaveShowLocked(key);
    }
    // Runs after the block above has released the lock, because Leave takes it itself.
    for (int r = 0; r < static_cast<int>(m_rooms.size()); ++r) Leave(r, name);
}

std::vector<std::string> Community::OnlineNames() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [key, name] : m_displayNames) names.push_back(name);
    return names;
}

bool Community::IsOnline(const std::string& name) {
    std::lock_guard lock(m_mutex);
    return m_online.count(Key(name)) != 0;
}

std::vector<RoomInfo> Community::Rooms() {
    std::lock_guard lock(m_mutex);
    std::vector<RoomInfo> out;
    for (const auto& r : m_rooms) {
        RoomInfo info{r.name, r.topic, 0};
        for (const auto& s : r.seats) info.members += s.name.empty() ? 0 : 1;
        out.push_back(info);
    }
    return out;
}

// Returns the seat index, or -1 for an unknown room or a full one. A member already seated gets
// the same seat back, with the face and last line left as they were.
int Community::Join(int room, const std::string& name, const std::string& face) {
    std::lock_guard lock(m_mutex);
    if (room < 0 || room >= static_cast<int>(m_rooms.size())) return -1;
    Room& r = m_rooms[static_cast<std::size_t>(room)];
    for (int i = 0; i < kRoomSeats; ++i)
        if (Key(r.seats[i].name) == Key(name)) return i;
    for (int i = 0; i < kRoomSeats; ++i) {
        if (r.seats[i].name.empty()) {
            r.seats[i] = Seat{name, face, {}};
            return i;
        }
    }
    return -1;
}

void Community::Leave(int room, const std::string& name) {
    std::lock_guard lock(m_mutex);
    if (room < 0 || room >= static_cast<int>(m_rooms.size())) return;
    for (auto& s : m_rooms[static_cast<std::size_t>(room)].seats)
        if (!s.name.empty() && Key(s.name) == Key(name)) s = Seat{};
}

// Gives a copy with the empty seats included, so that positions match the index Join returned.
std::vector<Seat> Community::Seats(int room) {
    std::lock_guard lock(m_mutex);
    if (room < 0 || room >= static_cast<int>(m_rooms.size())) return {};
    const auto& seats = m_rooms[static_cast<std::size_t>(room)].seats;
    return std::vector<Seat>(std::begin(seats), std::end(seats));
}

// Stores the line with the speaker's seat and sends the bytes to the other members of the room;
// the speaker gets no copy.
void Community::SayInRoom(int room, const std::string& name, const std::string& line, const std::string& bytes) {
    {
        std::lock_guard lock(m_mutex);
        if (room < 0 || room >= static_cast<int>(m_rooms.size())) return;
        for (auto& s : m_rooms[static_cast<std::size_t>(room)].seats)
            if (!s.name.empty() && Key(s.name) == Key(name)) s.lastLine = line;
    }
    BroadcastRoom(room, name, bytes);
}

void Community::BroadcastRoom(int room, const std::string& except, const std::string& bytes) {
    // The shared pointers keep an outbox alive if its member signs off between the unlock and the
    // Push. Pushing outside the lock also keeps wakers from running under the community's mutex.
    std::vector<std::shared_ptr<Outbox>> targets;
    {
        std::lock_guard lock(m_mutex);
        if (room < 0 || room >= static_cast<int>(m_rooms.size())) return;
        for (const auto& s : m_rooms[static_cast<std::size_t>(room)].seats) {
            if (s.name.empty() || Key(s.name) == Key(except)) continue;
            auto it = m_online.find(Key(s.name));
            if (it != m_online.end()) targets.push_back(it->second);
        }
    }
    for (auto& t : targets) t->Push(bytes);
}

void Community::JoinShow(const std::string& name) {
    std::lock_guard lock(m_mutex);
    if (std::find(m_audience.begin(), m_audience.end(), Key(name)) == m_audience.end()) m_audience.push_back(Key(name));
}

// Needs m_mutex held and a key already in lower case; LeaveShow and SignOff both come through
// here. The returned role tells the caller what the show has lost.
Community::ShowRole Community::LeaveShowLocked(const std::string& key) {
    const auto at = std::find(m_audience.begin(), m_audience.end(), key);
    if (at == m_audience.end()) return ShowRole::None;
    m_audience.erase(at);
    if (Key(m_show.presenter) == key) {
        // When the presenter goes, the guest, the lines and the waiting questions go too, while
        // the audience stays for the next presenter.
        m_show = ShowState{};
        m_questions.clear();
        return ShowRole::Presenter;
    }
    if (Key(m_show.guest) == key) {
        m_show.guest.clear();
        m_show.guestOnAir = false;
        m_show.guestLine.clear();
        return ShowRole::Guest;
    }
    return ShowRole::Viewer;
}

Community::ShowRole Community::LeaveShow(const std::string& name) {
    std::lock_guard lock(m_mutex);
    return LeaveShowLocked(Key(name));
}

ShowState Community::Show() {
    std::lock_guard lock(m_mutex);
    ShowState s = m_show;
    // The number of questions is filled in on the copy, from the queue itself, so it cannot drift
    // from it.
    s.questions = m_questions.size();
    return s;
}

bool Community::TakeHostSeat(const std::string& name) {
    std::lock_guard lock(m_mutex);
    // An occupied seat gives true only to its present holder, whose running show is left
    // untouched.
    if (!m_show.presenter.empty()) return Key(m_show.presenter) == Key(name);
    m_show = ShowState{};
    m_show.presenter = name;
    m_questions.clear();
    if (std::find(m_audience.begin(), m_audience.end(), Key(name)) == m_audience.end()) m_audience.push_back(Key(name));
    return true;
}

// Returns the guest's name as shown, or an empty string when refused: there is no presenter, the
// name is empty or the presenter's own, or that member is not in the audience. A new guest
// replaces the former one and is on air at once.
std::string Community::InviteGuest(const std::string& name) {
    std::lock_guard lock(m_mutex);
    const std::string key = Key(name);
    if (key.empty() || key == Key(m_show.presenter) || m_show.presenter.empty()) return {};
    if (std::find(m_audience.begin(), m_audience.end(), key) == m_audience.end()) return {};
    const auto shown = m_displayNames.find(key);
    m_show.guest = shown != m_displayNames.end() ? shown->second : name;
    m_show.guestOnAir = true;
    m_show.guestLine.clear();
    return m_show.guest;
}

bool Community::SetGuestOnAir(bool onAir) {
    std::lock_guard lock(m_mutex);
    if (m_show.guest.empty()) return false;
    m_show.guestOnAir = onAir;
    return true;
}

void Community::SetShowLine(bool host, const std::string& line) {
    std::lock_guard lock(m_mutex);
    (host ? m_show.hostLine : m_show.guestLine) = line;
}

// Returns the question's place in the queue, counted from 1. 0 means it was not taken, because
// nobody presents or 50 are waiting.
std::size_t Community::AskQuestion(const ShowQuestion& question) {
    constexpr std::size_t kMaxQuestions = 50;
    std::lock_guard lock(m_mutex);
    if (m_show.presenter.empty() || m_questions.size() >= kMaxQuestions) return 0;
    m_questions.push_back(question);
    return m_questions.size();
}

bool Community::NextQuestion(ShowQuestion& question) {
    std::lock_guard lock(m_mutex);
    if (m_questions.empty()) return false;
    question = m_questions.front();
    m_questions.pop_front();
    return true;
}

std::size_t Community::ClearQuestions() {
    std::lock_guard lock(m_mutex);
    const std::size_t n = m_questions.size();
    m_questions.clear();
    return n;
}

// Removes in two steps: this records the bar and the notice and wakes the member, whose session
// must then fetch the notice with TakeRemoval. The seat or audience entry is not cleared here.
// False means the member is not at that place or not online, and then nothing is changed.
bool Community::Remove(const std::string& name, int place, const std::string& notice, std::int64_t until) {
    std::shared_ptr<Outbox> target;
    {
        std::lock_guard lock(m_mutex);
        const std::string key = Key(name);
        bool there = false;
        if (place == kShowPlace) {
            there = std::find(m_audience.begin(), m_audience.end(), key) != m_audience.end();
        } else if (place >= 0 && place < static_cast<int>(m_rooms.size())) {
            for (const auto& s : m_rooms[static_cast<std::size_t>(place)].seats) there = there || (!s.name.empty() && Key(s.name) == key);
        }
        const auto it = m_online.find(key);
        if (!there || it == m_online.end()) return false;
        target = it->second;
        // A bar holds for one place only, so the member can still enter the others.
        m_barred[{key, place}] = until;
        // One notice is held per member; a second removal before it is fetched replaces the first.
        m_removals[key] = {place, notice};
    }
    // Comes after the records are written, so the woken session finds them.
    target->Wake();
    return true;
}

bool Community::TakeRemoval(const std::string& name, int& place, std::string& notice) {
    std::lock_guard lock(m_mutex);
    const auto it = m_removals.find(Key(name));
    if (it == m_removals.end()) return false;
    place = it->second.first;
    notice = it->second.second;
    m_removals.erase(it);
    return true;
}

// The bar ends exactly at its time: with 600 stored, 599 is barred and 600 is not. An expired
// entry is erased when it is next asked for.
bool Community::Barred(const std::string& name, int place, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    const auto it = m_barred.find({Key(name), place});
    if (it == m_barred.end()) return false;
    if (now < it->second) return true;
    m_barred.erase(it);
    return false;
}

void Community::BroadcastShow(const std::string& except, const std::string& bytes) {
    std::vector<std::shared_ptr<Outbox>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& key : m_audience) {
            if (key == Key(except)) continue;
            auto it = m_online.find(key);
            if (it != m_online.end()) targets.push_back(it->second);
        }
    }
    for (auto& t : targets) t->Push(bytes);
}

// False when the member is offline or 20 other senders are already waiting. The notice is pushed
// only after the message has been stored.
bool Community::Page(const std::string& from, const std::string& to, const std::string& text, const std::string& notice) {
    std::shared_ptr<Outbox> target;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_online.find(Key(to));
        if (it == m_online.end()) return false;
        target = it->second;
        auto& queue = m_pages[Key(to)];
        // A member who pages again replaces the message not yet read, so nobody floods a queue.
        auto old = std::find_if(queue.begin(), queue.end(), [&](const PagerMessage& m) { return Key(m.from) == Key(from); });
        // The new text keeps the old message's place in the queue, so paging again neither gains
        // nor loses a turn.
        if (old != queue.end()) old->text = text;
        else if (queue.size() < 20) queue.push_back({from, text, {}});
        else return false;
    }
    if (!notice.empty()) target->Push(notice);
    return true;
}

// Hands over the oldest page and removes it; on false, `message` is left as it was.
bool Community::TakePage(const std::string& name, PagerMessage& message) {
    std::lock_guard lock(m_mutex);
    auto it = m_pages.find(Key(name));
    if (it == m_pages.end() || it->second.empty()) return false;
    message = it->second.front();
    it->second.erase(it->second.begin());
    return true;
}

std::size_t Community::PagesWaiting(const std::string& name) {
    std::lock_guard lock(m_mutex);
    auto it = m_pages.find(Key(name));
    return it == m_pages.end() ? 0 : it->second.size();
}

// True means the member was online, not that the bytes were kept: Push drops them when the outbox
// is full.
bool Community::Send(const std::string& name, const std::string& bytes) {
    std::shared_ptr<Outbox> target;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_online.find(Key(name));
        if (it == m_online.end()) return false;
        target = it->second;
    }
    target->Push(bytes);
    return true;
}

} // namespace zlvhost
