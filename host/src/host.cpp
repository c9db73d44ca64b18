// The host's shared services, one connection per caller, the TCP listener and the in-process endpoint.
#include "zlvhost/host.h"

#include "call_tape.h"
#include "event_loop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "zlv/dirs.h"
#include "zlv/ticks.h"
#include "text_util.h"

#ifndef ZLVHOST_SHIPPED_DATA_DIR
// Takes effect only when the build has not defined the directory itself.
#define ZLVHOST_SHIPPED_DATA_DIR ""
#endif
#ifndef ZLVHOST_CLIENT_PHONEBOOK
#define ZLVHOST_CLIENT_PHONEBOOK ""
#endif

namespace zlvhost {

namespace {

// How often a signed-on session looks for bytes that other sessions have sent it.
constexpr int kLivePoll_ms = 100;

// Replaces text with the whole file, byte for byte, since binary mode does no line-end conversion.
// An empty file still counts as read and gives an empty text; false means that the file could not
// be opened.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Follows symbolic links, and a directory or device of that name does not count.
bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first of dir/name and shipped/name that exists, or empty.
std::string DataFile(const std::string& dir, const char* name) {
    // The data directory is asked first, so a file placed there overrides the shipped one of the
    // same name.
    if (!dir.empty() && FileExists(dir + "/" + name)) return dir + "/" + name;
    const std::string shipped = ShippedDataDir();
    if (!shipped.empty() && FileExists(shipped + "/" + name)) return shipped + "/" + name;
    return {};
}

// Creates each level in turn: "/srv/zelvo" tries "/srv/" and then "/srv/zelvo/". Levels that exist
// are accepted and keep their permissions; new ones are open to the owner alone.
bool MakeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::string sofar;
    std::stringstream ss(path);
    for (std::string part; std::getline(ss, part, '/');) {
        sofar += part;
        sofar += '/';
        // An empty part comes from a leading or doubled slash. The slash is already in sofar, so
        // an absolute path stays absolute.
        if (part.empty()) continue;
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes all of `bytes`; false when the peer is gone or took nothing for `stall_ms` (0: no limit).
bool WriteAll(int fd, const char* data, std::size_t n, std::uint32_t stall_ms) {
    std::size_t done = 0;
    std::uint32_t progress = zlv::TickCount();
    while (done < n) {
        // With MSG_NOSIGNAL a vanished peer gives an error here instead of a SIGPIPE, which by
        // default would end the whole process.
        ssize_t w = ::send(fd, data + done, n - done, MSG_NOSIGNAL);
        // send works on sockets only; for another kind of descriptor, such as a pipe, the same
        // bytes go out through write.
        if (w < 0 && errno == ENOTSOCK) w = ::write(fd, data + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Measured from the last byte the peer took, not from the start, so a slow reader that
            // keeps reading is not cut off. The unsigned subtraction stays right when the tick
            // counter wraps.
            const std::uint32_t waited = zlv::TickCount() - progress;
            if (stall_ms != 0 && waited >= stall_ms) return false;
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, stall_ms == 0 ? 100 : static_cast<int>(std::min<std::uint32_t>(100, stall_ms - waited)));
            continue;
        }
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
        progress = zlv::TickCount();
    }
    return true;
}

// The steady clock does not jump when the system time is set, which would otherwise stall or rush
// the paced output.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// A character takes ten bits on the line, and the output is cut into about fifty pieces a second:
// 9600 bps gives 9600 / 10 / 50 = 19 bytes. Very slow lines round down to 0 and are raised to 1 so
// that Write still advances. A speed of 0 means no pacing.
std::size_t LinePacer::PieceBytes() const { return m_bps == 0 ? 0 : std::max<std::size_t>(1, m_bps / 10 / 50); }

std::int64_t LinePacer::WaitNs(std::int64_t now_ns) {
    if (m_bps == 0) return 0;
    // The moment the line is free after the characters of this run, in exact nanoseconds.
    const std::int64_t due = m_start_ns + static_cast<std::int64_t>(m_sent * 10ull * 1000000000ull / m_bps);
    // Late by more than a piece: the line stood idle and its clock starts again. Later by less
    // (a wake-up after a sleep, the caller's own work) is caught up on the clock.
    if (now_ns - due > static_cast<std::int64_t>(PieceBytes() * 10ull * 1000000000ull / m_bps)) {
        // At 9600 bps a piece of 19 bytes lasts about 19.8 ms. A line idle for longer starts a new
        // run here; without that, the idle time would count as credit and the next text would go
        // out in one burst.
        m_start_ns = now_ns;
        m_sent = 0;
        return 0;
    }
    return due > now_ns ? due - now_ns : 0;
}

// Sends the bytes piece by piece, waiting before each one until the line would be free. The
// calling thread sleeps meanwhile. On false, earlier pieces may already have been sent.
bool LinePacer::Write(int fd, std::string_view bytes) {
    if (m_bps == 0) return WriteAll(fd, bytes.data(), bytes.size(), m_stall_ms);
    const std::size_t piece = PieceBytes();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (const std::int64_t wait = WaitNs(NowNs()); wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
        const std::size_t n = std::min(piece, bytes.size() - pos);
        if (!WriteAll(fd, bytes.data() + pos, n, m_stall_ms)) return false;
        // Counted after the piece is written, so the next WaitNs includes the time these
        // characters occupy the line.
        m_sent += n;
        pos += n;
    }
    return true;
}

std::string ShippedDataDir() {
    // The source tree's host/data while running from a build; share/zelvo/host beside an installed program.
    if (FileExists(std::string(ZLVHOST_SHIPPED_DATA_DIR) + "/carrier_accounts.txt")) return ZLVHOST_SHIPPED_DATA_DIR;
    char exe[4096];
    // readlink does not terminate the string, so its length is taken from n. With
    // "/opt/zelvo/bin/host" the directory tried below is "/opt/zelvo/bin/../share/zelvo/host".
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ZLVHOST_SHIPPED_DATA_DIR;
    std::string dir(exe, static_cast<std::size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
    const std::string installed = dir + "/../share/zelvo/host";
    // The presence of carrier_accounts.txt is what marks a directory as the right one, in the
    // build tree and in an installation alike.
    return FileExists(installed + "/carrier_accounts.txt") ? installed : std::string(ZLVHOST_SHIPPED_DATA_DIR);
}

// Reads a count and that many network names, then a count and that many entries of the form
// "place>number/key". Results are appended, so several books can fill one list. False means that
// not even a first line could be read; a text that stops early keeps what was found until then.
bool ParsePhoneBook(std::string_view text, std::vector<AccessNumber>& numbers) {
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line)) return false;
    const int networks = std::atoi(TrimSpace(line).c_str());
    std::vector<std::string> names;
    // The name is the first ten characters of the line, trimmed again because the cut may leave
    // spaces at its end.
    for (int i = 0; i < networks && std::getline(in, line); ++i) names.push_back(TrimSpace(TrimSpace(line).substr(0, 10)));
    if (!std::getline(in, line)) return true;
    const int count = std::atoi(TrimSpace(line).c_str());
    for (int i = 0; i < count && std::getline(in, line); ++i) {
        const auto gt = line.find('>');
        const auto slash = line.rfind('/');
        // Entries without both marks in the right order are skipped, yet they still use up one of
        // the counted lines.
        if (gt == std::string::npos || slash == std::string::npos || slash < gt) continue;
        AccessNumber a;
        a.number = TrimSpace(line.substr(gt + 1, slash - gt - 1));
        const int key = std::atoi(TrimSpace(line.substr(slash + 1)).c_str());
        // The key without its last digit is the index of the network: key 23 gives 2, the third
        // name read. Keys 0 to 9 give network 0, which needs no carrier login.
        const int network = key / 10;
        a.needsLogin = network != 0;
        a.network = network >= 0 && network < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(network)] : std::string();
        // An index beyond the names read still needs a login, so a general name stands in for the
        // missing one.
        if (a.needsLogin && a.network.empty()) a.network = "NETWORK";
        if (!DialDigits(a.number).empty()) numbers.push_back(a);
    }
    return true;
}

