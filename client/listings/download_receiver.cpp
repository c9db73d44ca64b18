// The file-download receiver's state machine.
#include "listings/download_receiver.h"

#include <algorithm>
#include <cstdio>

namespace zlvo::download {

namespace {

void Send(Actions& out, std::string bytes) {
    Action a{Action::Kind::Send, std::move(bytes)};
    out.push_back(std::move(a));
}
void SendByte(Actions& out, std::uint8_t b) { Send(out, std::string(1, static_cast<char>(b))); }

void Restart(ReceiverState& s, Actions& out) {
    s.nIdleTimeouts = 0;
    if (out.empty() || out.back().kind != Action::Kind::RestartTimer) out.push_back({Action::Kind::RestartTimer});
}

void End(ReceiverState& s, EndReason reason, Actions& out) {
    s.nState = 0;
    Action a{Action::Kind::End};
    a.reason = reason;
    out.push_back(std::move(a));
}

// Sequence error, write failure, too many timeouts: CAN CAN in one write, then the end.
void Abort(ReceiverState& s, EndReason reason, Actions& out) {
    Send(out, std::string(2, static_cast<char>(kCAN)));
    End(s, reason, out);
}

// The block must be sent again: NAK, wait for a block start, ignore the rest of this chunk.
void Reject(ReceiverState& s, Actions& out) {
    SendByte(out, kNAK);
    s.nState = 1;
    out.push_back({Action::Kind::DiscardRest});
}

} // namespace

const char* EndReasonText(EndReason reason) {
    switch (reason) {
    case EndReason::Finished: return "finished";
    case EndReason::HostCancelled: return "the service cancelled the transfer";
    case EndReason::SequenceError: return "a block arrived out of sequence";
    case EndReason::WriteFailed: return "the file could not be written";
    case EndReason::TimedOut: return "the service stopped sending";
    case EndReason::UserCancelled: return "cancelled";
    }
    return "";
}

int SpeedValue(std::string_view baudRate) {
    if (baudRate == "0") return 2400;
    if (baudRate == "2") return 14400;
    return 9600;
}

int EstimateMinutes(int total, int received, int speed) {
    if (speed <= 0) speed = 9600;
    return static_cast<int>(170.0 * (total - received) / speed + 0.5);
}

std::string EstimateText(int minutes) {
    if (minutes <= 0) return "< 1 min";
    char text[32];
    std::snprintf(text, sizeof text, "%d mins", minutes);
    return text;
}

int Percent(int received, int total) {
    if (total <= 0) total = 1;
    return static_cast<int>(static_cast<long long>(received) * 100 / total);
}

ReceiverState Start(int total, int speed, Actions& out) {
    ReceiverState s;
    s.nTotal = static_cast<std::uint16_t>(std::clamp(total, 1, 65535));
    s.nSpeed = speed;
    SendByte(out, kNAK);
    Restart(s, out);
    return s;
}

void OnByte(ReceiverState& s, std::uint8_t byte, Actions& out) {
    switch (s.nState) {
    case 1:
        if (byte == kSOH || byte == kSTX) {
            s.nState = 2;
            Restart(s, out);
        } else if (byte == kCAN && s.fAccepted) {
            End(s, EndReason::HostCancelled, out);
        } else if (byte == kEOT && s.fAccepted) {
            SendByte(out, kACK);
            End(s, EndReason::Finished, out);
        }
        // Anything else (line noise, the rest of a rejected block) is ignored.
        break;
    case 2:
        s.bBlock = byte;
        s.nState = 3;
        Restart(s, out);
        break;
    case 3:
        if (byte != static_cast<std::uint8_t>(s.bBlock ^ 0xFF)) {
            Reject(s, out);
            Restart(s, out);
        } else if (s.bBlock == s.bExpected) {
            s.fRepeat = false;
            s.nBlockLen = 0;
            s.nState = 4;
            Restart(s, out);
        } else if (s.fAccepted && s.bBlock == s.bPrevious) {
            // The host did not hear our ACK and sends the last block again: read it through so its
            // bytes are not taken for block starts, then ACK it without writing it twice.
            s.fRepeat = true;
            s.nBlockLen = 0;
            s.nState = 4;
        } else {
            Abort(s, EndReason::SequenceError, out);
        }
        break;
    case 4:
        s.block[static_cast<std::size_t>(s.nBlockLen++)] = byte;
        if (s.nBlockLen == kBlockBytes) s.nState = 5;
        if (!s.fRepeat) Restart(s, out);
        break;
    case 5: {
        unsigned sum = 0;
        for (std::uint8_t b : s.block) sum += b;
        if (static_cast<std::uint8_t>(sum) != byte) {
            Reject(s, out);
        } else if (s.fRepeat) {
            SendByte(out, kACK);
            s.nState = 1;
        } else {
            s.nState = 6;
            out.push_back({Action::Kind::WriteBlock});
        }
        break;
    }
    default: break; // over, or a write result is awaited
    }
}

void OnBlockWritten(ReceiverState& s, bool ok, Actions& out) {
    if (s.nState != 6) return;
    if (!ok) {
        Abort(s, EndReason::WriteFailed, out);
        return;
    }
    s.nReceived = static_cast<std::uint16_t>(std::min<int>(s.nReceived + 1, s.nTotal));
    Action p{Action::Kind::Progress};
    p.received = s.nReceived;
    p.total = s.nTotal;
    p.percent = Percent(s.nReceived, s.nTotal);
    p.minutes = EstimateMinutes(s.nTotal, s.nReceived, s.nSpeed);
    out.push_back(std::move(p));
    SendByte(out, kACK);
    s.bPrevious = s.bExpected;
    s.bExpected = static_cast<std::uint8_t>(s.bExpected + 1);
    s.fAccepted = true;
    s.nState = 1;
    Restart(s, out);
}

void OnTimeout(ReceiverState& s, Actions& out) {
    if (s.nState == 0) return;
    if (++s.nIdleTimeouts >= kMaxIdleTimeouts) {
        Abort(s, EndReason::TimedOut, out);
        return;
    }
    // A block cut short is asked for again from its start.
    s.nState = 1;
    SendByte(out, kNAK);
}

void OnUserCancel(ReceiverState& s, Actions& out) {
    if (s.nState == 0) return;
    for (int i = 0; i < 3; ++i) SendByte(out, kCAN);
    End(s, EndReason::UserCancelled, out);
}

} // namespace zlvo::download
