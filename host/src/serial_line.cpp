// Answering a real modem on a serial line: set-up, RING and ATA, one call at a time, carrier loss.
#include "zlvhost/host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "zlv/ticks.h"

namespace zlvhost {

namespace {

// Longest single wait in poll, so that the stop flag and the carrier are looked at about ten times
// a second on a quiet line.
constexpr int kPoll_ms = 100;

// termios takes its own B constants, not plain numbers, so just the listed rates work. For another
// rate, such as 300, it returns false and leaves speed untouched.
bool SpeedFor(unsigned bps, speed_t& speed) {
    switch (bps) {
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
    }
}

// The descriptor is non-blocking, so a write may take part of the text or nothing; the loop waits
// for room and goes on from done. Any other error gives up silently.
void Say(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Sleeps in steps of 50 ms so that a stop request cuts the wait short; 1100 ms is 22 steps.
void Pause(int ms, const std::atomic<bool>& stop) {
    for (int waited = 0; waited < ms && !stop.load(); waited += 50) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The modem's lines: text between line breaks, and whether a whole line was exactly `word`.
class LineReader {
public:
    // Feeds bytes; returns the lines they completed.
    std::vector<std::string> Feed(const char* data, std::size_t n) {
        // An unfinished line stays in m_line for the next read: "CONN" and then "ECT 2400\r\n"
        // give one line. The LF after a CR finds m_line empty and adds nothing.
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n') {
                if (!m_line.empty()) lines.push_back(m_line);
                m_line.clear();
            } else if (m_line.size() < 80) {
                // Characters past the 80th are dropped, which bounds the buffer when the data has
                // no line breaks.
                m_line.push_back(c);
            }
        }
        return lines;
    }
    void Clear() { m_line.clear(); }

private:
    std::string m_line;
};

// A failed ioctl also reads as no carrier.
bool CarrierUp(int fd) {
    int lines = 0;
    return ::ioctl(fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_CAR) != 0;
}

// TIOCMBIS and TIOCMBIC change just the bits passed, so RTS and the other lines keep their state.
void SetDtr(int fd, bool on) {
    int dtr = TIOCM_DTR;
    ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &dtr);
}

// One call: the session without the virtual modem until carrier is lost or the session ends.
// True when the session ended it (the line must be hung up).
bool ServeCall(Host& host, int fd, bool modemLines, const std::atomic<bool>& stop) {
    Connection conn(host, true);
    LinePacer pacer(host.Options().pace_bps);
    LineReader lines;
    char buf[4096];
    while (!stop.load()) {
        // Checked before each wait, as CLOCAL keeps the driver from reporting the loss of carrier
        // itself.
        if (modemLines && !CarrierUp(fd)) {
            conn.Eof();
            return false;
        }
        int timeout = conn.NextDeadline_ms(zlv::TickCount());
        // A negative deadline or a distant one is cut to the poll interval.
        if (timeout < 0 || timeout > kPoll_ms) timeout = kPoll_ms;
        pollfd p[2] = {{fd, POLLIN, 0}, {conn.WakeFd(), POLLIN, 0}};
        // The wake descriptor is polled only if there is one. When it fires without serial input,
        // the code below goes to Tick, which collects the pending output.
        const int r = ::poll(p, p[1].fd >= 0 ? 2 : 1, timeout);
        // An interrupted poll falls through to Tick. Another error leaves the loop and returns
        // true, so the line is hung up.
        if (r < 0 && errno != EINTR) break;
        Connection::Output out;
        if (r > 0 && (p[0].revents & POLLIN)) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                conn.Eof();
                return false;
            }
            // Without modem lines the caller's hang-up shows only as the modem's "NO CARRIER".
            if (!modemLines)
                for (const std::string& line : lines.Feed(buf, static_cast<std::size_t>(n)))
                    if (line == "NO CARRIER") {
                        conn.Eof();
                        return false;
                    }
            out = conn.Feed(std::string_view(buf, static_cast<std::size_t>(n)), zlv::TickCount());
        } else if (r > 0 && (p[0].revents & (POLLHUP | POLLERR))) {
            // Reached only when there is no input left to read, since POLLIN is tested first.
            conn.Eof();
            return false;
        } else {
            out = conn.Tick(zlv::TickCount());
        }
        // Output goes out before close is obeyed, so a farewell page still reaches the caller.
        if (!out.bytes.empty() && !pacer.Write(fd, out.bytes)) return false;
        if (out.close) return true;
    }
    return true;
}

} // namespace