bool LoadPhoneBook(const std::string& path, std::vector<AccessNumber>& numbers) {
    std::string text;
    return ReadFile(path, text) && ParsePhoneBook(text, numbers);
}

// Sets up everything the sessions share, in order of need: directory, store, listings, access
// numbers, carrier accounts and the services record. The first failure stops it with a message in
// error, and what was set up before stays as it is.
bool Host::Open(const HostOptions& options, std::string& error) {
    m_options = options;
    // Comes before the store because the database file is created inside this directory.
    if (!MakeDirs(options.dataDir)) {
        error = "cannot create the data directory " + options.dataDir;
        return false;
    }
    m_store.SetIterations(options.passwordIterations);
    if (!m_store.Open(options.dataDir + "/zlvhost.db", error)) return false;

    // Listings: the files given, else listings.xml, else a generated sample week from today.
    std::vector<std::string> files = options.xmltvFiles;
    if (files.empty()) {
        const std::string f = DataFile(options.dataDir, "listings.xml");
        if (!f.empty()) files.push_back(f);
    }
    ListingsOptions listingOptions;
    listingOptions.language = options.language;
    if (!options.channelMapFile.empty()) {
        std::string text;
        if (!ReadFile(options.channelMapFile, text)) {
            error = "cannot read the channel map " + options.channelMapFile;
            return false;
        }
        if (!ParseChannelMap(text, listingOptions.channelMap, error)) {
            error = options.channelMapFile + ": " + error;
            return false;
        }
    }
    // The language and channel map are in place before the first file is loaded.
    m_listings.SetOptions(listingOptions);
    for (const auto& f : files)
        if (!m_listings.LoadXmltvFile(f, error)) return false;
    // The sample week is generated only when no file was named or found; a listings file that
    // fails to load ends Open instead of being replaced by the sample.
    if (files.empty() && !m_listings.LoadXmltv(SampleWeekXmltv(TodayLocal()), error)) return false;

    // Access numbers.
    m_modem = ModemConfig{};
    // Access numbers: access.fbk of the data directory, else the phone book shipped with the client.
    if (const std::string f = DataFile(options.dataDir, "access.fbk"); !f.empty()) LoadPhoneBook(f, m_modem.numbers);
    else if (FileExists(ZLVHOST_CLIENT_PHONEBOOK)) LoadPhoneBook(ZLVHOST_CLIENT_PHONEBOOK, m_modem.numbers);
    else if (const std::string installed = ShippedDataDir() + "/../data/ZLVO.FBK"; FileExists(installed))
        LoadPhoneBook(installed, m_modem.numbers); // the client's phone book beside an installed host
    // Books named in the options are added to the default ones. Being asked for explicitly, they
    // must load, while a default book that cannot be read is passed over.
    for (const auto& f : options.phoneBooks)
        if (!LoadPhoneBook(f, m_modem.numbers)) {
            error = "cannot read the phone book " + f;
            return false;
        }
    m_modem.busyNumbers = options.busyNumbers;
    // Evaluated after all books are in: with no number known, the modem answers whatever is
    // dialled.
    m_modem.answerAny = m_modem.numbers.empty();
    // The reported speed is the one given, else the pacing speed, else 9600: with no connect speed
    // and a pace of 2400 the caller sees 2400.
    m_modem.connectSpeed_bps = options.connectSpeed_bps ? options.connectSpeed_bps : options.pace_bps ? options.pace_bps : 9600;

    // Carrier accounts are seeded once from carrier_accounts.txt ("network account password" lines).
    if (m_store.CarrierAccountCount() == 0) {
        std::string text;
        if (const std::string f = DataFile(options.dataDir, "carrier_accounts.txt"); !f.empty() && ReadFile(f, text)) {
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                line = TrimSpace(line);
                if (line.empty() || line[0] == '#') continue;
                std::istringstream ls(line);
                std::string network, account, password;
                // A line needs all three fields to count; anything after the third is ignored.
                if (ls >> network >> account >> password) m_store.SetCarrierAccount(network, account, password);
            }
        }
    }
    // The services record holds plain pointers to members of this host, so the host must stay in
    // place and outlive each session that uses them.
    m_services.store = &m_store;
    m_services.listings = &m_listings;
    m_services.online = &m_online;
    m_services.community = &m_community;
    // Without a function in the options, the one already set in the services record stays.
    if (options.today) m_services.today = options.today;
    m_services.quotas = options.quotas;
    m_community.SetAllowance(Traffic::MailPerHour, {options.quotas.mailsPerHour, 3600});
    m_community.SetAllowance(Traffic::ForumPostPerHour, {options.quotas.forumPostsPerHour, 3600});
    m_community.SetAllowance(Traffic::NewAccount, {options.quotas.accountsPerAddressPerHour, 3600});
    return true;
}

