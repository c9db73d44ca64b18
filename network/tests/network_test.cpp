// Login-script transcripts: a script, ticks and received bytes in, the callback log out; every
// transcript runs whole and again with each received block split at every position.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "network.h"

namespace {

namespace fs = std::filesystem;

// The log of one run. Each callback is recorded as "@tick what"; bytes handed on to the page-stream
// parser after completion are gathered into one "host:" entry so that splitting does not show.
struct Log {
    // Finished entries in the order things happened; Run returns this list for comparison with a
    // case's `expected`.
    std::vector<std::string> entries;
    std::string host;
    // Number of ONESECONDCLICK calls so far in this run; 0 means nothing has ticked yet.
    int tick = 0;

    // Flushes the gathered host bytes first, so bytes that arrived before a callback also stand
    // before it in the log.
    void Add(const std::string& what) {
        FlushHost();
        entries.push_back("@" + std::to_string(tick) + " " + what);
    }
    // With nothing gathered no entry is made, so a run without leftover bytes has no "host:" line
    // and a second flush adds nothing.
    void FlushHost() {
        if (!host.empty())
            entries.push_back("host:" + host);
        host.clear();
    }
};
// Global because the callbacks are plain functions with no context argument to carry a log. A test
// must replace it before it compares entries, or it sees those of an earlier run.
Log g_log;
bool g_connected = false;

// Bytes 32 to 126 stay as they are; the others become a backslash and three decimal (not octal)
// digits, the same form the scripts use. A carriage return shows as \013.
std::string Printable(const char* data, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        // Plain char may be signed: without the cast a byte such as 0xE1 would be negative and
        // print as a huge number.
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            // The value is at most 255, so backslash, three digits and terminator take five of the
            // eight bytes.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03u", c);
            out += esc;
        }
    }
    return out;
}

void OnBeep() { g_log.Add("beep"); }
void OnStatus(const char* text) { g_log.Add(std::string("status:") + text); }
void OnError() { g_log.Add("error"); }
// The length comes from the caller, so data is not taken to end at a zero byte.
void OnSend(const char* data, uint16_t length) { g_log.Add("send:" + Printable(data, length)); }
// Besides logging, this sets the flag that makes ScriptRun::Feed send all later blocks to the host
// side.
void OnConnected(const char* text) {
    g_log.Add(std::string("connected:") + text);
    g_connected = true;
}

// One step of a transcript. `ticks` counts only for Ticks and `bytes` only for Receive; Close uses
// neither.
struct Event {
    enum Kind { Ticks, Receive, Close } kind;
    int ticks = 0;
    std::string bytes;
};
Event T(int n) { return {Event::Ticks, n, {}}; }
Event R(std::string bytes) { return {Event::Receive, 0, std::move(bytes)}; }
Event Closed() { return {Event::Close, 0, {}}; }

// One transcript. The same `expected` must hold for whole and split blocks, so it may not depend
// on where a block ends.
struct Case {
    const char* name;
    std::string script;          // file contents; "(none)" means the file does not exist
    std::vector<Event> events;
    std::vector<std::string> expected;
    const char* id = "12345";
    const char* password = "s3cret";
};

// Plays one case against the script module, as often as wanted, from a script file written once.
// It keeps a reference, so the case must outlive it, and changes made to the case's id or password
// between runs take effect. The file name holds only the process id: two objects alive at once in
// one process would share the file.
class ScriptRun {
public:
    explicit ScriptRun(const Case& c) : m_case(c) {
        m_path = fs::temp_directory_path() / ("zlv_srp_" + std::to_string(::getpid()) + ".srp");
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before Run can open it. For "(none)" a leftover file of that name is removed instead.
        if (c.script != "(none)")
            std::ofstream(m_path, std::ios::binary) << c.script;
        else
            fs::remove(m_path);
    }
    // Removing a file that does not exist is no error here, so the "(none)" case needs no check.
    ~ScriptRun() { fs::remove(m_path); }

