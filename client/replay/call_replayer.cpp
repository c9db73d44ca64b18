// The call replayer: a stand-in for the demo port fed from a recording, stepped by a timer on the
// client's own thread, comparing the client's output with the recorded stream byte by byte.
#include "replay/call_replayer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "app/services.h"
#include "guide/guide_lists.h"
#include "link/link.h"
#include "listings/search_forms.h"
#include "replay/call_recorder.h"
#include "routing/callbacks.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "vidparse.h"
#include "zlv/profile.h"

namespace zlvo::replay {
namespace {

CallReplayer* g_active = nullptr;
// After the last event the client gets this long to show it sends nothing more (with --fast its
// waits are skipped, and what it still does happens within a few turns of the event loop).
constexpr int kEndGrace_ms = 400;
constexpr int kFastEndGrace_ms = 100;

QString Bytes(const std::string& b) { return QString::fromLatin1(callrec::Printable(b).c_str()); }

} // namespace

bool IsUserCallCommand(int id) {
    switch (id) {
    case cmd::Dial:
    case cmd::UpdateMyGuide:
    case cmd::Logoff:
    case cmd::DropCall:
    case cmd::HelpGuide:
    case cmd::GoToChat:
    case cmd::GoToForums:
    case cmd::GoToLiveEvents: return true;
    default: return false;
    }
}

bool IsReplaying() { return g_active != nullptr; }

CallReplayer::CallReplayer(callrec::Recording recording, QObject* frame, bool fast, QObject* parent)
    : QObject(parent), m_recording(std::move(recording)), m_frame(frame), m_fast(fast) {
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &CallReplayer::Step);
}

CallReplayer::~CallReplayer() {
    if (g_active == this) {
        g_active = nullptr;
        SetLinkTap({});
        SetLinkPortOverride({});
        routing::SetParserCommandTap({});
        HoldParserTicks(false);
        HoldScriptTicks(false);
        listings::SetClockForTesting({});
        guide::SetGuideClockForTesting({});
    }
    if (m_master >= 0) ::close(m_master);
}

bool CallReplayer::OpenLine() {
    if (m_master >= 0) ::close(m_master);
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
    termios raw{};
    ::tcgetattr(m_master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_master, TCSANOW, &raw);
    const char* slave = ::ptsname(m_master);
    if (!slave) return false;
    // The client's next call opens this line instead of its ComPort setting.
    SetLinkPortOverride(slave);
    m_open = false;
    return true;
}

void CallReplayer::Start() {
    g_active = this;
    m_start = std::chrono::steady_clock::now();
    m_waitingSince = m_start;
    m_endedAt = m_start;
    if (!OpenLine()) {
        Finish(false, 0, QStringLiteral("The replay could not make its stand-in line: %1.").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    LinkTap tap;
    tap.received = [this](const std::uint8_t*, int length) { m_taken += static_cast<std::size_t>(length); };
    tap.opened = [this] {
        m_open = true;
        m_dropping = false;
        m_toClient.clear();
        m_taken = m_fed;
    };
    SetLinkTap(std::move(tap));
    // A recording made before the commands were recorded has none: its commands are not compared.
    for (const callrec::Event& e : m_recording.events) m_compareCommands = m_compareCommands || e.kind == callrec::Kind::Command;
    if (m_compareCommands)
        routing::SetParserCommandTap([this](int id, std::int64_t number, const char* text) {
            m_actualCommands.push_back({callrec::CommandValue(id, number), text ? std::string(text) : std::string()});
        });
    HoldParserTicks(true);
    // Old recordings have no script ticks: the login script keeps the frame's own then.
    for (const callrec::Event& e : m_recording.events)
        if (e.kind == callrec::Kind::Note && e.value == callrec::kNoteScriptTick) {
            HoldScriptTicks(true);
            break;
        }
    // The client's windows read the date and time of the recorded call (a listings form asks for
    // that day's listings): the clock stands at the recorded moment of the last event replayed.
    if (m_recording.header.started_unix_ms != 0) {
        const auto clock = [this] { return RecordedClock(); };
        listings::SetClockForTesting(clock);
        guide::SetGuideClockForTesting(clock);
    }
    m_timer.start();
}

std::time_t CallReplayer::RecordedClock() const {
    const std::uint64_t at_us = m_next == 0 ? 0 : m_recording.events[std::min(m_next, m_recording.events.size()) - 1].time_us;
    return static_cast<std::time_t>((m_recording.header.started_unix_ms + at_us / 1000) / 1000);
}

std::uint64_t CallReplayer::Now_us() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count());
}

bool CallReplayer::Due(const callrec::Event& e) {
    if (m_fast) return true;
    const std::uint64_t now = Now_us();
    if (now < e.time_us + m_lag_us) return false;
    // Held up (the client was slower than the recording): keep the recorded gaps from here on.
    if (now > e.time_us + m_lag_us + 50000) m_lag_us = now - e.time_us;
    return true;
}

void CallReplayer::ReadClient() {
    if (m_master < 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0) return; // nothing waits, or the client has closed its side (EIO)
        // Into a line the recording had lost, the client's writes went nowhere.
        if (!m_dropping) m_actual.append(buf, static_cast<std::size_t>(n));
    }
}