// Takes one of the places for signed-on members without a lock. A failed exchange loads the
// current count into n, so the limit is checked again before each retry: with a limit of 10 and 9
// taken, two callers racing here end with one success and one false. Connection::EndCall gives the
// place back.
bool Host::TakeSlot() {
    std::size_t n = m_activeSessions.load();
    do {
        if (n >= m_options.maxSessions) return false;
    } while (!m_activeSessions.compare_exchange_weak(n, n + 1));
    return true;
}

// Registers a caller not yet signed on and returns the id for later reports. The newcomer is
// always let in; when a bound is reached, an older caller is cut off to make room. Both bounds are
// treated as at least 1.
std::uint64_t Host::AdmitCaller(int fd, const std::string& address, std::uint32_t now_ms) {
    std::lock_guard lock(m_callersMutex);
    // How long a caller has been silent; never negative when its answer came after `now_ms`.
    auto silence = [now_ms](const Caller& c) { return std::max<std::int32_t>(0, static_cast<std::int32_t>(now_ms - c.lastAnswer_ms)); };
    std::size_t fromAddress = 0, unsignedCallers = 0;
    for (const auto& [id, c] : m_callers) {
        // An evicted caller keeps its entry until it is removed, so it is left out here; otherwise
        // it would be counted, and perhaps chosen, twice.
        if (c.signedOn || c.evicted) continue;
        ++unsignedCallers;
        if (c.address == address) ++fromAddress;
    }
    const bool addressFull = fromAddress >= std::max<std::size_t>(1, m_options.maxUnsignedPerAddress);
    if (addressFull || unsignedCallers >= std::max<std::size_t>(1, m_options.maxUnsignedCallers)) {
        Caller* stalest = nullptr;
        for (auto& [id, c] : m_callers) {
            // When one address has used up its share, the caller to go is picked from that address
            // alone. With a share of 3, a fourth call costs the same address one of its three and
            // leaves everyone else connected.
            if (c.signedOn || c.evicted || (addressFull && c.address != address)) continue;
            // Callers who never gave an answer go first, then the one silent longest.
            if (!stalest || (!c.answered && stalest->answered) ||
                (c.answered == stalest->answered && silence(c) > silence(*stalest)))
                stalest = &c;
        }
        if (stalest) {
            // Its thread sees the line end and removes it; the descriptor stays open until then.
            stalest->evicted = true;
            ::shutdown(stalest->fd, SHUT_RDWR);
        }
    }
    Caller c;
    // Ids count upwards and are not handed out again, unlike descriptors, so a late report cannot
    // hit a newer caller.
    c.id = m_nextCaller++;
    c.fd = fd;
    c.address = address;
    // Silence is counted from admission until a first answer arrives.
    c.lastAnswer_ms = now_ms;
    const std::uint64_t id = c.id;
    m_callers.emplace(id, std::move(c));
    return id;
}