    // Feeds the events; the receive event numbered `splitEvent` is offered in two calls, cut at `at`.
    std::vector<std::string> Run(int splitEvent = -1, std::size_t at = 0) {
        g_log = Log{};
        g_connected = false;
        // Must come before the setters below, because it empties the account fields.
        INITNETWORKSCRIPT();
        // The callbacks have different signatures but are registered through one pointer type, so
        // the compiler cannot notice an id paired with the wrong function.
        SETNETWORKFUNCTION(NETWORK_CB_BEEP, reinterpret_cast<NetworkProc>(OnBeep));
        SETNETWORKFUNCTION(NETWORK_CB_STATUS, reinterpret_cast<NetworkProc>(OnStatus));
        SETNETWORKFUNCTION(NETWORK_CB_SEND, reinterpret_cast<NetworkProc>(OnSend));
        SETNETWORKFUNCTION(NETWORK_CB_CONNECTED, reinterpret_cast<NetworkProc>(OnConnected));
        SETNETWORKFUNCTION(NETWORK_CB_ERROR, reinterpret_cast<NetworkProc>(OnError));
        SETNETWORKPASSWORD(m_case.password);
        SETNETWORKID(m_case.id);
        // Callbacks and account fields are in place before the script starts.
        STARTSCRIPTFILE(m_path.c_str());
        for (std::size_t i = 0; i < m_case.events.size(); ++i) {
            const Event& e = m_case.events[i];
            if (e.kind == Event::Ticks) {
                for (int k = 0; k < e.ticks; ++k) {
                    // Raised before the click, so what the click triggers is logged under its own
                    // number; the first click of a run is tick 1.
                    ++g_log.tick;
                    ONESECONDCLICK();
                }
            } else if (e.kind == Event::Close) {
                // The run goes on after this, so a case can check that later ticks and data do
                // nothing.
                CLOSENETWORKSCRIPT();
            } else if (static_cast<int>(i) == splitEvent) {
                // `splitEvent` is an index into all events, not just the receive ones, and the
                // default -1 matches none. "abcde" cut at 2 is offered as "ab" and then "cde",
                // with no tick between.
                Feed(e.bytes.substr(0, at));
                Feed(e.bytes.substr(at));
            } else {
                Feed(e.bytes);
            }
        }
        // Also runs when the case has already closed the script, so closing twice has to work.
        CLOSENETWORKSCRIPT();
        // Host bytes at the end of a run have no later callback to flush them.
        g_log.FlushHost();
        return g_log.entries;
    }

private:
    // What the link does in the login phase: the script gets the block until it completes, the rest
    // (and every later block) goes to the page-stream parser.
    void Feed(const std::string& bytes) {
        // A cut at position 0 leaves an empty first half, which is not offered to the parser.
        if (bytes.empty())
            return;
        if (g_connected) {
            g_log.host += bytes;
            return;
        }
        // The length goes in as a signed 16-bit number, so a block in a transcript must stay
        // within 32767 bytes.
        int consumed = NETWORKPARSE(bytes.data(), static_cast<int16_t>(bytes.size()));
        if (consumed > 0) {
            // A positive count means the script completed, and the connected callback must have
            // run before the parser returned.
            EXPECT_TRUE(g_connected);
            // The count includes the completing byte: for "zPAGE", where "z" ends the awaited
            // "vwxyz", it is 1 and "PAGE" goes to the host side.
            g_log.host += bytes.substr(static_cast<std::size_t>(consumed));
        }
    }

    const Case& m_case;
    fs::path m_path;
};