void CallReplayer::FlushToClient() {
    while (m_master >= 0 && m_open && !m_toClient.empty()) {
        const ssize_t n = ::write(m_master, m_toClient.data(), m_toClient.size());
        if (n <= 0) return;
        m_toClient.erase(0, static_cast<std::size_t>(n));
    }
}

QString CallReplayer::Differs(std::size_t at) {
    // The recorded event holding stream offset `at`.
    std::size_t k = 0;
    while (k + 1 < m_sentAt.size() && m_sentAt[k + 1].first <= at) ++k;
    const std::size_t from = m_sentAt.empty() ? 0 : m_sentAt[k].first;
    const std::size_t index = m_sentAt.empty() ? 0 : m_sentAt[k].second;
    const callrec::Event& e = m_recording.events[index];
    const std::string recorded = e.bytes;
    const std::string sent = from < m_actual.size() ? m_actual.substr(from, std::max<std::size_t>(recorded.size(), at - from + 1)) : std::string();
    m_result.event = index + 1;
    return QStringLiteral("The replay differs at event %1 (%2 s into the call, phase %3), byte %4 of what the client "
                          "sent there.\nRecorded: \"%5\"\nThe client sent: \"%6\"")
        .arg(index + 1)
        .arg(static_cast<double>(e.time_us) / 1e6, 0, 'f', 3)
        .arg(e.phase)
        .arg(at - from + 1)
        .arg(Bytes(recorded), Bytes(sent));
}

bool CallReplayer::CheckSent() {
    const std::size_t n = std::min(m_expected.size(), m_actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (m_expected[i] != m_actual[i] && !m_wild[i]) {
            const QString report = Differs(i);
            Finish(false, m_result.event, report);
            return false;
        }
    }
    return true;
}

bool CallReplayer::ClientCaughtUp() const {
    return m_actual.size() >= m_expected.size() && m_actualCommands.size() >= m_expectedCommands.size();
}

QString CallReplayer::CommandText(std::int64_t value, const std::string& text) {
    QString out = QString::number(callrec::CommandId(value));
    if (const std::int64_t number = callrec::CommandNumber(value)) out += QStringLiteral(" (%1)").arg(number);
    return out + QStringLiteral(" \"%1\"").arg(Bytes(text));
}

QString CallReplayer::CommandDiffers(std::size_t index, const ProducedCommand* produced) {
    const callrec::Event& e = m_recording.events[index];
    m_result.event = index + 1;
    return QStringLiteral("The replay differs at event %1 (%2 s into the call, phase %3): the frame command the "
                          "parser produced there.\nRecorded: %4\nThe client's parser produced: %5")
        .arg(index + 1)
        .arg(static_cast<double>(e.time_us) / 1e6, 0, 'f', 3)
        .arg(e.phase)
        .arg(CommandText(e.value, e.bytes), produced ? CommandText(produced->value, produced->text) : QStringLiteral("nothing"));
}

bool CallReplayer::CheckCommands() {
    const std::size_t n = std::min(m_expectedCommands.size(), m_actualCommands.size());
    for (; m_commandsChecked < n; ++m_commandsChecked) {
        const callrec::Event& e = m_recording.events[m_expectedCommands[m_commandsChecked]];
        const ProducedCommand& c = m_actualCommands[m_commandsChecked];
        bool same = e.value == c.value && e.bytes.size() == c.text.size();
        for (std::size_t i = 0; same && i < e.bytes.size(); ++i)
            same = e.bytes[i] == c.text[i] || (e.masked && e.bytes[i] == '*');
        if (!same) {
            const QString report = CommandDiffers(m_expectedCommands[m_commandsChecked], &c);
            Finish(false, m_result.event, report);
            return false;
        }
    }
    return true;
}

