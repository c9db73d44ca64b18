// Entry point of the demo service host: serves callers over TCP or a Unix socket, writes the sample
// week, manages carrier accounts.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "zlvhost/files.h"
#include "zlvhost/host.h"
#include "zlvhost/unix_server.h"
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one stop flag of the process. The signal handler and main set it, and the Unix, TCP and
// serial servers all get it as an argument. It is atomic because the serial lines run on their own
// threads.
std::atomic<bool> g_stop{false};

// Does nothing but store the flag, because a signal handler may interrupt code that holds a lock,
// such as the allocator or stdio. Joining threads and printing are left to main.
void OnSignal(int) { g_stop.store(true); }

// Prints to standard output, both for --help and after an unknown option. The defaults in the text
// are written by hand, so a change to one, such as the listen address set in main, has to be made
// here too.
void Usage() {
    std::puts(
        "usage: zlvhost [options]\n"
        "  --listen ADDR:PORT        address to serve on (default 127.0.0.1:6400)\n"
        "  --unix PATH               serve on a Unix socket instead, as one user's shared demo service\n"
        "                            (one host per path; a second one exits at once)\n"
        "  --exit-idle SECONDS       with --unix: end once no caller has been on line this long\n"
        "  --log FILE                append what the host prints to FILE\n"
        "  --record DIR              record every call into DIR, one file per caller (the host's side:\n"
        "                            what the caller sent, passwords masked, and what the host answered;\n"
        "                            read them with zlvrec)\n"
        "  --staff NAME[,NAME]       give these members the presenter role of the live talk show; kept\n"
        "                            in the store (\"\" clears it), so a host already serving it sees\n"
        "                            them at their next show; alone (no --listen, --unix or --serial)\n"
        "                            it only stores them\n"
        "  --data DIR                data directory: store zlvhost.db, listings.xml, access.fbk,\n"
        "                            carrier_accounts.txt (default ./zlvhost-data)\n"
        "  --pace BPS                pace output at 2400, 9600 or 19200 bit/s; 0 for full speed (default)\n"
        "  --connect-speed BPS       speed reported in CONNECT (default: the pace, or 9600)\n"
        "  --xmltv FILE              TV listings in XMLTV format (repeatable; replaces listings.xml)\n"
        "  --channel-map FILE        where the listings' channels go: lines \"CHANNEL-ID = ROW ...\"\n"
        "                            (ROW: a short name, AREA/NAME, or - to leave it out); the host\n"
        "                            prints the placement it used in this form\n"
        "  --language CODE           preferred language of titles and descriptions (default en)\n"
        "  --phonebook FILE          more access numbers in phone-book format (repeatable)\n"
        "  --busy NUMBER             a number that always answers BUSY (repeatable)\n"
        "  --max-sessions N          signed-on members at once; further calls get BUSY (default 256)\n"
        "  --max-unsigned N          callers not yet signed on, in all (default 64) ...\n"
        "  --max-unsigned-per-address N  ... and from one address (default 8); a newer caller takes\n"
        "                            the place of the one silent longest\n"
        "  --sign-on-seconds N       time for each answer before sign-on (default 60)\n"
        "  --write-seconds N         drop a caller who takes no output this long (default 60)\n"
        "  --start-delay MS          pause between CONNECT and the first page (default 300)\n"
        "  --loops N                 threads serving the callers, each an event loop over many\n"
        "                            (default 1, which serves thousands of callers on one core)\n"
        "  --serial DEVICE           answer a real modem on this serial line, one caller at a time\n"
        "                            (repeatable; without --listen no TCP callers are served)\n"
        "  --serial-speed BPS        the serial lines' speed (default: the pace, or 9600)\n"
        "  --serial-init STRING      the modem set-up sent before each call (default ATE0V1Q0&C1&D2S0=0)\n"
        "  --no-modem                no virtual modem: serve each caller from its first byte (behind\n"
        "                            a modem emulator, a telnet front end or a modem that has answered)\n"
        "  --idle-minutes N          sign off a member with no request this long (default 30)\n"
        "  --iterations N            password hash iterations for new accounts (default 100000)\n"
        "  Quotas (0: no limit); a write over one is refused with a notice and nothing is kept:\n"
        "  --mail-per-hour N         mail a member sends in an hour (default 60)\n"
        "  --mailbox-messages N      messages one mailbox holds (default 500)\n"
        "  --mailbox-kb N            and their text in KB (default 1024)\n"
        "  --forum-posts-per-hour N  forum posts of a member in an hour (default 20)\n"
        "  --accounts-per-hour N     new members from one network address in an hour (default 5)\n"
        "  --survey-kb N             one upload of questionnaire answers in KB (default 64)\n"
        "  --profile-chars N         a member's profile text (default 2047)\n"
        "  --face-chars N            a member's face description (default 60)\n"
        "  --add-carrier-account NETWORK ACCOUNT\n"
        "                            store a carrier account; its password is read from standard input\n"
        "  --write-sample-week FILE  write the generated sample week (XMLTV) and exit\n"
        "  --write-files DIR         write the files area's files (and their parts) into DIR and exit\n"
        "  --download-fault KIND:N   inject a fault into every download: checksum:N, ack:N, cancel:N or\n"
        "                            drop:N (a bad checksum, an unheard ACK, CAN, a dropped line at block N)\n"
        "  --week-start YYYY-MM-DD   first day of the sample week (default today)");
}