// A script line holds the text to send, a delay, the text to wait for (NULL for none), the status
// shown on a match and the status shown on a time-out. A delay of -1 ends the script. In the delay
// case, line a goes out at tick 2, b with delay 2 at tick 4, c with delay 0 also at 4 and d with
// delay 1 at 5; e has -1, so f is never sent.
const std::vector<Case>& Cases() {
    // Built on the first call and kept until the program ends, so the references held by ScriptRun
    // stay valid.
    static const std::vector<Case> cases = {
        {"first line with delay 0 runs on the second tick",
         "hello 0 NULL s t\nbye -1 NULL s t\n",
         {T(1), T(1), T(3)},
         {"@2 send:hello"}},
        {"first line with delay -1 sends nothing and never completes",
         "hello -1 abcde s t\n",
         {T(3), R("abcdeabcde")},
         {}},
        {"delays count ticks from the line before",
         "a 0 NULL - -\nb 2 NULL - -\nc 0 NULL - -\nd 1 NULL - -\ne -1 NULL - -\nf 1 NULL - -\n",
         {T(10)},
         {"@2 send:a", "@4 send:b", "@4 send:c", "@5 send:d"}},
        {"four characters match one byte later, five on their own last byte; the rest goes on",
         "\\013 0 abcd ok4 t4\n\\000 0 vwxyz ok5 t5\nx -1 NULL - -\n",
         {T(2), R("abcd"), R("Q"), R("vwxy"), R("zPAGE"), R("MORE")},
         {"@2 send:\\013", "@2 status:ok4", "@2 status:ok5", "@2 connected:ok5", "host:PAGEMORE"}},
        {"completion in the middle of a block passes on only the bytes after the completing one",
         "ATDT 0 host: Sent Lost\nzelvo\\013 0 CONNE Connected Lost\nx -1 NULL - -\n",
         {T(2), R("\r\nhost: xx"), R("\r\nCONNECTED 9600\x1b\x39")},
         {"@2 send:ATDT", "@2 send:zelvo\\013", "@2 status:Sent", "@2 status:Connected",
          "@2 connected:Connected", "host:CTED 9600\x1b\x39"}},
        {"received bytes are reduced to seven bits",
         "go 0 abcde ok t\nx -1 NULL - -\n",
         {T(2), R("\xE1\xE2\xE3\xE4\xE5rest")},
         {"@2 send:go", "@2 status:ok", "@2 connected:ok", "host:rest"}},
        {"a six-character wait never matches and the run times out on its 45th tick, once",
         "go 0 abcdef matched late\nx -1 NULL - -\n",
         {T(44), R("abcdefabcdef"), T(1), T(10)},
         {"@2 send:go", "@45 beep", "@45 status:late"}},
        {"time-out after four matched waits raises the network error",
         "\\000 0 one__ s1 t1\n\\000 0 two__ s2 t2\n\\000 0 three s3 t3\n\\000 0 four_ s4 t4\n"
         "\\000 0 five_ s5 t5\nx -1 NULL - -\n",
         {T(5), R("one__two__threefour_"), T(40)},
         {"@5 status:s1", "@5 status:s2", "@5 status:s3", "@5 status:s4", "@45 beep", "@45 status:t5",
          "@45 error"}},
        {"time-out after three matched waits only shows the awaited text",
         "\\000 0 one__ s1 t1\n\\000 0 two__ s2 t2\n\\000 0 three s3 t3\n\\000 0 four_ s4 t4\n"
         "x -1 NULL - -\n",
         {T(5), R("one__two__three"), T(40)},
         {"@5 status:s1", "@5 status:s2", "@5 status:s3", "@45 beep", "@45 status:t4"}},
        {"NET_ID and NET_PW are replaced only as whole fields; statuses stay literal",
         "NET_ID 0 NULL - -\nxNET_ID 0 NULL - -\nNET_PW 0 NULL - -\nNET_IDx 0 NULL - -\n"
         "net_id 0 abcde NET_PW NET_PW\nx -1 NULL - -\n",
         {T(2), R("abcde")},
         {"@2 send:12345", "@2 send:xNET_ID", "@2 send:s3cret", "@2 send:NET_IDx", "@2 send:net_id",
          "@2 status:NET_PW", "@2 connected:NET_PW"}},
        {"escapes: 000 sends nothing, 013 a carriage return, short and odd escapes",
         "\\000 0 NULL - -\n\\013 0 NULL - -\na\\010b 0 NULL - -\n\\065\\066 0 NULL - -\nab\\1 0 NULL - -\n"
         "A\\07x 0 NULL - -\n\\x41 0 NULL - -\n\\300Z 0 NULL - -\nx -1 NULL - -\n",
         {T(2)},
         {"@2 send:\\013", "@2 send:a\\010b", "@2 send:AB", "@2 send:ab", "@2 send:A\\007",
          "@2 send:,Z"}},
        {"data before the first tick is ignored and does not fill the window",
         "go 0 abcde ok t\nx -1 NULL - -\n",
         {R("abcd"), T(2), R("e"), R("abcde")},
         {"@2 send:go", "@2 status:ok", "@2 connected:ok"}},
        {"a match before the last line is read does not complete the run",
         "a 0 hello s1 t1\nb 3 NULL - -\nc -1 NULL - -\n",
         {T(2), R("hello....."), T(5), R("hello.....")},
         {"@2 send:a", "@2 status:s1", "@5 send:b"}},
        {"waits beyond the table's nine are ignored",
         "\\000 0 w1___ s1 -\n\\000 0 w2___ s2 -\n\\000 0 w3___ s3 -\n\\000 0 w4___ s4 -\n"
         "\\000 0 w5___ s5 -\n\\000 0 w6___ s6 -\n\\000 0 w7___ s7 -\n\\000 0 w8___ s8 -\n"
         "\\000 0 w9___ s9 -\n\\000 0 w10__ s10 -\n\\000 0 w11__ s11 -\nx -1 NULL - -\n",
         {T(2), R("w1___w2___w3___w4___w5___w6___w7___w8___w9___w10__w11__")},
         {"@2 status:s1", "@2 status:s2", "@2 status:s3", "@2 status:s4", "@2 status:s5",
          "@2 status:s6", "@2 status:s7", "@2 status:s8", "@2 status:s9", "@2 connected:s9",
          "host:w10__w11__"}},
        {"a missing script file sends nothing and still times out",
         "(none)",
         {T(10), R("anything"), T(40)},
         {"@45 beep", "@45 status:"}},
        {"a file that ends before a -1 line ends the script there; no line runs twice",
         "a 1 abcde ok t\n",
         {T(5), R("abcde+"), T(5)},
         {"@3 send:a", "@5 status:ok", "@5 connected:ok", "host:+"}},
        {"short lines: missing fields are empty, an empty wait waits for nothing",
         "hello\n\nbye 1\n   \t\r\nlast 2 NULL\r\n",
         {T(6), R("xxxxxxxx")},
         {"@2 send:hello", "@3 send:bye", "@5 send:last"}},
        {"an overlong line keeps its start and its tail is not read as a line",
         std::string(1100, 'A') + " 9 NULL - -\nb 1 NULL - -\nc -1 NULL - -\n",
         {T(4)},
         {"@2 send:" + std::string(127, 'A'), "@3 send:b"}},
        {"after closing, data is ignored and ticks run nothing",
         "a 0 NULL - -\nb 2 abcde ok t\nc -1 NULL - -\n",
         {T(3), Closed(), T(50), R("abcde")},
         {"@2 send:a"}},
    };
    return cases;
}