// Updates the time and state that AdmitCaller compares. An id no longer registered is ignored, as
// happens after a sign-on has removed the entry.
void Host::CallerAnswered(std::uint64_t id, std::uint32_t now_ms, bool answered, bool signedOn) {
    std::lock_guard lock(m_callersMutex);
    const auto it = m_callers.find(id);
    if (it == m_callers.end()) return;
    // A signed-on member is no longer among the callers the bounds are about: forgotten here, so
    // that admitting a caller looks at the few not yet signed on only.
    if (signedOn) {
        m_callers.erase(it);
        return;
    }
    it->second.lastAnswer_ms = now_ms;
    it->second.answered = answered;
}

void Host::RemoveCaller(std::uint64_t id) {
    std::lock_guard lock(m_callersMutex);
    m_callers.erase(id);
}

std::size_t Host::UnsignedCallers() {
    std::lock_guard lock(m_callersMutex);
    return static_cast<std::size_t>(std::count_if(m_callers.begin(), m_callers.end(), [](const auto& c) { return !c.second.evicted; }));
}

// Counts a call that WaitForCallers has to wait for; each one must be matched by a CallerEnded, or
// that wait would not end.
void Host::CallerStarted() {
    std::lock_guard lock(m_callersMutex);
    ++m_servedCallers;
}

void Host::CallerEnded() {
    std::lock_guard lock(m_callersMutex);
    --m_servedCallers;
    // Notified with the lock still held, so a thread in WaitForCallers cannot go on before this
    // thread has finished with the condition variable.
    m_callersDone.notify_all();
}

std::size_t Host::ServedCallers() {
    std::lock_guard lock(m_callersMutex);
    return m_servedCallers;
}

void Host::WaitForCallers() {
    std::unique_lock lock(m_callersMutex);
    m_callersDone.wait(lock, [this] { return m_servedCallers == 0; });
}

Host::Host() = default;

Host::~Host() {
    // Every call still served ends before the services it uses.
    std::lock_guard lock(m_loopsMutex);
    m_loops.reset();
}

// The loops are created on first use, so a host that serves nobody starts none. The lock makes
// simultaneous first callers share one set.
CallerLoops& Host::Loops() {
    std::lock_guard lock(m_loopsMutex);
    if (!m_loops) m_loops = std::make_unique<CallerLoops>(*this, m_options.callerLoops);
    return *m_loops;
}

void Host::StopCallers() {
    // Set before the loops are stopped and kept until ResumeCallers. Loops that were not created
    // yet are not created just to be stopped.
    m_callersStopped = true;
    std::lock_guard lock(m_loopsMutex);
    if (m_loops) m_loops->StopCounted();
}

void Host::ResumeCallers() { m_callersStopped = false; }

// --- Connection -----------------------------------------------------------------------------------

Connection::Connection(Host& host, bool noModem)
    : m_host(host), m_modem(host.Modem()), m_noModem(noModem || host.Options().noModem) {
    ++m_host.ActiveConnections();
    // Without a modem there is no dialling to wait for, so the session exists from the start. It
    // stays silent until TickLine has scheduled and reached the start time.
    if (m_noModem) StartSession(); // the first page follows the start delay
}

