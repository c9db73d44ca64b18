// The demo service host as a whole: its shared services, one connection (modem, carrier login and
// service session) per caller, the loops that serve the callers, the TCP listener and the
// in-process endpoint for the client's built-in demo service.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zlvhost/carrier.h"
#include "zlvhost/content.h"
#include "zlvhost/modem.h"
#include "zlvhost/session.h"
#include "zlvhost/store.h"

namespace zlvhost {

struct HostOptions {
    // The host's data directory: the store "zlvhost.db" lives here, and "listings.xml" (XMLTV),
    // "access.fbk" (access numbers, phone-book format) and "carrier_accounts.txt" are read from here
    // when present, else from the shipped sample data (access numbers: the client's data/ZLVO.FBK).
    std::string dataDir;
    std::vector<std::string> xmltvFiles;    // replace listings.xml when given
    std::string channelMapFile;             // the operator's placement of XMLTV channels (see content.h)
    std::string language = "en";            // preferred language of titles and descriptions
    std::vector<std::string> phoneBooks;    // more access numbers (phone-book format)
    std::vector<std::string> busyNumbers;
    unsigned pace_bps = 0;                  // 0: full speed; else 2400, 9600 or 19200
    unsigned connectSpeed_bps = 0;          // reported in CONNECT; 0: the pace, or 9600
    std::uint32_t startDelay_ms = 300;      // between CONNECT and the first page
    std::size_t maxSessions = 256;          // signed-on members; further calls get BUSY
    std::uint32_t idleTimeout_ms = 30 * 60 * 1000; // a member with no request this long is signed off
    // Callers not yet signed on (modem command mode, carrier login, sign-on prompts) are held apart:
    // a few per address and a bounded number in all; a new caller over either bound takes the place
    // of the one that has been silent longest. Each must give a complete answer (a line ended by a
    // carriage return) within the sign-on time-out.
    std::size_t maxUnsignedCallers = 64;
    std::size_t maxUnsignedPerAddress = 8;
    std::uint32_t signOnTimeout_ms = 60 * 1000;
    // A caller who takes none of the host's output for this long is dropped: while a page waits for
    // the line, the caller's next request is not read, so one page and the line's kernel buffer
    // are all the host holds for it.
    std::uint32_t writeTimeout_ms = 60 * 1000;
    // Threads that serve the callers, each an epoll loop over many (password checks run on two
    // workers beside them). One loop costs the least processor time per page while one core keeps
    // up; more spread the callers over more cores. 0: one per processor, at most 4.
    unsigned callerLoops = 1;
    int passwordIterations = 100000;
    Quotas quotas;
    std::string serviceHost = "ZELVO";      // host name the carrier login asks for
    // No virtual modem: every caller is served from its first byte (behind a modem emulator, a
    // telnet front end or a real modem that has already answered).
    bool noModem = false;
    // Where each call is recorded, one file per caller in the call recording format (the host's
    // side: what the caller sent, masked at password prompts, and what the host answered); empty: none.
    std::string recordDir;
    std::function<std::int64_t()> today;    // today's day number for the listings; empty: the local clock
};

// Reads a phone book ("N", N network names, "M", M lines "ST/City>number/key"); network 0 is direct,
// the others need the carrier login. Appends to `numbers`; false when the file cannot be read.
bool LoadPhoneBook(const std::string& path, std::vector<AccessNumber>& numbers);
bool ParsePhoneBook(std::string_view text, std::vector<AccessNumber>& numbers);

class CallerLoops;

class Host final {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    bool Open(const HostOptions& options, std::string& error);

    Services& SharedServices() { return m_services; }
    const HostOptions& Options() const { return m_options; }
    const ModemConfig& Modem() const { return m_modem; }
    Store& AccountStore() { return m_store; }
    const Listings& TvListings() const { return m_listings; }
    OnlineRegistry& Online() { return m_online; }
    Community& Members() { return m_community; }
    // Signed-on members (the slots of maxSessions) and connections of every kind.
    std::atomic<std::size_t>& ActiveSessions() { return m_activeSessions; }
    std::atomic<std::size_t>& ActiveConnections() { return m_activeConnections; }
    // Takes one of maxSessions' slots; false when all are taken.
    bool TakeSlot();
    void ReleaseSlot() { --m_activeSessions; }