// Each case runs once whole, then once for every cut of every receive block, one cut at a time. A
// 10-byte block gives 9 more runs and a single byte none.
TEST(LoginScript, TranscriptsWholeAndSplit) {
    for (const Case& c : Cases()) {
        // Created inside the loop so that its file is removed before the next case writes one
        // under the same name.
        ScriptRun run(c);
        // A mismatch here lets the test go on, while the first bad split below ends it, since
        // neighbouring cuts would tend to repeat the same failure.
        EXPECT_EQ(run.Run(), c.expected) << c.name;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            if (e.kind != Event::Receive)
                continue;
            for (std::size_t at = 1; at < e.bytes.size(); ++at)
                ASSERT_EQ(run.Run(static_cast<int>(i), at), c.expected)
                    << c.name << " (block " << i << " split at " << at << ")";
        }
    }
}

// Changes the account between runs of one ScriptRun. A 200-character id is sent as its first 127
// characters, and a short id set afterwards must show nothing of the long one.
TEST(LoginScript, AccountFieldsLeaveNoTraceAndAreCut) {
    // `expected` stays empty because this test compares the results itself.
    Case c{"", "NET_ID 0 NULL - -\nNET_PW 0 NULL - -\nx -1 NULL - -\n", {T(2)}, {}};
    ScriptRun run(c);
    // `c.id` only points into this string, so it must live until the last run that uses it.
    std::string longId(200, '7');
    c.id = longId.c_str();
    c.password = "pw";
    EXPECT_EQ(run.Run(), (std::vector<std::string>{"@2 send:" + std::string(127, '7'), "@2 send:pw"}));
    c.id = "42";
    EXPECT_EQ(run.Run(), (std::vector<std::string>{"@2 send:42", "@2 send:pw"}));
    // INITNETWORKSCRIPT empties both.
    INITNETWORKSCRIPT();
    // Installed again after INITNETWORKSCRIPT so that the forced call below has somewhere to
    // report.
    SETNETWORKFUNCTION(NETWORK_CB_SEND, reinterpret_cast<NetworkProc>(OnSend));
    g_log = Log{};
    STARTSCRIPTFILE("/no/such/dir/none.srp");
    // The forced call delivers a fixed test text, not account data, and is logged at tick 0
    // because the log is new and nothing has ticked.
    NETWORKFORCECALLTO(NETWORK_CB_SEND);
    EXPECT_EQ(g_log.entries, (std::vector<std::string>{"@0 send:This is a Send String test"}));
}

