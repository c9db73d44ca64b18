// The call replayer: the client's line on a stand-in port that hands over a recording's received
// bytes, gives the user's recorded commands and requests again, and compares what the client sends
// with what was recorded.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <cstddef>
#include <string>
#include <vector>

#include "callrec.h"

namespace zlvo::replay {

// The frame commands a recording keeps as the user's (dial, guide update, logoff, menu keywords).
bool IsUserCallCommand(int id);
bool IsReplaying();

struct ReplayResult {
    bool agreed = false;
    std::size_t events = 0;   // events replayed
    std::size_t event = 0;    // the event of the first difference (1-based), 0 when none
    QString report;           // one paragraph for the user or a log
};

class CallReplayer final : public QObject {
    Q_OBJECT
public:
    // `frame` receives the user's commands. `fast`: received bytes as soon as all before them has
    // happened, and the link's pauses skipped; else at their recorded pace.
    CallReplayer(callrec::Recording recording, QObject* frame, bool fast, QObject* parent = nullptr);
    ~CallReplayer() override;
    void Start();
    const ReplayResult& Result() const { return m_result; }
    bool Done() const { return m_done; }
    // How long the client may keep the replay waiting for a recorded byte (tests shorten it).
    void SetPatience(int ms) { m_patience_ms = ms; }
    // Before each recorded dial, write the recorded settings into this run's profile (for a run in
    // a folder of its own; passwords become '*' of the recorded length).
    void SetApplySettings(bool apply) { m_applySettings = apply; }

signals:
    void finished();

private:
    void Step();
    void ReadClient();
    void FlushToClient();
    bool Due(const callrec::Event& e);
    bool CheckSent();
    void Finish(bool agreed, std::size_t event, const QString& report);
    std::uint64_t Now_us() const;
    std::time_t RecordedClock() const;
    QString Differs(std::size_t at);
    struct ProducedCommand {
        std::int64_t value = 0; // as callrec::CommandValue
        std::string text;
    };
    bool ClientCaughtUp() const; // everything recorded so far has been sent and produced
    bool CheckCommands();
    QString CommandDiffers(std::size_t index, const ProducedCommand* produced);
    static QString CommandText(std::int64_t value, const std::string& text);

    callrec::Recording m_recording;
    QObject* m_frame;
    bool m_fast;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_waitingSince;
    std::chrono::steady_clock::time_point m_endedAt;
    std::uint64_t m_lag_us = 0;
    std::size_t m_next = 0;
    bool OpenLine();
    int m_master = -1;             // the stand-in line: a pseudo-terminal the client opens
    bool m_open = false;           // the client has opened the current line
    bool m_dropping = false;       // the recorded line was lost: the client's writes are ignored
    std::string m_toClient;        // received bytes not yet taken by the port
    std::size_t m_fed = 0;         // received bytes handed over
    std::size_t m_taken = 0;       // bytes the link has read
    std::string m_expected;        // every recorded sent byte so far, as one stream
    std::vector<bool> m_wild;      // per expected byte: '*' of a masked event
    std::vector<std::pair<std::size_t, std::size_t>> m_sentAt; // (stream offset, event index)
    std::string m_actual;          // what the client sent
    bool m_compareCommands = false;                 // the recording holds the parser's commands
    std::vector<std::size_t> m_expectedCommands;    // event indexes of the recorded commands so far
    std::vector<ProducedCommand> m_actualCommands;  // what the client's parser produced
    std::size_t m_commandsChecked = 0;
    void ApplySettings(const std::string& lines);
    int m_patience_ms = 20000;
    bool m_applySettings = false;
    bool m_done = false;
    bool m_ended = false;          // every event walked; waiting briefly for extra bytes
    ReplayResult m_result;
};

} // namespace zlvo::replay