// Fills day only when it returns true, so the caller's earlier value survives a bad date. The
// month and day ranges are checked before the three numbers go to DaysFromDate.
bool ParseDate(const char* s, std::int64_t& day) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(s, "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    day = zlvhost::DaysFromDate({y, m, d});
    return true;
}

// "Ann, bob,,Carl" -> "Ann,bob,Carl"; false when a name is not a screen name.
bool NormalizeStaff(const std::string& list, std::string& out) {
    // Starts from an empty result. On a false return out may already hold the names before the bad
    // one, so the caller must not use it then.
    out.clear();
    std::size_t from = 0;
    // The test is <= so that the piece after the last comma is read too. For "Ann, bob" (8
    // characters) the first pass takes 0 to 3 and sets from to 4. The second finds no comma, uses
    // 8 as the end and sets from to 9, which ends the loop.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        std::string name = list.substr(from, comma - from);
        // For a piece of spaces alone, find_first_not_of gives npos and the whole piece is erased.
        // The next line then gets npos as well, and npos + 1 wraps to 0, which is a valid position
        // in an empty string.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        from = comma + 1;
        // Empty pieces are dropped, not refused. An empty list therefore returns true with an
        // empty result, which is how --staff "" clears the stored names.
        if (name.empty()) continue;
        // The cast matters: isalnum is undefined for negative values, and a char outside ASCII can
        // be negative.
        if (name.size() > 8 || !std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            return false;
        if (!out.empty()) out += ',';
        out += name;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A few threads serve every caller (the caller loops, the workers for password checks); left
    // alone, the allocator would give each its own arena (128 kB and more each, touched). Two are
    // plenty for sessions that spend their time waiting.
    mallopt(M_ARENA_MAX, 2);
    zlvhost::HostOptions options;
    options.dataDir = "zlvhost-data";
    std::string listen = "127.0.0.1:6400";
    // Tells an explicit --listen from the default address. With --serial, TCP callers are served
    // only if it was given, and --staff without it may end the host after storing.
    bool listenGiven = false;
    std::vector<std::string> serialLines;
    // 0 means not given. The lines then run at the pace, or at 9600 if that is 0 too: --pace 2400
    // alone gives 2400 bit/s.
    unsigned serialSpeed = 0;
    std::string serialInit = zlvhost::kSerialInit;
    std::string unixPath;
    std::string logFile;
    // Stays 0 unless --exit-idle is given. The option itself cannot yield 0, since its seconds are
    // raised to at least 1, which is 1000 ms.
    std::uint32_t exitIdle_ms = 0;
    std::string sampleFile, filesDir, carrierNetwork, carrierAccount;
    std::string staff;
    // Kept apart from staff because an empty list is a valid request to clear the names, and must
    // differ from no option at all.
    bool staffGiven = false;
    std::int64_t weekStart = zlvhost::TodayLocal();
    // Options are read left to right. One that sets a single value overwrites an earlier use,
    // while repeatable ones append to a vector. Apart from --help, the modes that write something
    // and exit wait until the loop is done, so their options may come in any order.
    for (int i = 1; i < argc; ++i) {
        // A copy of the option's name, which stays right for error messages after value() has
        // moved i on to the argument.
        const std::string a = argv[i];
        // Takes the next argument and advances i through the reference capture, so the loop does
        // not read it as an option. Call it once per argument. The pointer leads into argv and so
        // stays valid for the whole of main.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zlvhost: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        // A quota: a whole number from 0 (no limit); anything else ends the host with a message.
        auto count = [&](const char* text) -> std::size_t {
            // end == text catches input without digits, and *end catches a tail as in "12x". On
            // overflow strtoll returns its largest value, which the upper bound refuses. That
            // bound, 2^40, also leaves room for the KB options to multiply by 1024 in a 64-bit
            // size_t: 1024 KB becomes 1048576 bytes.
            char* end = nullptr;
            const long long n = std::strtoll(text, &end, 10);
            if (end == text || *end != '\0' || n < 0 || n > (1LL << 40)) {
                std::fprintf(stderr, "zlvhost: %s takes a whole number from 0 (no limit), not \"%s\"\n", a.c_str(), text);
                std::exit(2);
            }
            return static_cast<std::size_t>(n);
        };
        // Most numeric options below use atoi, which gives 0 for text that is no number, and then
        // clamp. A count or time with a minimum of 1 thus never becomes 0: --sign-on-seconds 0 is
        // stored as 1000 ms. The quotas go through count() instead, because there 0 has a meaning
        // of its own.
        if (a == "--listen") {
            listen = value("ADDR:PORT");
            listenGiven = true;
        } else if (a == "--serial") serialLines.push_back(value("a device"));
        else if (a == "--serial-speed") serialSpeed = static_cast<unsigned>(std::atoi(value("a speed")));
        else if (a == "--serial-init") serialInit = value("a modem command");
        else if (a == "--unix") unixPath = value("a socket path");
        else if (a == "--exit-idle") exitIdle_ms = static_cast<std::uint32_t>(std::max(1, std::atoi(value("seconds")))) * 1000u;
        else if (a == "--log") logFile = value("a file");
        else if (a == "--record") options.recordDir = value("a directory");
        else if (a == "--staff") {
            staffGiven = true;
            if (!NormalizeStaff(value("screen names"), staff)) {
                std::fprintf(stderr, "zlvhost: --staff takes screen names (up to 8 letters or digits) joined by commas\n");
                return 2;
            }
        }
        else if (a == "--data") options.dataDir = value("a directory");
        else if (a == "--pace") {
            // Stored first and checked after. The value also serves later as the serial lines'
            // speed when --serial-speed is absent.
            options.pace_bps = static_cast<unsigned>(std::atoi(value("a speed")));
            if (options.pace_bps != 0 && options.pace_bps != 2400 && options.pace_bps != 9600 && options.pace_bps != 19200) {
                std::fprintf(stderr, "zlvhost: --pace takes 0, 2400, 9600 or 19200\n");
                return 2;
            }
        } else if (a == "--connect-speed") options.connectSpeed_bps = static_cast<unsigned>(std::atoi(value("a speed")));
        else if (a == "--xmltv") options.xmltvFiles.push_back(value("a file"));
        else if (a == "--channel-map") options.channelMapFile = value("a file");
        else if (a == "--language") options.language = value("a language code");
        else if (a == "--phonebook") options.phoneBooks.push_back(value("a file"));
        else if (a == "--busy") options.busyNumbers.push_back(value("a number"));
        else if (a == "--max-sessions") options.maxSessions = static_cast<std::size_t>(std::max(1, std::atoi(value("a count"))));
        else if (a == "--max-unsigned") options.maxUnsignedCallers = static_cast<std::size_t>(std::max(1, std::atoi(value("a count"))));
        else if (a == "--max-unsigned-per-address") options.maxUnsignedPerAddress = static_cast<std::size_t>(std::max(1, std::atoi(value("a count"))));
        else if (a == "--sign-on-seconds") options.signOnTimeout_ms = static_cast<std::uint32_t>(std::max(1, std::atoi(value("seconds")))) * 1000u;
        else if (a == "--write-seconds") options.writeTimeout_ms = static_cast<std::uint32_t>(std::max(1, std::atoi(value("seconds")))) * 1000u;
        else if (a == "--start-delay") options.startDelay_ms = static_cast<std::uint32_t>(std::max(0, std::atoi(value("milliseconds"))));
        else if (a == "--idle-minutes") options.idleTimeout_ms = static_cast<std::uint32_t>(std::max(1, std::atoi(value("minutes")))) * 60000u;
        else if (a == "--no-modem") options.noModem = true;
        else if (a == "--loops") options.callerLoops = static_cast<unsigned>(std::clamp(std::atoi(value("a count")), 1, 64));
        else if (a == "--iterations") options.passwordIterations = std::atoi(value("a count"));
        else if (a == "--mail-per-hour") options.quotas.mailsPerHour = count(value("a count"));
        else if (a == "--mailbox-messages") options.quotas.mailboxMessages = count(value("a count"));
        else if (a == "--mailbox-kb") options.quotas.mailboxBytes = count(value("a size in KB")) * 1024;
        else if (a == "--forum-posts-per-hour") options.quotas.forumPostsPerHour = count(value("a count"));
        else if (a == "--accounts-per-hour") options.quotas.accountsPerAddressPerHour = count(value("a count"));
        else if (a == "--survey-kb") options.quotas.surveyBytes = count(value("a size in KB")) * 1024;
        else if (a == "--profile-chars") options.quotas.profileBytes = count(value("a count"));
        else if (a == "--face-chars") options.quotas.faceBytes = count(value("a count"));
        else if (a == "--write-sample-week") sampleFile = value("a file");
        else if (a == "--write-files") filesDir = value("a directory");
        else if (a == "--download-fault") {
            const std::string f = value("KIND:N");
            // For "ack:3" the colon is at 3, kind is "ack" and n is 3, so ignoredAckBlock becomes
            // 3. Without a colon n is 0, and the check below refuses it.
            const auto colon = f.find(':');
            const int n = colon == std::string::npos ? 0 : std::atoi(f.c_str() + colon + 1);
            const std::string kind = f.substr(0, colon);
            zlvhost::files::Faults faults;
            if (kind == "checksum") faults.badChecksumBlock = n;
            else if (kind == "ack") faults.ignoredAckBlock = n;
            else if (kind == "cancel") faults.cancelAfterBlocks = n;
            else if (kind == "drop") faults.dropInBlock = n;
            // An unknown kind sets no field, so faults still equals a default one. This comparison
            // catches that case, and n < 1 catches a missing or zero block number.
            if (n < 1 || faults == zlvhost::files::Faults{}) {
                std::fprintf(stderr, "zlvhost: --download-fault takes checksum:N, ack:N, cancel:N or drop:N (N from 1)\n");
                return 2;
            }
            zlvhost::files::SetFaults(faults);
        }
        else if (a == "--week-start") {
            // Only the sample week uses this date. It is generated after the loop, so --week-start
            // also works when it follows --write-sample-week.
            if (!ParseDate(value("a date"), weekStart)) {
                std::fprintf(stderr, "zlvhost: --week-start takes YYYY-MM-DD\n");
                return 2;
            }
        } else if (a == "--add-carrier-account") {
            // The one option with two arguments: each call moves i on by one, so the network must
            // come first. The password is read later from standard input and so does not show up
            // in the process list.
            carrierNetwork = value("a network");
            carrierAccount = value("an account");
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "zlvhost: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }

    // Runs before the host is opened, so main touches no data directory for it. If --write-files
    // is given as well, only the sample week is written, because this block returns.
    if (!sampleFile.empty()) {
        std::ofstream out(sampleFile, std::ios::binary);
        out << zlvhost::SampleWeekXmltv(weekStart);
        // Covers a failed open too: that puts the stream in a failed state, in which the output
        // above does nothing.
        if (!out) {
            std::fprintf(stderr, "zlvhost: cannot write %s\n", sampleFile.c_str());
            return 1;
        }
        return 0;
    }

    if (!filesDir.empty()) {
        std::string error;
        if (!zlvhost::files::WriteFiles(filesDir, error)) {
            std::fprintf(stderr, "zlvhost: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    // Placed before host.Open so that its errors reach the log as well, while messages about bad
    // options still go to the caller's terminal. Both output streams share one appending file from
    // here on.
    if (!logFile.empty()) {
        // A newly created log is readable by its owner alone. O_CLOEXEC applies to this descriptor
        // only: the copies made by dup2 do not inherit it.
        const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            std::fprintf(stderr, "zlvhost: cannot write %s: %s\n", logFile.c_str(), std::strerror(errno));
            return 1;
        }
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }

    if (!options.recordDir.empty()) {
        // The recordings hold what members typed: the folder is the operator's alone.
        ::mkdir(options.recordDir.c_str(), 0700);
        // The result of mkdir is not looked at, since an existing folder is fine. This check
        // decides instead: creating files in a directory takes both write and search permission.
        if (::access(options.recordDir.c_str(), W_OK | X_OK) != 0) {
            std::fprintf(stderr, "zlvhost: cannot record calls into %s: %s\n", options.recordDir.c_str(), std::strerror(errno));
            return 1;
        }
    }

    // Declared before the serial threads, which hold a reference to it. Each path below that
    // starts them joins them before main returns, so the host outlives its users.
    zlvhost::Host host;
    std::string error;
    if (!host.Open(options, error)) {
        std::fprintf(stderr, "zlvhost: %s\n", error.c_str());
        return 1;
    }
    // Needs the opened host for its account store, and ends before any caller is served. It comes
    // ahead of the --staff block, so with both options only the carrier account is stored.
    if (!carrierNetwork.empty()) {
        std::string password;
        std::getline(std::cin, password);
        // One line is read, without its newline. An empty line or the end of input leaves the
        // password empty, and the store is then not called.
        if (password.empty() || !host.AccountStore().SetCarrierAccount(carrierNetwork, carrierAccount, password)) {
            std::fprintf(stderr, "zlvhost: the carrier account was not stored\n");
            return 1;
        }
        return 0;
    }

    if (staffGiven) {
        // Stored before any server starts, so this host's callers already find the new list in the
        // store. An empty string is written like any other value.
        if (!host.AccountStore().SetSetting("staff", staff)) {
            std::fprintf(stderr, "zlvhost: the presenters were not stored in %s\n", options.dataDir.c_str());
            return 1;
        }
        std::printf("zlvhost: presenters of the talk show: %s\n", staff.empty() ? "none" : staff.c_str());
        std::fflush(stdout);
        // With none of the three serving options the command has only been an update of the store.
        // With one of them, the host goes on to serve.
        if (!listenGiven && unixPath.empty() && serialLines.empty()) return 0;
    }

    // What the listings gave, channel by channel, in the channel map's own form.
    for (const auto& report : host.TvListings().Reports()) std::fputs(zlvhost::FormatLoadReport(report).c_str(), stdout);

    // The Unix socket takes precedence: each case below returns, so --listen and --serial have no
    // effect beside --unix.
    if (!unixPath.empty()) {
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // Without this, writing to a caller who has hung up would kill the whole process. The
        // write now fails with EPIPE instead.
        std::signal(SIGPIPE, SIG_IGN);
        std::printf("zlvhost: serving on %s, %zu programmes\n", unixPath.c_str(), host.TvListings().Size());
        // Standard output is block-buffered when it goes to a file, as with --log. Without the
        // flush this line could stay unseen for as long as the server runs.
        std::fflush(stdout);
        switch (zlvhost::RunUnixServer(host, unixPath, exitIdle_ms, g_stop, error)) {
        case zlvhost::UnixServerResult::Stopped: std::printf("zlvhost: no caller left; done\n"); return 0;
        // Another host on the same path is not an error: the exit status is 0, as after a normal
        // stop, so whoever started this one can simply use the path.
        case zlvhost::UnixServerResult::AlreadyRun: std::printf("zlvhost: another host serves %s\n", unixPath.c_str()); return 0;
        case zlvhost::UnixServerResult::Failed: std::fprintf(stderr, "zlvhost: %s\n", error.c_str()); return 1;
        }
    }

    // Set before the serial threads start, so a stop signal from then on reaches the flag and does
    // not end the process in the middle of a call.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    // Real modems on serial lines: one thread each.
    const unsigned lineSpeed = serialSpeed ? serialSpeed : options.pace_bps ? options.pace_bps : 9600;
    // Any return added below must join these first: destroying a std::thread that is still
    // joinable terminates the process.
    std::vector<std::thread> lines;
    // Atomic because several lines can fail at the same time, each on its own thread.
    std::atomic<int> lineFailures{0};
    for (const auto& device : serialLines) {
        std::printf("zlvhost: answering the modem on %s at %u bit/s\n", device.c_str(), lineSpeed);
        // device and lineSpeed are copied into the thread. host, serialInit and lineFailures are
        // references to main's locals, valid because main joins the threads before it leaves.
        lines.emplace_back([&host, device, lineSpeed, &serialInit, &lineFailures] {
            // Each thread has its own error text, since main's error string may be in use by the
            // TCP server at the same time.
            std::string lineError;
            // A failure ends this line's thread alone. The other lines and the TCP server carry
            // on.
            if (zlvhost::RunSerialLine(host, device, lineSpeed, serialInit, g_stop, lineError) != 0) {
                std::fprintf(stderr, "zlvhost: %s\n", lineError.c_str());
                ++lineFailures;
            }
        });
    }
    std::fflush(stdout);
    // Serial lines without --listen: main has nothing to serve itself and waits for the threads.
    // One failed line is enough for exit status 1, but it is reported only once all lines have
    // ended.
    if (!serialLines.empty() && !listenGiven) {
        for (auto& t : lines) t.join();
        return lineFailures.load() ? 1 : 0;
    }

    const auto colon = listen.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "zlvhost: --listen takes ADDR:PORT\n");
        // Serial lines may already be running here. They must be told to stop first, or the joins
        // would wait for as long as they serve.
        g_stop.store(true);
        for (auto& t : lines) t.join();
        return 2;
    }
    const std::string address = listen.substr(0, colon);
    const int port = std::atoi(listen.c_str() + colon + 1);
    std::printf("zlvhost: serving on %s:%d, %zu programmes, %zu access numbers%s\n", address.c_str(), port,
                host.TvListings().Size(), host.Modem().numbers.size(), host.Modem().answerAny ? " (answering any number)" : "");
    std::fflush(stdout);
    // Runs on the main thread and holds it until the server ends, while the serial lines work
    // beside it.
    const int rc = zlvhost::RunTcpServer(host, address, port, g_stop, error);
    // The server can also return because of an error, with no signal received. The flag is then
    // still false, and the joins would wait on serial lines that go on answering.
    g_stop.store(true);
    for (auto& t : lines) t.join();
    if (rc != 0) std::fprintf(stderr, "zlvhost: %s\n", error.c_str());
    // The exit status is the TCP server's own result. A serial line's failure has been printed by
    // its thread and does not change it.
    return rc;
}