    // The callers not yet signed on, for the bounds on them (see StartCaller).
    struct Caller {
        std::uint64_t id = 0;
        int fd = -1;
        std::string address;
        bool signedOn = false;
        bool answered = false; // has given at least one complete answer
        bool evicted = false;
        std::uint32_t lastAnswer_ms = 0;
    };
    // Admits a caller not yet signed on; when the caller's address or all unsigned callers are at
    // their bound, the longest silent unsigned caller (of that address, else of all) has its line
    // shut down to make room (callers who never answered before those who did). Returns the
    // caller's id.
    std::uint64_t AdmitCaller(int fd, const std::string& address, std::uint32_t now_ms);
    void CallerAnswered(std::uint64_t id, std::uint32_t now_ms, bool answered, bool signedOn);
    // Forgets the caller; its descriptor is closed after this.
    void RemoveCaller(std::uint64_t id);
    std::size_t UnsignedCallers();
    // Calls of StartCaller still being served; WaitForCallers returns once there are none.
    void CallerStarted();
    void CallerEnded();
    void WaitForCallers();
    std::size_t ServedCallers();
    // Ends every caller served by StartCaller now, and each one started before ResumeCallers as
    // soon as it starts. A listener that stops calls it, then WaitForCallers, then ResumeCallers
    // (a later listener serves again).
    void StopCallers();
    void ResumeCallers();
    bool CallersStopped() const { return m_callersStopped.load(); }
    // The loops that serve the callers, started on first use.
    CallerLoops& Loops();

private:
    HostOptions m_options;
    ModemConfig m_modem;
    Store m_store;
    Listings m_listings;
    OnlineRegistry m_online;
    Community m_community;
    Services m_services;
    std::atomic<std::size_t> m_activeSessions{0};
    std::atomic<std::size_t> m_activeConnections{0};
    std::mutex m_callersMutex;
    std::condition_variable m_callersDone;
    std::unordered_map<std::uint64_t, Caller> m_callers; // by id; the callers not yet signed on
    std::uint64_t m_nextCaller = 1;
    std::size_t m_servedCallers = 0;
    std::atomic<bool> m_callersStopped{false};
    std::mutex m_loopsMutex;
    std::unique_ptr<CallerLoops> m_loops; // ended first: its calls use everything above
};

class CallTape;

// One caller: the modem, then the carrier login when the number needs one, then the session.
class Connection final {
public:
    // `noModem`: no virtual modem, the caller is served from its first byte (also with the host's
    // option of that name).
    explicit Connection(Host& host, bool noModem = false);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    struct Output {
        std::string bytes;
        bool close = false; // the line is dropped after these bytes
    };
    Output Feed(std::string_view bytes, std::uint32_t now_ms);
    Output Tick(std::uint32_t now_ms);
    // The client went away (or dropped DTR on a line without modem control).
    void Eof();
    // Milliseconds until Tick has something to do; -1 when nothing is pending.
    int NextDeadline_ms(std::uint32_t now_ms) const;
    const Session* CurrentSession() const { return m_session.get(); }
    // Where the caller comes from (an IP address, "local"): passed to each session it starts.
    void SetCallerAddress(std::string address) {
        m_address = std::move(address);
        if (m_session) m_session->SetCallerAddress(m_address);
    }
    // True while the caller holds one of maxSessions' slots (signed on).
    bool HoldsSlot() const { return m_slot; }
    // When the caller last gave a complete answer or request.
    std::uint32_t LastAnswer_ms() const { return m_lastAnswer_ms; }
    bool Answered() const { return m_answered; }
    // A descriptor that becomes readable when other sessions send to this caller; -1 when none.
    int WakeFd() const { return m_session && m_sessionStarted ? m_session->LiveFd() : -1; }
    // Instead of the descriptor: called (from any thread, with an outbox's lock held) when other
    // sessions send to this caller; Tick then takes what they sent.
    void SetLiveWaker(std::function<void()> waker);
    // True when feeding `bytes` may take long (a password is checked: its hash), so that a loop
    // serving many callers hands the step to a worker.
    bool MayTakeLong(std::string_view bytes) const;

private:
    Output FeedLine(std::string_view bytes, std::uint32_t now_ms);
    Output TickLine(std::uint32_t now_ms);
    // The call recording (HostOptions::recordDir), opened at the first Feed or Tick.
    void OpenTape();
    void RecordOutput(const Output& out);
    void NoteSecret(const std::string& secret);
    bool AtPassword() const;
    std::uint8_t CallPhase() const;
    void EndCall();
    void StartSession();
    void ToService(std::string_view bytes, std::uint32_t now_ms, Output& out);
    // The line is dropped: the virtual modem's "NO CARRIER" where there is one.
    void HangUp(Output& out);
    // Takes a slot when the session has just signed on; hangs up when none is free.
    void CheckSlot(Output& out);
    // Gives the session's outbox the live waker (after every step: the outbox comes with sign-on).
    void AttachWaker();

