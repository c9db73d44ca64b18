// The community shared by every session of one host process: chat rooms with their seats, the
// talk-show audience, and one outbox per signed-on member through which sessions hand each other
// live page bytes (chat lines, pages of the pager, mail notices).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zlvhost {

// Bytes waiting for one session; filled by other sessions' threads, drained by its own. A push
// also wakes the session's connection: through its waker when it has one (the host's caller loops),
// else by making the outbox's descriptor readable, so that a connection waiting in poll wakes at once.
class Outbox final {
public:
    Outbox();
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    void Push(const std::string& bytes);
    // Wakes the session's poll with no bytes (it has something else to look at).
    void Wake();
    std::string Take();
    bool Pending();
    // Readable while bytes are waiting (made on first use); -1 when the system gave none (then
    // callers poll).
    int WakeFd();
    // Called on every push and wake instead of the descriptor (under the outbox's lock: it must
    // not call back into the outbox); empty: the descriptor again.
    void SetWaker(std::function<void()> waker);

private:
    void WakeLocked();

    std::mutex m_mutex;
    std::string m_bytes;
    int m_wakeFd = -1;
    bool m_wakeFdTried = false;
    std::function<void()> m_waker;
};

inline constexpr int kRoomSeats = 5;

struct RoomInfo {
    std::string name;
    std::string topic;
    int members = 0;
};

struct Seat {
    std::string name; // empty: free
    std::string face;
    std::string lastLine;
};

// A one-on-one message waiting for its reader.
struct PagerMessage {
    std::string from;
    std::string text;
    std::string reply; // what the reader said last to the sender, shown above the message
};

// A viewer's question to the live talk show, waiting for the presenter.
struct ShowQuestion {
    std::string from;
    std::string text;
    std::string face;
};

// The live talk show: the presenter in the host seat (none: the recorded show runs), the guest he
// invited, whether the guest has the floor, the last line of each, and the questions waiting.
struct ShowState {
    std::string presenter;
    std::string guest;
    bool guestOnAir = false;
    std::string hostLine;
    std::string guestLine;
    std::size_t questions = 0;
};

// Where a presenter can remove a member from: a chat room by its number, or the talk show.
inline constexpr int kShowPlace = -2;

// What a member sends to others, each kind with its own rate limit: the flood limits over seconds
// (chat lines, pages, mail and forum posts together), and the hourly quotas of the host's settings
// (mail sent, forum posts, and new accounts counted by the caller's address).
enum class Traffic { ChatLine, Page, Mail, MailPerHour, ForumPostPerHour, NewAccount };
inline constexpr int kTrafficKinds = 6;

// So many within so many seconds; a count of 0 is no limit.
struct Allowance {
    std::size_t count = 0;
    std::int64_t window_s = 0;
};

class Community final {
public:
    Community();

    // The rate limit of a shared service: true when `name` (a member, or an address for new
    // accounts) may send one more of `kind` at `now` (seconds), and then counts it; false when that
    // would pass the kind's allowance within its window, which the caller refuses with a notice.
    bool Allow(const std::string& name, Traffic kind, std::int64_t now);
    void SetAllowance(Traffic kind, Allowance allowance);
    Allowance AllowanceOf(Traffic kind);

    // Members signed on; their outboxes receive what other sessions send them.
    std::shared_ptr<Outbox> SignOn(const std::string& name);
    void SignOff(const std::string& name);
    std::vector<std::string> OnlineNames();
    bool IsOnline(const std::string& name);

    std::vector<RoomInfo> Rooms();
    // Seats the member in room `room`: the seat number, or -1 when the room is full or unknown.
    int Join(int room, const std::string& name, const std::string& face);
    void Leave(int room, const std::string& name);
    std::vector<Seat> Seats(int room);
    // Remembers the member's line and hands `bytes` to every other member of the room.
    void SayInRoom(int room, const std::string& name, const std::string& line, const std::string& bytes);
    // Hands `bytes` to every member of the room but `except`.
    void BroadcastRoom(int room, const std::string& except, const std::string& bytes);

    // Talk show: the audience (presenter and guest included) receives what goes on the air.
    void JoinShow(const std::string& name);
    // The member leaves the audience and any seat: a presenter leaving frees the host seat, the
    // guest seat and the questions. Returns what the member was.
    enum class ShowRole { None, Viewer, Guest, Presenter };
    ShowRole LeaveShow(const std::string& name);
    void BroadcastShow(const std::string& except, const std::string& bytes);
    ShowState Show();
    // The host seat for a member with the presenter role; true when it is his now (it was free or
    // his already), false while another presenter holds it.
    bool TakeHostSeat(const std::string& name);
    // `name` (a member of the audience, not the presenter) takes the guest seat with the floor; the
    // member's name as shown, empty when he is not in the audience.
    std::string InviteGuest(const std::string& name);
    // The guest's floor; false when there is no guest.
    bool SetGuestOnAir(bool onAir);
    // Remembers the last line said from the host or the guest seat.
    void SetShowLine(bool host, const std::string& line);
    // Queues a question; its place in the queue (from 1), or 0 when the queue is full.
    std::size_t AskQuestion(const ShowQuestion& question);
    bool NextQuestion(ShowQuestion& question);
    std::size_t ClearQuestions();

    // Removal by a presenter: `name` leaves `place` (a room number or kShowPlace) and may not come
    // back before `until` (seconds); his session learns it from TakeRemoval with `notice`. False
    // when he is not there.
    bool Remove(const std::string& name, int place, const std::string& notice, std::int64_t until);
    bool TakeRemoval(const std::string& name, int& place, std::string& notice);
    bool Barred(const std::string& name, int place, std::int64_t now);

    // Pager: queues a message for `to` and pushes `notice` to it; false when `to` is not online.
    bool Page(const std::string& from, const std::string& to, const std::string& text, const std::string& notice);
    // The oldest message waiting for `name`, taken off the queue; false when none.
    bool TakePage(const std::string& name, PagerMessage& message);
    std::size_t PagesWaiting(const std::string& name);

    // Pushes bytes to one member when online.
    bool Send(const std::string& name, const std::string& bytes);

private:
    struct Room {
        std::string name;
        std::string topic;
        Seat seats[kRoomSeats];
    };
    std::mutex m_mutex;
    std::vector<Room> m_rooms;
    std::map<std::string, std::shared_ptr<Outbox>> m_online; // by lower-case name
    std::map<std::string, std::string> m_displayNames;
    std::map<std::string, std::vector<PagerMessage>> m_pages;
    std::vector<std::string> m_audience;
    ShowState m_show;
    std::deque<ShowQuestion> m_questions;
    std::map<std::string, std::pair<int, std::string>> m_removals;  // by lower-case name: place, notice
    std::map<std::pair<std::string, int>, std::int64_t> m_barred;  // (name, place): until
    ShowRole LeaveShowLocked(const std::string& key);
    std::map<std::pair<std::string, int>, std::deque<std::int64_t>> m_sent; // by lower-case name and kind
    Allowance m_allowances[kTrafficKinds];
    std::size_t m_allowCalls = 0; // every so many, counts whose window has passed are forgotten
};

} // namespace zlvhost