int RunSerialLine(Host& host, const std::string& device, unsigned bps, const std::string& init,
                  const std::atomic<bool>& stop, std::string& error) {
    // O_NONBLOCK keeps open from waiting for carrier, and O_NOCTTY keeps the line from becoming
    // the controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + device + ": " + std::strerror(errno);
        return 1;
    }
    termios t{};
    speed_t speed = B9600;
    // Fails on anything that is not a terminal, so it doubles as the check of the device.
    if (::tcgetattr(fd, &t) != 0) {
        error = device + " is not a serial device";
        ::close(fd);
        return 1;
    }
    if (!SpeedFor(bps, speed)) {
        error = "the serial line cannot run at " + std::to_string(bps) + " bit/s";
        ::close(fd);
        return 1;
    }
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD | HUPCL; // reads never wait for carrier: it is watched instead
    t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        error = "cannot set up " + device + ": " + std::strerror(errno);
        ::close(fd);
        return 1;
    }
    ::ioctl(fd, TIOCEXCL);
    int modemBits = 0;
    // Whether the modem lines can be read decides how calls are noticed later: by carrier detect,
    // or by the modem's text alone.
    const bool modemLines = ::ioctl(fd, TIOCMGET, &modemBits) == 0;
    if (modemLines) SetDtr(fd, true);

    LineReader lines;
    char buf[512];
    bool setUp = false;
    // A carrier already up at the start is not a rising edge, so it does not count as a new call.
    bool carrier = modemLines && CarrierUp(fd);
    while (!stop.load()) {
        if (!setUp) {
            lines.Clear();
            // Sent at the start and again after each call. Old fragments are cleared first, so
            // they cannot join the modem's answer.
            Say(fd, init + "\r");
            setUp = true;
        }
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, kPoll_ms);
        bool connected = false;
        if (r > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                for (const std::string& line : lines.Feed(buf, static_cast<std::size_t>(n))) {
                    // "2" is RING in the numeric result codes.
                    if (line == "RING" || line == "2") Say(fd, "ATA\r");
                    else if (line.rfind("CONNECT", 0) == 0) connected = true;
                }
        } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
            Pause(kPoll_ms, stop); // a pseudo-terminal whose far side is closed
        }
        // A quiet modem says nothing: carrier detect rising is its CONNECT.
        const bool up = modemLines && CarrierUp(fd);
        if (up && !carrier) connected = true;
        carrier = up;
        if (!connected) continue;
        // Blocks until the call is over, so a second call cannot be answered meanwhile.
        const bool hangUp = ServeCall(host, fd, modemLines, stop);
        // Needed only when the session ended the call; otherwise the caller is already gone.
        if (hangUp && !stop.load()) {
            if (modemLines) {
                SetDtr(fd, false); // &D2: the modem hangs up
                Pause(1000, stop);
                SetDtr(fd, true);
            } else {
                Pause(1100, stop); // the escape's guard times
                // The escape goes without CR; after the second pause the modem takes commands
                // again and ATH hangs up.
                Say(fd, "+++");
                Pause(1100, stop);
                Say(fd, "ATH\r");
            }
        }
        ::tcflush(fd, TCIFLUSH);
        // Read afresh after the flush, so a carrier that has not dropped yet is not taken for a
        // new call.
        carrier = modemLines && CarrierUp(fd);
        setUp = false;
    }
    if (modemLines) SetDtr(fd, false);
    ::close(fd);
    return 0;
}

} // namespace zlvhost