void CallReplayer::Step() {
    if (m_done) return;
    ReadClient();
    FlushToClient();
    if (!CheckSent() || !CheckCommands()) return;
    const auto now = std::chrono::steady_clock::now();
    const bool caughtUp = ClientCaughtUp();
    if (caughtUp) m_waitingSince = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_waitingSince).count();
    if (!caughtUp && waited > m_patience_ms) {
        if (m_actual.size() < m_expected.size()) {
            QString report = Differs(m_actual.size());
            report += QStringLiteral("\n(the client sent nothing more for %1 s)").arg(m_patience_ms / 1000.0);
            Finish(false, m_result.event, report);
        } else {
            const std::size_t index = m_expectedCommands[m_actualCommands.size()];
            Finish(false, index + 1, CommandDiffers(index, nullptr) +
                                         QStringLiteral("\n(the parser produced nothing more for %1 s)").arg(m_patience_ms / 1000.0));
        }
        return;
    }
    if (m_ended) {
        if (m_actualCommands.size() > m_expectedCommands.size()) {
            const std::size_t after = m_expectedCommands.empty() ? 0 : m_expectedCommands.back() + 1;
            const ProducedCommand& c = m_actualCommands[m_expectedCommands.size()];
            Finish(false, after,
                   QStringLiteral("The client's parser produced more commands than were recorded after event %1: %2")
                       .arg(after)
                       .arg(CommandText(c.value, c.text)));
        } else if (m_actual.size() > m_expected.size()) {
            const std::size_t index = m_sentAt.empty() ? 0 : m_sentAt.back().second;
            Finish(false, index + 1,
                   QStringLiteral("The client sent more than was recorded after event %1: \"%2\"")
                       .arg(index + 1)
                       .arg(Bytes(m_actual.substr(m_expected.size()))));
        } else if (caughtUp && now - m_endedAt > std::chrono::milliseconds(m_fast ? kFastEndGrace_ms : kEndGrace_ms)) {
            m_result.events = m_recording.events.size();
            Finish(true, 0,
                   QStringLiteral("The replay agreed with the recording to its end (%1 events).")
                       .arg(m_recording.events.size()));
        }
        return;
    }
    while (m_next < m_recording.events.size()) {
        const callrec::Event& e = m_recording.events[m_next];
        switch (e.kind) {
        case callrec::Kind::Sent:
            if (!Due(e)) return;
            m_sentAt.emplace_back(m_expected.size(), m_next);
            m_expected += e.bytes;
            for (char c : e.bytes) m_wild.push_back(e.masked && c == '*');
            ++m_next;
            if (!CheckSent()) return;
            continue;
        case callrec::Kind::Command:
            if (m_compareCommands) m_expectedCommands.push_back(m_next);
            ++m_next;
            if (!CheckCommands()) return;
            continue;
        case callrec::Kind::Received:
            // What the client sent before these bytes came must have been sent first, and the
            // block before must have been read: the link reads each block in the phase current
            // then, so the recorded block boundaries are kept.
            if (!m_open || !ClientCaughtUp() || m_taken < m_fed || !Due(e)) return;
            m_toClient += e.bytes;
            m_fed += e.bytes.size();
            ++m_next;
            FlushToClient();
            return;
        case callrec::Kind::UserRequest:
            if (e.hostCaused) { // the client makes it again by itself
                ++m_next;
                continue;
            }
            [[fallthrough]];
        case callrec::Kind::UserCommand:
            // The user acted on what the client had shown: everything before has to be through.
            if (!ClientCaughtUp() || m_taken < m_fed || !m_toClient.empty() || !Due(e)) return;
            ++m_next;
            if (e.kind == callrec::Kind::UserCommand) {
                PostCommand(m_frame, static_cast<int>(e.value));
            } else {
                const auto type = static_cast<std::uint16_t>(static_cast<std::uint64_t>(e.value) >> 16);
                const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(e.value & 0xFFFF));
                const std::string text = e.bytes.empty() ? std::string() : e.bytes.substr(1);
                SendRequest(type, value, e.bytes.empty() ? nullptr : text.c_str());
            }
            m_waitingSince = std::chrono::steady_clock::now();
            return; // let the client handle it before the next event
        case callrec::Kind::Note:
            if (e.value == callrec::kNoteSettings && m_applySettings) ApplySettings(e.bytes);
            if (e.value == callrec::kNoteParserTick) {
                // The tick came after everything before it had happened.
                if (!ClientCaughtUp() || m_taken < m_fed || !m_toClient.empty() || !Due(e)) return;
                ++m_next;
                HoldParserTicks(false);
                RealServices().SendData(ReqTick, 0, nullptr);
                HoldParserTicks(true);
                return;
            }
            if (e.value == callrec::kNoteScriptTick) {
                if (!ClientCaughtUp() || m_taken < m_fed || !m_toClient.empty() || !Due(e)) return;
                ++m_next;
                HoldScriptTicks(false);
                RealServices().ScriptTick();
                HoldScriptTicks(true);
                return;
            }
            if (e.value == callrec::kNoteLineLost) {
                // The far end went away here: what the client had sent by then counts, the rest
                // went into a dead line. The client's next call gets a new line.
                if (!ClientCaughtUp() || m_taken < m_fed || !m_toClient.empty() || !Due(e)) return;
                m_actual.resize(m_expected.size());
                m_dropping = true;
                if (!OpenLine()) {
                    Finish(false, m_next + 1, QStringLiteral("The replay could not make its stand-in line again."));
                    return;
                }
            }
            ++m_next;
            continue;
        default:
            ++m_next;
            continue;
        }
    }
    m_ended = true;
    m_endedAt = std::chrono::steady_clock::now();
}

void CallReplayer::ApplySettings(const std::string& lines) {
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        // A password is known by its length only: the replay's is made of '*', as recorded (an
        // empty one too, so that no password of an earlier replay stays in the credential store).
        if (IsPasswordKey(key))
            settings::SetPassword(key.c_str(), value);
        else
            zlv::profile::WriteUserString(kSettingsSection, key.c_str(), value.c_str());
    }
}

void CallReplayer::Finish(bool agreed, std::size_t event, const QString& report) {
    if (m_done) return;
    m_done = true;
    m_timer.stop();
    m_result.agreed = agreed;
    m_result.event = event;
    if (!agreed) m_result.events = m_next;
    m_result.report = report;
    emit finished();
}

} // namespace zlvo::replay
