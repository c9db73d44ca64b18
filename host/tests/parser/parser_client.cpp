// The scripted parser client of the end-to-end tests.
#include "parser_client.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zlv/global_memory.h"

namespace zlvhost::testing {

namespace {
// Plays the client side of a call against the page-stream parser. Requests enter through SENDDATA,
// the bytes the parser sends collect in m_outgoing, and Pump hands them to the host and feeds the
// answer back through MINITELTOGUI until nothing is pending. The callbacks log what the parser
// reports and queue dialog answers for later. They carry no context pointer and reach the client
// through this one variable, so one client can live at a time.
ParserClient* g_current = nullptr;

int CbSend(const char* b, std::uint16_t n) { g_current->OnSend(b, n); return static_cast<int>(n); }
void CbMenu(std::uint16_t id, std::uint32_t h) { g_current->OnMenu(id, h); }
void CbPage(std::uint16_t id) { g_current->OnPage(id); }
void CbDialog(std::uint16_t id) { g_current->OnDialog(id); }
int CbData(std::uint16_t id, std::uint16_t index, const char* text) { g_current->OnData(id, index, text); return 0; }
int CbStatus(std::uint16_t code) { g_current->OnStatus(code); return 0; }
} // namespace

// The client is published before the parser starts, since the callbacks use it without a null
// check. The casts drop the signatures, so each Cb function must match by hand what the parser
// calls.
ParserClient::ParserClient(std::function<std::string(const std::string&)> deliver) : m_deliver(std::move(deliver)) {
    g_current = this;
    INITVIDPARSE();
    SETAPIFUNCTION(ApiSendString, reinterpret_cast<VidProc>(&CbSend));
    SETAPIFUNCTION(ApiShowMenuPage, reinterpret_cast<VidProc>(&CbMenu));
    SETAPIFUNCTION(ApiShowPage, reinterpret_cast<VidProc>(&CbPage));
    SETAPIFUNCTION(ApiShowDialog, reinterpret_cast<VidProc>(&CbDialog));
    SETAPIFUNCTION(ApiSetData, reinterpret_cast<VidProc>(&CbData));
    SETAPIFUNCTION(ApiSetStatus, reinterpret_cast<VidProc>(&CbStatus));
}

ParserClient::~ParserClient() {
    CLOSEVIDPARSE();
    g_current = nullptr;
}

// Calls SENDDATA directly rather than Request, so bytes it produces wait until Receive has parsed
// the host's first bytes.
void ParserClient::BeginSession(const std::string& autoReply, const std::string& autoKeyword) {
    SENDDATA(1042, 0, "");
    SENDDATA(1011, 0, autoReply.c_str());
    SENDDATA(1012, 0, autoKeyword.c_str());
    SENDDATA(1074, 0, "0|0");
    SENDDATA(1000, 0, "0");
}

void ParserClient::OnSend(const char* bytes, std::uint16_t count) {
    m_outgoing.append(bytes, count);
    if (std::getenv("ZLVHOST_E2E_TRACE")) {
        std::string s(bytes, count);
        for (char& ch : s) if (static_cast<unsigned char>(ch) < 32) ch = '.';
        std::fprintf(stderr, "  send [%s]\n", s.c_str());
    }
}

void ParserClient::OnMenu(std::uint16_t id, std::uint32_t handle) {
    events.push_back({'M', id, 0, {}});
    auto* p = static_cast<const unsigned char*>(zlv::GlobalLock(handle));
    if (!p) return;
    if (id == MenuFrames) {
        VidFramesBlock b;
        std::memcpy(&b, p, sizeof b);
        frames = b.nFrames;
        coverEntries = b.aFrame[0].nEntries;
        zlv::GlobalUnlock(handle);
        zlv::GlobalFree(handle); // the client owns the frames block
        return;
    }
    if (id == MenuSubmenu) {
        VidMenuFrame f;
        std::memcpy(&f, p, sizeof f);
        lastSubmenuSelected = f.nSelected;
        lastSubmenuTitle = f.szTitle;
    }
    // The submenu block, unlike the frames block, is only unlocked here and not freed.
    zlv::GlobalUnlock(handle);
}

void ParserClient::OnPage(std::uint16_t id) {
    events.push_back({'P', id, 0, {}});
    if (std::getenv("ZLVHOST_E2E_TRACE")) std::fprintf(stderr, "  page %d\n", id);
}

void ParserClient::OnDialog(std::uint16_t id) {
    events.push_back({'D', id, 0, {}});
    if (std::getenv("ZLVHOST_E2E_TRACE")) std::fprintf(stderr, "  dialog %d\n", id);
    // The dialogs are posted: they open after the parser returns, and their OK sends the request.
    switch (id) {
    case DialogScreenName: m_posted.push_back([this] { SENDDATA(1056, 0, screenName.c_str()); }); break;
    case DialogPassword: m_posted.push_back([this] { SENDDATA(1058, 0, password.c_str()); }); break;
    case DialogNewUser: m_posted.push_back([this] { SENDDATA(1057, 0, password.c_str()); }); break;
    case DialogConfirmPassword:
        // The answer is captured by value now, because confirmation is cleared before the posted
        // call runs; the next confirm dialog then gets the password unless a test sets
        // confirmation again.
        m_posted.push_back([this, answer = confirmation.empty() ? password : confirmation] { SENDDATA(1059, 0, answer.c_str()); });
        confirmation.clear();
        break;
    case DialogPasswordMismatch: m_posted.push_back([this] { SENDDATA(1055, 0, password.c_str()); }); break;
    case DialogAlreadyOnline: m_posted.push_back([] { SENDDATA(1054, 0, ""); }); break;
    default: break;
    }
}

void ParserClient::OnData(std::uint16_t id, std::uint16_t index, const char* text) {
    // For the ids listed here the pointer is not read as a string, and apart from 1058 the event
    // is logged with an empty text.
    const bool isText = id != 1038 && id != 1059 && id != 1082 && id != 1058 && id != 1061 && id != 1074;
    std::string shown = isText && text ? std::string(text) : std::string();
    // The pointer itself holds the number: first hour 19 with 10 columns is 19 * 65536 + 10,
    // logged as "1245194".
    if (id == 1058) shown = std::to_string(reinterpret_cast<std::uintptr_t>(text)); // the grid's shape value
    events.push_back({'T', id, index, shown});
    if (std::getenv("ZLVHOST_E2E_TRACE")) std::fprintf(stderr, "  data %d %d [%s]\n", id, index, events.back().text.c_str());
}

void ParserClient::OnStatus(std::uint16_t code) {
    events.push_back({'S', code, 0, {}});
    if (std::getenv("ZLVHOST_E2E_TRACE")) std::fprintf(stderr, "  status %d\n", code);
}

// Outgoing bytes go first and one posted answer runs per pass, so a dialog is answered only after
// the host has had everything already sent.
void ParserClient::Pump() {
    if (m_depth > 0) return;
    ++m_depth;
    // The limit ends an exchange that never falls quiet; what is still queued stays for the next
    // call.
    for (int guard = 0; guard < 10000; ++guard) {
        if (!m_outgoing.empty()) {
            std::string out;
            // Swapping empties the buffer before delivery, so bytes the parser sends while reading
            // the answer collect for the next pass.
            out.swap(m_outgoing);
            sentToHost.push_back(out);
            const std::string answer = m_deliver(out);
            if (std::getenv("ZLVHOST_E2E_TRACE")) {
                std::string t = answer.substr(answer.size() > 40 ? answer.size() - 40 : 0);
                for (char& ch : t) if (static_cast<unsigned char>(ch) < 32) ch = '.';
                std::fprintf(stderr, "  host %zu bytes ...[%s]\n", answer.size(), t.c_str());
            }
            // The link reads at most 128 bytes at a time.
            for (std::size_t i = 0; i < answer.size(); i += 128) {
                const std::string block = answer.substr(i, 128);
                MINITELTOGUI(block.data(), static_cast<std::uint16_t>(block.size()));
            }
            continue;
        }
        if (!m_posted.empty()) {
            // Copied out and erased before the call, so the vector is already consistent if the
            // function causes another dialog to be posted.
            auto f = m_posted.front();
            m_posted.erase(m_posted.begin());
            f();
            continue;
        }
        break;
    }
    --m_depth;
}

void ParserClient::Receive(const std::string& hostBytes) {
    // The link reads at most 128 bytes at a time.
    for (std::size_t i = 0; i < hostBytes.size(); i += 128) {
        const std::string block = hostBytes.substr(i, 128);
        // The raised depth makes a nested Pump return at once, so replies wait until all of
        // hostBytes is parsed.
        ++m_depth;
        MINITELTOGUI(block.data(), static_cast<std::uint16_t>(block.size()));
        --m_depth;
    }
    Pump();
}

// Returns what SENDDATA gave, not how the exchange went; that is in events afterwards.
int ParserClient::Request(std::uint16_t type, std::int16_t value, const char* text) {
    const int r = SENDDATA(type, value, text);
    Pump();
    return r;
}

bool ParserClient::Saw(char kind, int id) const { return CountOf(kind, id) > 0; }

int ParserClient::CountOf(char kind, int id) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind && e.id == id; }));
}

std::vector<std::string> ParserClient::DataTexts(int id) const {
    std::vector<std::string> v;
    for (const auto& e : events)
        if (e.kind == 'T' && e.id == id) v.push_back(e.text);
    return v;
}

} // namespace zlvhost::testing