// Creates the session without starting it; m_sessionStarted stays false until TickLine sends the
// first page.
void Connection::StartSession() {
    m_session = std::make_unique<Session>(m_host.SharedServices());
    m_session->SetCallerAddress(m_address);
}

// Marks the connection as finished, after which Feed and Tick produce nothing more. The modem's
// own hang-up text is added only for callers who dialled. Session and slot are left to EndCall,
// which its callers run first.
void Connection::HangUp(Output& out) {
    if (!m_noModem) out.bytes += m_modem.RemoteHangUp().toClient;
    out.close = true;
    m_closed = true;
}

Connection::~Connection() {
    // The outbox is shared and may outlive this connection, so the waker is taken out first; a
    // later message would otherwise call into a caller that is gone.
    if (m_wakerBox) m_wakerBox->SetWaker({});
    EndCall();
    --m_host.ActiveConnections();
}

// Run after each feed and tick, because the sign-on may complete in either. It does nothing until
// the session is signed on, and nothing more once the slot is held, so one call takes at most one
// slot.
void Connection::CheckSlot(Output& out) {
    if (m_slot || m_closed || !m_session || !m_session->SignedOn()) return;
    if (m_host.TakeSlot()) {
        m_slot = true;
        return;
    }
    // Every slot was taken while this caller signed on: the call ends as a busy line would.
    EndCall();
    HangUp(out);
}

// Drops the state of one call but leaves the connection and its modem, so the caller can dial
// again. A second run is harmless: the slot is released only while it is held.
void Connection::EndCall() {
    if (m_slot) m_host.ReleaseSlot();
    m_slot = false;
    m_session.reset();
    m_carrier.reset();
    m_sessionStarted = false;
    m_startAt_ms.reset();
}

// The caller's side has gone, so nothing is sent. The lost line is noted in the recording only
// when the host had not closed the call already.
void Connection::Eof() {
    if (m_tape && !m_closed) m_tape->Note(callrec::kNoteLineLost, "line lost");
    EndCall();
    m_closed = true;
    if (m_tape) m_tape->Phase(0);
}

// --- The call recording ---

Connection::Output Connection::Feed(std::string_view bytes, std::uint32_t now_ms) {
    OpenTape();
    // Both states are taken before the bytes are processed, because the bytes may move the call to
    // its next page. The recording needs the state in which they were typed.
    const bool atPassword = AtPassword();
    const std::uint8_t phase = CallPhase();
    Output out = FeedLine(bytes, now_ms);
    if (m_tape) {
        // A secret found in these bytes joins the list before they are recorded, so the mask
        // covers them already.
        if (m_session && !m_session->TypedSecret().empty()) NoteSecret(m_session->TypedSecret());
        m_tape->Received(bytes, phase, atPassword, AtPassword(), m_secrets);
        RecordOutput(out);
    }
    AttachWaker();
    return out;
}

Connection::Output Connection::Tick(std::uint32_t now_ms) {
    OpenTape();
    Output out = TickLine(now_ms);
    if (m_tape) RecordOutput(out);
    AttachWaker();
    return out;
}

void Connection::SetLiveWaker(std::function<void()> waker) {
    if (m_wakerBox) m_wakerBox->SetWaker({});
    // Forgetting the old box makes AttachWaker see a difference and register the new waker even
    // when the session's outbox is the same.
    m_wakerBox.reset();
    m_liveWaker = std::move(waker);
    AttachWaker();
}

// Keeps the waker on the outbox of the current session. It runs after each feed and tick, since
// either may start or end a session; an unchanged box returns early, and a box left behind loses
// its waker.
void Connection::AttachWaker() {
    if (!m_liveWaker) return;
    std::shared_ptr<Outbox> box = m_session && m_sessionStarted ? m_session->LiveOutbox() : nullptr;
    if (box == m_wakerBox) return;
    if (m_wakerBox) m_wakerBox->SetWaker({});
    m_wakerBox = std::move(box);
    if (m_wakerBox) m_wakerBox->SetWaker(m_liveWaker);
}

bool Connection::MayTakeLong(std::string_view bytes) const {
    // Every answer before sign-on may check a password (a caller may send the name and the
    // password at once); a signed-on member's request may write the store.
    if (m_closed || bytes.find('\r') == std::string_view::npos) return false;
    if (m_carrier && !m_carrier->Finished()) return true;
    if (!m_session || !m_sessionStarted) return false;
    return !m_session->SignedOn() || m_session->MayWriteStore(bytes);
}

void Connection::OpenTape() {
    if (m_tapeTried || m_host.Options().recordDir.empty()) return;
    // Set before the attempt, so a recording that cannot be opened is reported once and the call
    // goes on without it.
    m_tapeTried = true;
    std::string error;
    m_tape = CallTape::Open(m_host.Options().recordDir, m_address, error);
    if (!m_tape) std::fprintf(stderr, "zlvhost: this call is not recorded: %s\n", error.c_str());
}