// Forces each id from 1999 to 2005 twice, first with no callbacks installed and then with four of
// them. The send callback is left out, so forcing it adds no entry.
TEST(LoginScript, ForcedCallsAndStubs) {
    INITNETWORKSCRIPT();
    // With only stubs installed nothing happens (and nothing crashes).
    for (uint16_t id = 1999; id <= 2005; ++id)
        NETWORKFORCECALLTO(id);
    SETNETWORKFUNCTION(NETWORK_CB_BEEP, reinterpret_cast<NetworkProc>(OnBeep));
    SETNETWORKFUNCTION(NETWORK_CB_STATUS, reinterpret_cast<NetworkProc>(OnStatus));
    SETNETWORKFUNCTION(NETWORK_CB_ERROR, reinterpret_cast<NetworkProc>(OnError));
    // This callback also leaves g_connected true; Run sets it back to false before it feeds
    // anything.
    SETNETWORKFUNCTION(NETWORK_CB_CONNECTED, reinterpret_cast<NetworkProc>(OnConnected));
    // This id must be refused: had it been taken, an extra "error" would stand ahead of "beep" in
    // the log.
    SETNETWORKFUNCTION(1999, reinterpret_cast<NetworkProc>(OnError));
    g_log = Log{};
    for (uint16_t id = 1999; id <= 2005; ++id)
        NETWORKFORCECALLTO(id);
    EXPECT_EQ(g_log.entries, (std::vector<std::string>{"@0 beep", "@0 status:This is a Show Status test", "@0 error",
                                                       "@0 connected:This is a Made Connection test string"}));
    // A null callback puts the do-nothing state back, so the forced call that follows must log
    // nothing.
    SETNETWORKFUNCTION(NETWORK_CB_BEEP, nullptr);
    g_log = Log{};
    NETWORKFORCECALLTO(NETWORK_CB_BEEP);
    EXPECT_TRUE(g_log.entries.empty());
    EXPECT_EQ(WEP(0), 1);
}

// The shipped carrier scripts against the prompts the carrier sends (see the comment lines at the top
// of the script files).
TEST(LoginScript, ShippedCarrierScriptsLogIn) {
    // Both scripts face the same prompts and must give the same log, so a change to one that
    // alters its replies or statuses fails here.
    for (const char* file : {"zelvonet.srp", "MSC.srp"}) {
        std::ifstream in(std::string(ZELVO_SOURCE_DIR) + "/data/" + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Replies show up at the ticks after a prompt, not on its arrival: the terminal prompt is
        // matched at tick 4 and answered by tick 6. In the last block the script takes the 22
        // bytes through "ZELVO CONNECTED", so the host side starts with the CR LF behind it.
        Case c{file, script,
               {T(4), R("\r\nZELVONET\r\nTERMINAL TYPE: "), T(2), R("VTX40\r\nACCOUNT: "), T(2),
                R("12345\r\nPASSWORD: "), T(2), R("\r\nHOST NAME: "), T(2),
                R("ZELVO\r\nZELVO CONNECTED\r\n\x1b\x39page")},
               {"@4 send:\\013", "@4 status:Network_answered", "@6 send:VTX40\\013", "@6 status:Terminal_accepted",
                "@8 send:12345", "@8 send:\\013", "@8 status:Account_accepted", "@10 send:s3cret", "@10 send:\\013",
                "@10 status:Password_accepted", "@12 send:ZELVO\\013", "@12 status:Connected_to_Zelvo_Online",
                "@12 connected:Connected_to_Zelvo_Online", "host:\r\n\x1b\x39page"}};
        ScriptRun run(c);
        EXPECT_EQ(run.Run(), c.expected) << file;
    }
}

} // namespace