    Host& m_host;
    zlvhost::Modem m_modem;
    bool m_noModem = false;
    std::unique_ptr<CarrierLogin> m_carrier;
    std::unique_ptr<Session> m_session;
    bool m_sessionStarted = false;
    std::optional<std::uint32_t> m_startAt_ms;
    std::uint32_t m_lastAnswer_ms = 0; // the last complete answer or request (a carriage return)
    bool m_seenInput = false;
    bool m_answered = false;
    bool m_slot = false;
    std::string m_address = "local";
    bool m_closed = false;
    std::unique_ptr<CallTape> m_tape;
    bool m_tapeTried = false;
    std::vector<std::string> m_secrets; // what the caller typed at password prompts
    std::function<void()> m_liveWaker;
    std::shared_ptr<Outbox> m_wakerBox; // the outbox that has the waker
};

// Paces the bytes of one line at a stated rate (10 bits a character, 8N1): they leave in pieces of
// 20 ms, each when the line would be free again. The line's clock runs across writes, and only an
// idle line (nothing sent since it came free) starts it anew, so the rate holds over a whole call
// however the output is split. 0 bit/s writes at full speed.
class LinePacer final {
public:
    explicit LinePacer(unsigned bps, std::uint32_t stallTimeout_ms = 0) : m_bps(bps), m_stall_ms(stallTimeout_ms) {}
    // Writes all bytes to `fd` (a socket or a terminal), sleeping between pieces; false when the
    // peer is gone, or when it took nothing for the stall time-out (0: no time-out).
    bool Write(int fd, std::string_view bytes);
    // The size of the pieces, in bytes (0 at full speed).
    std::size_t PieceBytes() const;
    // For a writer that waits by deadlines: nanoseconds until the next piece may leave (0: now) at
    // `now_ns` on the steady clock; a line idle for more than a piece starts its clock anew.
    std::int64_t WaitNs(std::int64_t now_ns);
    // Counts characters that left the line.
    void Sent(std::size_t n) { m_sent += n; }

private:
    unsigned m_bps;
    std::uint32_t m_stall_ms;
    std::int64_t m_start_ns = 0;   // when the line's clock started (steady clock)
    std::uint64_t m_sent = 0;      // characters since then
};

// Runs one connection over a connected descriptor until the call ends or the client goes away,
// then closes the descriptor. Output is paced at the host's line speed. Returns when done; checks
// `stop` at least once a second. `address` names the caller's origin for the per-address bounds.
// (Served by the host's caller loops like StartCaller's callers, but not counted among them.)
void ServeConnection(Host& host, int fd, const std::atomic<bool>* stop = nullptr, const std::string& address = "local");

// What every listener calls for a caller it accepted: hands `fd` to one of the host's caller loops
// and returns at once. Takes ownership of `fd`; false (fd closed) when the loops cannot take it.
// The host must outlive the call: a listener that stops calls host.StopCallers() and
// host.WaitForCallers(); `stop`, when given, is also looked at once a second.
bool StartCaller(Host& host, int fd, const std::string& address, const std::atomic<bool>* stop = nullptr);

// Listens on address:port and serves every caller through the host's caller loops until `stop` is set.
// Returns 0 after a clean stop, or 1 with `error` set when the address cannot be used. When
// `boundPort` is given it receives the port actually bound (for port 0).
int RunTcpServer(Host& host, const std::string& address, int port, const std::atomic<bool>& stop,
                 std::string& error, std::atomic<int>* boundPort = nullptr);

// Answers a real modem on a serial line, one caller at a time, until `stop` is set: sets the modem up
// with `init` (its answers are read, not required), answers RING with "ATA" (a modem set to answer
// by itself just says CONNECT), serves the caller without the virtual modem from CONNECT (or, quiet
// modems, from carrier detect) until carrier detect falls, the modem says NO CARRIER (a line
// without modem lines) or the session ends (then DTR is dropped, or "+++" and "ATH" sent where
// there are no modem lines). The line runs at `bps`, 8N1, no flow control. Returns 0 when stopped,
// 1 with `error` set when the device cannot be used.
inline constexpr const char* kSerialInit = "ATE0V1Q0&C1&D2S0=0";
int RunSerialLine(Host& host, const std::string& device, unsigned bps, const std::string& init,
                  const std::atomic<bool>& stop, std::string& error);

// The in-process endpoint: runs one modem and session over a connected socket on the demo host's
// caller loops and returns at once. Takes ownership of `fd` (closed when the call ends, or at once when the
// service cannot start, returning false). The host behind it opens on first use with
// SetDemoHostOptions' options, or defaults: data directory "<user data dir>/demohost", the access
// numbers of the client's phone book "ZLVO.FBK" in the current directory and of the shipped data
// (any number when there are none), the shipped or generated sample week.
bool StartDemoSession(int fd);
void SetDemoHostOptions(const HostOptions& options);

// The shipped sample data directory (host/data of the source tree), or empty.
std::string ShippedDataDir();

} // namespace zlvhost