// Keeps each secret once; the list grows over the whole connection, so a password typed in an
// earlier call on it is still masked.
void Connection::NoteSecret(const std::string& secret) {
    for (const std::string& s : m_secrets)
        if (s == secret) return;
    m_secrets.push_back(secret);
}

// Needs an open tape, which Feed and Tick check before calling.
void Connection::RecordOutput(const Output& out) {
    m_tape->Sent(out.bytes, CallPhase(), m_secrets);
    if (out.close) {
        m_tape->Note(0, "the host hung up");
        m_tape->Phase(0);
    }
}

// The carrier is asked first: while its login runs, the session already exists but has not sent a
// page.
bool Connection::AtPassword() const {
    if (m_carrier && !m_carrier->Finished()) return m_carrier->AtPassword();
    return m_session && m_sessionStarted && m_session->AtPasswordPage();
}

// The client's numbering: 1 the modem's command mode, 2 the carrier login, 3 the sign-on, 4 signed
// on, 5 a file transfer, 0 the line is down.
std::uint8_t Connection::CallPhase() const {
    if (m_closed) return 0;
    // Tested before the session, which is created together with the carrier login and would
    // otherwise be reported as the sign-on.
    if (m_carrier && !m_carrier->Finished()) return 2;
    if (!m_session) return 1;
    if (m_session->CurrentPage() == Session::Page::FileTransfer) return 5;
    return m_session->SignedOn() ? 4 : 3;
}

// Tells the caller's loop how many milliseconds may pass before the next Tick: 0 for at once, -1
// for no deadline. Each source can only bring the moment forward, and each should mirror a
// condition in TickLine; a deadline that TickLine does not act on would make the loop spin.
int Connection::NextDeadline_ms(std::uint32_t now_ms) const {
    if (m_noModem && m_session && !m_sessionStarted && !m_startAt_ms) return 0; // schedule the first page
    int best = m_noModem ? -1 : m_modem.NextDeadline_ms(now_ms);
    if (m_startAt_ms) {
        // TickReached is asked first because the unsigned difference of a moment already past
        // would be a huge number.
        const int d = zlv::TickReached(now_ms, *m_startAt_ms) ? 0 : static_cast<int>(*m_startAt_ms - now_ms);
        best = best < 0 ? d : std::min(best, d);
    }
    // A signed-on member may receive what other sessions send: at once when bytes wait, else
    // looked for now and then where there is no descriptor to wake the caller's poll.
    if (m_session && m_sessionStarted && m_session->Live()) {
        // Waiting bytes give 0, a waker or descriptor gives -1 as the poll is woken anyway, and
        // otherwise the session is looked at again after 100 ms.
        const int d = m_session->LivePending() ? 0 : m_liveWaker || m_session->LiveFd() >= 0 ? -1 : kLivePoll_ms;
        if (d >= 0) best = best < 0 ? d : std::min(best, d);
    }
    // The time-out of the caller's silence (see Tick); before the first Tick its clock starts.
    if (!m_closed) {
        // The same choice of limit as in TickLine; the two have to change together.
        const std::uint32_t limit = m_slot ? m_host.Options().idleTimeout_ms : m_host.Options().signOnTimeout_ms;
        const std::uint32_t silent = now_ms - m_lastAnswer_ms;
        // With a limit of 60000 and 45000 ms of silence, 15000 remain. The cap keeps a very large
        // limit within the range of int.
        const int d = !m_seenInput || silent >= limit ? 0 : static_cast<int>(std::min<std::uint32_t>(limit - silent, 1u << 30));
        best = best < 0 ? d : std::min(best, d);
    }
    return best;
}

Connection::Output Connection::FeedLine(std::string_view bytes, std::uint32_t now_ms) {
    Output out;
    if (m_closed) return out;
    // Only a complete answer or request counts as activity (a byte now and then does not), and any
    // byte of a file transfer, whose acknowledgements are single bytes.
    if (bytes.find('\r') != std::string_view::npos || !m_seenInput ||
        (m_session && m_session->CurrentPage() == Session::Page::FileTransfer)) {
        m_lastAnswer_ms = now_ms;
        // Stays true once a complete answer has come, whatever follows.
        m_answered = m_answered || bytes.find('\r') != std::string_view::npos;
    }
    m_seenInput = true;
    if (m_noModem) {
        // Without a modem the bytes go straight to the carrier or session.
        ToService(bytes, now_ms, out);
        CheckSlot(out);
        if (out.close) return out;
        // A tick follows at once so that anything already due, such as a first page without delay,
        // goes out in the same reply.
        Output t = TickLine(now_ms);
        out.bytes += t.bytes;
        out.close = out.close || t.close;
        return out;
    }
    // Set before the modem reads the bytes, since they may contain the dialling command that has
    // to be refused.
    m_modem.SetServiceFull(m_host.ActiveSessions() >= m_host.Options().maxSessions);
    ModemOutput mo = m_modem.Feed(bytes, now_ms);
    out.bytes += mo.toClient;
    for (auto ev : mo.events) {
        if (ev == ModemOutput::Event::Connected) {
            // Clears what an earlier call on this connection left, including its slot, before the
            // new session is made.
            EndCall();
            // An index outside the phone book, possible when any number is answered, leaves a null
            // pointer and so no carrier login.
            const AccessNumber* number = mo.numberIndex >= 0 && mo.numberIndex < static_cast<int>(m_host.Modem().numbers.size())
                                             ? &m_host.Modem().numbers[static_cast<std::size_t>(mo.numberIndex)]
                                             : nullptr;
            StartSession();
            if (number && number->needsLogin) {
                Store* store = &m_host.AccountStore();
                // The lambda keeps this connection's address; the carrier belongs to the
                // connection and ends with it.
                m_carrier = std::make_unique<CarrierLogin>(
                    number->network, m_host.Options().serviceHost,
                    [this, store](const std::string& n, const std::string& a, const std::string& p) {
                        if (m_tape) NoteSecret(p); // the call recording masks it
                        return store->CheckCarrierAccount(n, a, p);
                    });
            } else {
                // With a carrier the start time is set later, in ToService, when its login
                // succeeds. Until then no start is scheduled.
                m_startAt_ms = now_ms + m_host.Options().startDelay_ms;
            }
        } else if (ev == ModemOutput::Event::HungUp) {
            EndCall();
        }
    }
    // Handled after the events, so bytes that follow a connect in the same feed reach the new call
    // and not the old one.
    if (!mo.toService.empty()) ToService(mo.toService, now_ms, out);
    CheckSlot(out);
    if (out.close) return out;
    Output t = TickLine(now_ms);
    out.bytes += t.bytes;
    out.close = out.close || t.close;
    return out;
}

// Passes the caller's bytes to whichever side is listening: the carrier until its login is
// finished, then the session.
void Connection::ToService(std::string_view bytes, std::uint32_t now_ms, Output& out) {
    if (m_carrier && !m_carrier->Finished()) {
        auto co = m_carrier->Feed(bytes);
        out.bytes += co.toClient;
        if (co.refused) {
            EndCall();
            HangUp(out);
        } else if (co.connected) {
            m_startAt_ms = now_ms + m_host.Options().startDelay_ms;
        }
        // The whole chunk belongs to the carrier, even when its login completes partway through.
        return;
    }
    if (!m_session || !m_sessionStarted) return; // nothing listens before the first page
    auto so = m_session->Feed(bytes);
    out.bytes += so.bytes;
    if (so.hangUp) {
        // The session is ended after its last bytes have been copied to out, and before HangUp
        // adds the modem's text and closes.
        EndCall();
        HangUp(out);
    }
}

Connection::Output Connection::TickLine(std::uint32_t now_ms) {
    Output out;
    if (m_closed) return out;
    // The first feed or tick starts the silence clock, so time before it does not count against
    // the caller.
    if (!m_seenInput) {
        m_lastAnswer_ms = now_ms;
        m_seenInput = true;
    }
    // A member without a request for too long is signed off and the line dropped; a caller not yet
    // signed on has a much shorter time for each answer.
    const std::uint32_t limit = m_slot ? m_host.Options().idleTimeout_ms : m_host.Options().signOnTimeout_ms;
    // Unsigned subtraction keeps the comparison right across a wrap of the tick counter.
    if (now_ms - m_lastAnswer_ms >= limit) {
        // Has to come before EndCall, which destroys the session that writes the farewell.
        if (m_session && m_sessionStarted) out.bytes += m_session->IdleLogoff().bytes;
        EndCall();
        HangUp(out);
        return out;
    }
    const bool noModem = m_noModem;
    if (noModem && m_session && !m_sessionStarted && !m_startAt_ms) m_startAt_ms = now_ms + m_host.Options().startDelay_ms;
    if (!noModem) {
        ModemOutput mo = m_modem.Tick(now_ms);
        out.bytes += mo.toClient;
        if (!mo.toService.empty()) ToService(mo.toService, now_ms, out);
    }
    if (m_startAt_ms && zlv::TickReached(now_ms, *m_startAt_ms) && m_session &&
        (noModem || m_modem.CurrentMode() == zlvhost::Modem::Mode::Online)) {
        // Cleared together with the start, so the first page is sent once per call.
        m_startAt_ms.reset();
        m_sessionStarted = true;
        out.bytes += m_session->Start().bytes;
    }
    // Follows the start, so messages from other sessions cannot appear ahead of the first page.
    if (m_session && m_sessionStarted) out.bytes += m_session->TakeLive().bytes;
    CheckSlot(out);
    return out;
}

// --- Transports -----------------------------------------------------------------------------------

void ServeConnection(Host& host, int fd, const std::atomic<bool>* stop, const std::string& address) {
    // The lock, condition and flag live on this stack and are used by the callback from another
    // thread. The function therefore must not return until done is set, and it blocks for the
    // whole call. If the call could not be added, it returns at once.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    const bool added = host.Loops().Add(fd, address, stop, false, [&] {
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    });
    if (!added) return;
    std::unique_lock lock(mutex);
    // The predicate covers a call that ended before the wait began.
    ended.wait(lock, [&] { return done; });
}

bool StartCaller(Host& host, int fd, const std::string& address, const std::atomic<bool>* stop) {
    // Counted before the loops get the call: one that ends at once would otherwise be subtracted
    // before it was added. A refused call is taken off again.
    host.CallerStarted();
    if (!host.Loops().Add(fd, address, stop, true)) {
        host.CallerEnded();
        return false;
    }
    return true;
}

// Listens on one IPv4 address and hands each caller to the loops until stop is set. Returns 1 with
// a message in error when the listener cannot be set up, and 0 after an orderly end.
int RunTcpServer(Host& host, const std::string& address, int port, const std::atomic<bool>& stop,
                 std::string& error, std::atomic<int>* boundPort) {
    const int ls = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ls < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return 1;
    }
    // Lets a restarted host bind the port while connections of the previous run are still in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) {
        error = "not an IPv4 address: " + address;
        ::close(ls);
        return 1;
    }
    if (::bind(ls, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(ls, 512) != 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(ls);
        return 1;
    }
    if (boundPort) {
        // With port 0 the system picks a free one, so the real number is read back from the
        // socket.
        socklen_t len = sizeof sa;
        ::getsockname(ls, reinterpret_cast<sockaddr*>(&sa), &len);
        boundPort->store(ntohs(sa.sin_port));
    }
    while (!stop.load()) {
        pollfd p{ls, POLLIN, 0};
        // The wait ends after 200 ms at the latest, so stop is noticed even when nobody calls.
        if (::poll(&p, 1, 200) <= 0) continue;
        sockaddr_in peer{};
        socklen_t peerLen = sizeof peer;
        const int fd = ::accept4(ls, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: wait a little rather than spin on the waiting caller.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // Paced output consists of small pieces; without this option the system might hold them
        // back to join them, and the pacing would be lost.
        const int nodelay = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof nodelay);
        char text[INET_ADDRSTRLEN] = "?";
        ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        StartCaller(host, fd, text, &stop);
    }
    ::close(ls);
    // The order matters: callers are told to stop first, or the wait would last until each hung up
    // by itself. The wait also keeps stop valid, as the loops hold its address. Resuming
    // afterwards lets the same host serve again.
    host.StopCallers();
    host.WaitForCallers();
    host.ResumeCallers();
    return 0;
}

namespace {
// Guards the two pointers below.
std::mutex g_demoMutex;
HostOptions* g_demoOptions = nullptr;
Host* g_demoHost = nullptr; // lives for the rest of the process: session threads may outlive callers
} // namespace

void SetDemoHostOptions(const HostOptions& options) {
    std::lock_guard lock(g_demoMutex);
    // The options are copied and read when the demo host is first created, so a later change does
    // not affect a host already running.
    delete g_demoOptions;
    g_demoOptions = new HostOptions(options);
}

// Serves fd with one host shared by the whole process and created on the first call. A failure to
// open it closes fd and returns false.
bool StartDemoSession(int fd) {
    Host* host = nullptr;
    {
        // Held while the host is opened, so two first calls cannot create two hosts over the same
        // database.
        std::lock_guard lock(g_demoMutex);
        if (!g_demoHost) {
            HostOptions options;
            if (g_demoOptions) {
                options = *g_demoOptions;
            } else {
                options.dataDir = zlv::DataDir() + "/demohost";
                options.startDelay_ms = 300;
                // A relative name, so the phone book is looked for in the current working
                // directory.
                if (FileExists("ZLVO.FBK")) options.phoneBooks.push_back("ZLVO.FBK");
            }
            auto* h = new Host;
            std::string error;
            if (!h->Open(options, error)) {
                // g_demoHost is still null here, so the next call tries again from the start.
                delete h;
                ::close(fd);
                return false;
            }
            // Without any access number the demo answers every number.
            g_demoHost = h;
        }
        host = g_demoHost;
    }
    // Runs after the lock is released, so starting one caller does not hold up another.
    try {
        return StartCaller(*host, fd, "local");
    } catch (...) {
        ::close(fd);
        return false;
    }
}

} // namespace zlvhost
