// End to end with the real page-stream parser on the client side: sign-on, departments, a paged
// search, records, horoscopes, bad input and logoff; the modem in front; two callers over TCP,
// and a chat line of one reaching the other.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "parser_client.h"
#include "signed_on_call.h"
#include "zlv/ticks.h"
#include "zlvhost/host.h"

namespace zlvhost {
namespace {

using testing::ParserClient;

// A fixed day keeps every date-dependent result the same on each run. The sample listings are
// written from kToday - 4, which is 20 December 2026, and SetUp makes the host use the same day.
const std::int64_t kToday = DaysFromDate({2026, 12, 24});

// Each test gets its own data directory, its own Host and one Session on it. Tests that talk
// through Client() or SignedOn() use m_session directly; the modem and TCP tests go through a
// Connection or the server on the same m_host and leave m_session idle.
class EndToEnd : public ::testing::Test {
protected:
    // The order matters: the listings file must exist before Open is given its name, and the
    // session is made last, on the services of an opened host whose day is already fixed. A failed
    // ASSERT ends SetUp early, and GoogleTest then skips the test body but still runs TearDown.
    void SetUp() override {
        // mkdtemp writes the chosen name over the Xs, so this must be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/zlvhost-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        HostOptions o;
        o.dataDir = dir;
        // Kept before anything else can fail, so that TearDown can remove the directory even after
        // an early return.
        m_dir = dir;
        o.passwordIterations = 1000;
        // With no delay the first page is already in the result of Start(), which the tests hand
        // straight to the parser.
        o.startDelay_ms = 0;
        const std::string xml = testing::WriteSampleWeek(dir, kToday - 4);
        ASSERT_FALSE(xml.empty());
        o.xmltvFiles = {xml};
        std::string error;
        ASSERT_TRUE(m_host.Open(o, error)) << error;
        // Tests that work out an expected count or text themselves pass kToday too, so both sides
        // must agree on the day.
        m_host.SharedServices().today = [] { return kToday; };
        m_session = std::make_unique<Session>(m_host.SharedServices());
    }

    // A parser client talking to m_session.
    std::unique_ptr<ParserClient> Client() {
        // What the parser sends goes into the session, and the session's answer goes back to the
        // parser as the return value. The lambda holds this fixture's pointer and looks up
        // m_session on each call, so the client must not be used once TearDown has reset it.
        return std::make_unique<ParserClient>([this](const std::string& bytes) {
            auto out = m_session->Feed(bytes);
            // Feed reports a hang-up per call; the OR keeps an earlier one from being lost when a
            // later call returns false.
            m_hungUp = m_hungUp || out.hangUp;
            return out.bytes;
        });
    }

    // Creates the member if the store lacks it, then signs on with stored answers, so no dialog is
    // involved. A test that has already created the name must pass the password it used, since an
    // existing member is left as it is.
    std::unique_ptr<ParserClient> SignedOn(const std::string& name = "tester", const std::string& pw = "pw1234") {
        if (!m_host.AccountStore().HasMember(name)) m_host.AccountStore().CreateMember(name, pw);
        auto c = Client();
        c->BeginSession(name, pw);
        c->Receive(m_session->Start().bytes);
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot stand in
        // a function that returns one.
        EXPECT_EQ(m_session->CurrentPage(), Session::Page::Home);
        // Drops the events of the sign-on, so a later Saw() is answered by what the test itself
        // caused.
        c->ClearLog();
        return c;
    }

    // The session goes first because it works on the host's services. m_host itself is still alive
    // here, as it is a member of the fixture and is destroyed after TearDown. The error_code
    // overload keeps a failed removal from throwing.
    void TearDown() override {
        m_session.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string m_dir;
    Host m_host;
    // Declared after m_host, so it is also destroyed before it: members go in reverse order of
    // declaration.
    std::unique_ptr<Session> m_session;
    bool m_hungUp = false;
};

// Empty stored answers make the host ask for everything, and the client answers the dialogs from
// screenName and password. The account must then exist with exactly that password.
TEST_F(EndToEnd, NewMemberSignsOnThroughTheDialogs) {
    auto c = Client();
    c->screenName = "newbie";
    c->password = "secret1";
    c->BeginSession("", "");
    c->Receive(m_session->Start().bytes);
    EXPECT_TRUE(c->Saw('D', DialogScreenName));
    EXPECT_TRUE(c->Saw('D', DialogNewUser));
    EXPECT_TRUE(c->Saw('D', DialogConfirmPassword));
    // The first index page hands over the frames block.
    EXPECT_TRUE(c->Saw('S', 1004));
    ASSERT_TRUE(c->Saw('M', MenuFrames));
    EXPECT_EQ(c->frames, 1);
    EXPECT_EQ(c->coverEntries, 4);
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::Home);
    EXPECT_TRUE(m_host.AccountStore().CheckMember("newbie", "secret1"));
}

// The first confirmation, secret2, differs from secret1, so the confirmation dialog appears twice:
// once for the failed pair and once for the repeat. The account ends up with the password chosen
// first, not with the mistyped one.
TEST_F(EndToEnd, ConfirmationMismatchAsksAgain) {
    auto c = Client();
    c->screenName = "newbie";
    c->password = "secret1";
    c->confirmation = "secret2";
    c->BeginSession("", "");
    c->Receive(m_session->Start().bytes);
    EXPECT_TRUE(c->Saw('D', DialogPasswordMismatch));
    EXPECT_EQ(c->CountOf('D', DialogConfirmPassword), 2);
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::Home);
    EXPECT_TRUE(m_host.AccountStore().CheckMember("newbie", "secret1"));
}

// The counterpart of the dialog test: the account exists beforehand and BeginSession supplies both
// answers, so neither the name nor the password dialog may come up.
TEST_F(EndToEnd, StoredAnswersSignOnWithoutDialogs) {
    m_host.AccountStore().CreateMember("tester", "pw1234");
    auto c = Client();
    c->BeginSession("tester", "pw1234");
    c->Receive(m_session->Start().bytes);
    EXPECT_FALSE(c->Saw('D', DialogScreenName));
    EXPECT_FALSE(c->Saw('D', DialogPassword));
    EXPECT_TRUE(c->Saw('S', 1039)); // session up
    EXPECT_TRUE(c->Saw('M', MenuFrames));
    EXPECT_TRUE(m_session->SignedOn());
}

// The stored wrong1 is tried first; c->password holds the answer for the dialog that follows. The
// mismatch dialog here is the same one a new member gets for a wrong confirmation.
TEST_F(EndToEnd, WrongStoredPasswordThenTheRightOne) {
    m_host.AccountStore().CreateMember("tester", "right1");
    auto c = Client();
    c->password = "right1";
    c->BeginSession("tester", "wrong1");
    c->Receive(m_session->Start().bytes);
    EXPECT_TRUE(c->Saw('D', DialogPasswordMismatch));
    EXPECT_TRUE(m_session->SignedOn());
}

TEST_F(EndToEnd, ScreenNameAlreadyOnline) {
    m_host.AccountStore().CreateMember("tester", "pw1234");
    // A second session on the same shared services, which is how it comes to know that the name is
    // taken. It is driven with raw bytes, each answer closed by the Send sequence ESC ! 4 CR, and
    // the pages it returns are dropped because no parser reads them.
    Session first(m_host.SharedServices());
    first.Start();
    first.Feed("tester\x1b!4\r");
    first.Feed("pw1234\x1b!4\r");
    ASSERT_TRUE(first.SignedOn());
    auto c = Client();
    // The stored name is refused although its password is right, so these are the answers to the
    // dialogs that follow. The name other has no account yet and is created on the way.
    c->screenName = "other";
    c->password = "pw9";
    c->BeginSession("tester", "pw1234");
    c->Receive(m_session->Start().bytes);
    EXPECT_TRUE(c->Saw('D', DialogAlreadyOnline));
    EXPECT_TRUE(c->Saw('D', DialogScreenName)); // asked for another name
    EXPECT_EQ(m_session->ScreenName(), "other");
}

TEST_F(EndToEnd, DepartmentIsLocalAndAServiceGoesBackToTheIndex) {
    auto c = SignedOn();
    // The parser handles the submenu keywords itself, so nothing may reach the host. For
    // submenu00-1 the number after the dash becomes the selected entry, 1, and the title is
    // Listings.
    EXPECT_EQ(c->Request(ReqGotoService, KeywordServiceCommand, "submenu00-1"), 1);
    EXPECT_TRUE(c->sentToHost.empty());
    EXPECT_EQ(c->lastSubmenuSelected, 1);
    EXPECT_EQ(c->lastSubmenuTitle, "Listings");
    c->Request(ReqGotoService, KeywordServiceCommand, "submenu03-4");
    EXPECT_EQ(c->lastSubmenuTitle, "Fun & Games");
    // An ordinary keyword, in contrast, goes to the host and changes the session's page.
    c->Request(ReqGotoService, KeywordServiceCommand, "zlv_lst1");
    EXPECT_TRUE(c->Saw('P', 1001));
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::ListingsForm);
    c->ClearLog();
    c->Request(ReqStarIndex, 0, "");
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::Home);
    EXPECT_TRUE(c->Saw('S', 1008));
}

// Submits the listings form as the client does: every field, then the submission.
void Submit(ParserClient& c, const std::vector<std::string>& fields) {
    // A value's position in the vector is its field number on the form, and empty fields are sent
    // as well. In the tests below, index 0 takes a title, 2 a category such as Movie, and 3 the
    // value 24.
    for (std::size_t i = 0; i < fields.size(); ++i) c.Request(ReqSetFormField, static_cast<std::int16_t>(i), fields[i].c_str());
    c.Request(ReqSubmitForm, 0, "");
}

TEST_F(EndToEnd, SearchWithManyHitsIsPagedToTheEnd) {
    auto c = SignedOn();
    c->Request(ReqGotoService, KeywordServiceCommand, "zlv_lst0");
    c->ClearLog();
    Submit(*c, {"", "", "", "24", ""});
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::HitList);
    // The expected total comes from the same search made directly on the listings, with the form's
    // 24 in its place and the same day, so the test does not depend on the size of the sample
    // week.
    const int total = static_cast<int>(m_host.TvListings().Search({0, "", "", "", 24, "", -1, -1}, kToday).size());
    // With 21 entries or fewer the first batch would hold the whole list and the loop below would
    // have nothing to fetch.
    ASSERT_GT(total, 21);
    // The count arrives with the first page; the parser fetches pages until 21 entries are in.
    bool counted = false;
    for (const auto& e : c->events)
        if (e.kind == 'T' && e.id == 1059 && e.index == total) counted = true;
    EXPECT_TRUE(counted);
    // Status 1054 marks the end of the list. The limit of 60 requests turns a list that does not
    // end into a failed check instead of an endless loop.
    for (int i = 0; i < 60 && !c->Saw('S', 1054); ++i) c->Request(ReqNext, 0, "");
    EXPECT_TRUE(c->Saw('S', 1054));
    int entries = 0;
    // Entries begin with a tilde; other texts under this id are not counted. The log has not been
    // cleared since before the search, so the entries of all the pages add up here.
    for (const auto& t : c->DataTexts(1004))
        if (!t.empty() && t[0] == '~') ++entries;
    EXPECT_EQ(entries, total);
    // The fields reached the host in order, then the search ran.
    EXPECT_TRUE(c->Saw('S', 1008));
}

TEST_F(EndToEnd, SearchWithoutHitsStaysOnTheForm) {
    auto c = SignedOn();
    c->Request(ReqGotoService, KeywordServiceCommand, "zlv_lst0");
    Submit(*c, {"nosuchshowtitle", "", "", "", ""});
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::ListingsForm);
    // The log still holds everything since sign-on, so a hit list page sent at any moment of the
    // search would show up.
    EXPECT_FALSE(c->Saw('P', 1031));
}

TEST_F(EndToEnd, ListingRecordThenBackToTheList) {
    auto c = SignedOn();
    c->Request(ReqGotoService, KeywordServiceCommand, "zlv_lst0");
    Submit(*c, {"", "", "Movie", "24", ""});
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::HitList);
    ASSERT_TRUE(c->Saw('S', 1054)); // few enough movies for one go
    const auto lines = c->DataTexts(1004);
    ASSERT_GE(lines.size(), 2u);
    c->ClearLog();
    // Items count from 0, so 1 is the second line. The lines were copied out of the log beforehand
    // and stay valid after ClearLog.
    c->Request(ReqSelectItem, 1, lines[1].c_str());
    EXPECT_TRUE(c->Saw('S', 1010));
    EXPECT_TRUE(c->Saw('S', 1012));
    const auto text = c->DataTexts(1005);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text[0].find("~K "), std::string::npos);
    // The parser brings the host back to the list's last page and releases the client.
    EXPECT_TRUE(c->Saw('S', 1014));
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::HitList);
    c->ClearLog();
    // The same line is chosen again because a client still on hold would swallow the request and
    // send nothing.
    c->Request(ReqSelectItem, 1, lines[1].c_str());
    EXPECT_FALSE(c->sentToHost.empty()); // no hold left behind
}

TEST_F(EndToEnd, HoroscopeRecordOfMoreThanFourteenLines) {
    auto c = SignedOn();
    c->Request(ReqGotoService, KeywordHoroscope, "");
    EXPECT_TRUE(c->Saw('P', 1004));
    c->ClearLog();
    c->Request(ReqSetTitle, HoroscopeLeo, "");
    c->Request(ReqHoroscopeSign, HoroscopeLeo, "");
    EXPECT_EQ(c->CountOf('S', 1010), 1);
    const auto pages = c->DataTexts(1005);
    // The expected count is built with the host's own wrapping and paging functions, so a change
    // of the horoscope's text does not break the test. The check for at least 2 makes sure that
    // the record really runs over a page end, while its start, 1010, may come just once.
    const auto expected = pages::RecordPageCount(pages::WrapText(HoroscopeText(HoroscopeSign("Leo"), kToday)).size());
    EXPECT_GE(expected, 2);
    EXPECT_EQ(static_cast<int>(pages.size()), expected);
    EXPECT_TRUE(c->Saw('S', 1012));
    ASSERT_FALSE(pages.empty());
    // rfind with position 0 can match at the very start alone, so this is a prefix test.
    EXPECT_EQ(pages[0].rfind("Leo (July 23", 0), 0u);
    // The marker that closes the record must be taken by the parser and not appear as text.
    EXPECT_EQ(pages.back().find("END_RECORD"), std::string::npos);
}

TEST_F(EndToEnd, BadInputGetsAnAnswerAndTheHostCarriesOn) {
    auto c = SignedOn();
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The rows run in order through one session, so anything the host keeps of Garbage lands in
    // front of the next row's keyword. Garbage holds no complete request, which is why the loop
    // expects no answer to it.
    const Row rows[] = {
        {"Garbage", std::string("\x01\x02\xff\xfe\x1bZ\x13Z")},
        {"UnknownKeyword", "nosuchthing\x1b!4\r"},
        {"Overlong", std::string(5000, 'x') + "\x1b!4\r"},
        {"NextOnIndex", "\x1b(4\r"},
        {"MarkersInText", "\x0e_\x0e_\x1f@A\x18\x07zz\x1b!4\r"},
    };
    for (const auto& r : rows) {
        auto out = m_session->Feed(r.bytes);
        EXPECT_FALSE(out.hangUp) << r.name;
        if (std::string(r.name) != "Garbage") {
            // Every request is answered with a message that releases the client.
            EXPECT_NE(out.bytes.find("\x1f@A\x18\x07"), std::string::npos) << r.name;
        }
    }
    // The rows above went past the parser, so the client is still as it was after sign-on. A
    // normal request through it shows that the host has recovered.
    c->Request(ReqGotoService, KeywordHoroscope, "");
    EXPECT_TRUE(c->Saw('P', 1004));
}

TEST_F(EndToEnd, LongTextArrivesInAcknowledgedPieces) {
    auto c = SignedOn();
    const std::string text(500, 'q');
    c->Request(ReqSendLongText230, 500, text.c_str());
    // Three pieces, each followed by Correction and sent after the host's acknowledgement, then Send.
    std::string all;
    // The pieces are joined first, so that a sequence split over two sends is still found.
    for (const auto& s : c->sentToHost) all += s;
    std::size_t corrections = 0;
    for (auto p = all.find("\x1b'4\r"); p != std::string::npos; p = all.find("\x1b'4\r", p + 1)) ++corrections;
    EXPECT_EQ(corrections, 3u);
    EXPECT_NE(all.find("\x1b!4\r"), std::string::npos);
    // The host read the whole text as one request (an unknown keyword here) and released the client.
    const auto msgs = c->DataTexts(1001);
    ASSERT_FALSE(msgs.empty());
    // The message quotes the first 20 characters of the 500, so a long entry cannot flood the
    // line.
    EXPECT_EQ(msgs.back(), "Unknown keyword: " + std::string(20, 'q'));
    EXPECT_TRUE(c->Saw('S', 1008));
}

TEST_F(EndToEnd, UnbuiltAreaShowsUnderConstruction) {
    auto c = SignedOn();
    c->Request(ReqGotoService, KeywordServiceCommand, "mostar");
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::UnderConstruction);
    const auto msgs = c->DataTexts(1001);
    // Must hold before back() is used, which is undefined on an empty vector.
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back(), "This Area is Currently Under Construction");
    EXPECT_TRUE(c->Saw('S', 1008));
}

TEST_F(EndToEnd, LogoffEndsTheCall) {
    auto c = SignedOn();
    c->Request(ReqDisconnect, 0, "");
    // Set by the lambda in Client(), which is where the session's answer to the disconnect
    // arrives.
    EXPECT_TRUE(m_hungUp);
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::Ended);
    EXPECT_FALSE(m_host.Online().Contains("tester"));
}

TEST_F(EndToEnd, ModemThenCarrierLoginThenService) {
    m_host.AccountStore().SetCarrierAccount("zelvonet", "5550001", "zelvo1");
    // The Connection puts the modem in front and makes its own session once a call gets through.
    // The second argument of Feed is the time in milliseconds, which the test moves by hand.
    Connection conn(m_host);
    std::uint32_t t = 0;
    EXPECT_NE(conn.Feed("ATZ\r", t).bytes.find("OK"), std::string::npos);
    // A number the host does not serve fails like a real call, and the modem must still take the
    // next dial command.
    EXPECT_NE(conn.Feed("ATDT5559999\r", t).bytes.find("NO CARRIER"), std::string::npos);
    // A scripted network number from the client's phone book.
    EXPECT_NE(conn.Feed("ATDT2125550150\r", t).bytes.find("CONNECT 9600"), std::string::npos);
    // The whole login script arrives in one piece, so the carrier must take the answers one by one
    // from a single buffer. The account and password match those set above.
    const std::string carrier = conn.Feed("\rVTX40\r5550001\rzelvo1\rZELVO\r", ++t).bytes;
    const auto connected = carrier.find("ZELVO CONNECTED\r\n");
    ASSERT_NE(connected, std::string::npos);
    // Without a start delay the identification page follows at once.
    const std::string page = carrier.substr(connected + 17);
    EXPECT_NE(page.find("\x0e?\x0e'"), std::string::npos);
    // The real parser takes it from here.
    auto c = std::make_unique<ParserClient>([&](const std::string& b) { return conn.Feed(b, ++t).bytes; });
    c->BeginSession("", "");
    c->screenName = "dialer";
    c->Receive(page);
    EXPECT_TRUE(c->Saw('M', MenuFrames));
    ASSERT_NE(conn.CurrentSession(), nullptr);
    EXPECT_TRUE(conn.CurrentSession()->SignedOn());
}

TEST_F(EndToEnd, ClientHangUpSequenceEndsTheSession) {
    m_host.AccountStore().CreateMember("tester", "pw1234");
    Connection conn(m_host);
    // E0 switches the modem's echo off in the same command line that dials; with echo on, the
    // exact comparisons below would also see the typed characters.
    conn.Feed("ATE0DT5550100\r", 0);
    // Name and password arrive together, so the host has to keep the second answer until it has
    // asked for it. The time, 100, is the start of the quiet period.
    conn.Feed("tester\x1b!4\rpw1234\x1b!4\r", 100);
    ASSERT_TRUE(conn.CurrentSession() && conn.CurrentSession()->SignedOn());
    // Two seconds of quiet, "+++", two seconds, "ath" and a carriage return.
    EXPECT_TRUE(conn.Feed("+++", 2100).bytes.empty());
    // The pluses came at 2100, which is 2000 after the last data, and nothing is answered then.
    // The OK comes from Tick alone, 1100 later, because the modem must first see that no more
    // characters follow.
    EXPECT_EQ(conn.Tick(3200).bytes, "\r\nOK\r\n");
    auto out = conn.Feed("ath\r", 4100);
    EXPECT_EQ(out.bytes, "\r\nOK\r\n");
    EXPECT_FALSE(out.close); // the port stays open until the client closes it
    EXPECT_EQ(conn.CurrentSession(), nullptr);
    EXPECT_FALSE(m_host.Online().Contains("tester"));
}

TEST_F(EndToEnd, WrongCarrierAccountDropsTheLine) {
    Connection conn(m_host);
    conn.Feed("ATDT2125550150\r", 0);
    auto out = conn.Feed("\rVTX40\r1\r2\r", 1);
    // Unlike the caller's own hang-up above, a refused login closes the port. The store holds no
    // carrier account in this test, so any pair is wrong.
    EXPECT_TRUE(out.close);
    EXPECT_NE(out.bytes.find("INVALID ACCOUNT"), std::string::npos);
    EXPECT_NE(out.bytes.find("NO CARRIER"), std::string::npos);
}

// --- Two callers over TCP -------------------------------------------------------------------------

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    // On failure the socket is closed here and -1 returned; on success the caller owns the
    // descriptor and must close it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until `needle` has arrived (or ten seconds pass: the test then fails on the content).
std::string ReadUntil(int fd, const std::string& needle) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The search covers everything read so far, so the needle may be split over several reads.
    // Whatever arrives behind it in the same read is returned too and is gone for the next call,
    // so a later wait must not look for text that may already have come.
    while (got.find(needle) == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // Short waits of 100 ms let the loop look at the deadline even when nothing arrives.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // The other end has closed or failed; what came before that is still returned for the test
        // to check.
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
}

// A failed ASSERT leaves just this function, not the test that called it. The strings are short,
// so a single write is expected to take them whole.
void Send(int fd, const std::string& s) { ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

TEST_F(EndToEnd, TwoCallersOverTcpHaveSeparateSessions) {
    std::atomic<bool> stop{false};
    // Atomic because the server thread writes it. Port 0 lets the system pick a free one, and the
    // loop below waits until the server has reported which.
    std::atomic<int> port{0};
    std::string error;
    std::thread server([&] { RunTcpServer(m_host, "127.0.0.1", 0, stop, error, &port); });
    while (port.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int a = Connect(port), b = Connect(port);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Each step is sent to both callers before either answer is read, so the two sign-ons overlap
    // and any state mixed between them would show.
    for (int fd : {a, b}) Send(fd, "ATE0DT5550100\r");
    for (int fd : {a, b}) EXPECT_NE(ReadUntil(fd, "\x0e?\x0e'").find("CONNECT 9600"), std::string::npos);
    Send(a, "alpha\x1b!4\r");
    Send(b, "beta\x1b!4\r");
    for (int fd : {a, b}) ReadUntil(fd, "Choose a password");
    Send(a, "pwaaaa\x1b!4\r");
    Send(b, "pwbbbb\x1b!4\r");
    for (int fd : {a, b}) ReadUntil(fd, "again");
    Send(a, "pwaaaa\x1b!4\r");
    Send(b, "pwbbbb\x1b!4\r");
    // The greeting must carry this caller's own name, which ties each socket to its own session.
    EXPECT_NE(ReadUntil(a, "alpha.").find("Hello alpha."), std::string::npos);
    EXPECT_NE(ReadUntil(b, "beta.").find("Hello beta."), std::string::npos);
    EXPECT_EQ(m_host.Online().Count(), 2u);
    // One caller leaves; the other is still served.
    Send(a, "\x1b)4\r");
    // Waiting for the modem's last message also collects the Goodbye that comes before it.
    EXPECT_NE(ReadUntil(a, "NO CARRIER").find("Goodbye"), std::string::npos);
    Send(b, "horo1\x1b!4\r");
    EXPECT_NE(ReadUntil(b, "\x0e?\x0e?").find("\x0e?\x0e?"), std::string::npos);
    ::close(a);
    ::close(b);
    // The server's loop ends on this flag. The thread uses stop, error and port by reference, so
    // it must be joined before they go out of scope, and only then is the connection count final.
    stop = true;
    server.join();
    EXPECT_EQ(m_host.ActiveConnections().load(), 0u);
}

TEST_F(EndToEnd, ChatLineOfOneCallerReachesTheOtherOverTcp) {
    // Existing accounts shorten the sign-on to one password prompt, with no choosing and
    // repeating.
    m_host.AccountStore().CreateMember("alpha", "pwa");
    m_host.AccountStore().CreateMember("beta", "pwb");
    std::atomic<bool> stop{false};
    std::atomic<int> port{0};
    std::string error;
    std::thread server([&] { RunTcpServer(m_host, "127.0.0.1", 0, stop, error, &port); });
    while (port.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int a = Connect(port), b = Connect(port);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    for (int fd : {a, b}) Send(fd, "ATE0DT5550100\r");
    for (int fd : {a, b}) ReadUntil(fd, "\x0e?\x0e'");
    Send(a, "alpha\x1b!4\r");
    Send(b, "beta\x1b!4\r");
    for (int fd : {a, b}) ReadUntil(fd, "Password: ");
    // Password, the chat keyword and the choice of room 1 go out in one write, so the host must
    // work through them in order.
    Send(a, "pwa\x1b!4\rchat\x1b!4\r1\x1b!4\r");
    // Alpha must be in the room before beta is sent there, or there would be nobody to tell of
    // beta's arrival.
    EXPECT_NE(ReadUntil(a, "alpha\r\n").find("Lobby"), std::string::npos);
    Send(b, "pwb\x1b!4\rchat\x1b!4\r1\x1b!4\r");
    ReadUntil(b, "beta\r\n");
    // Alpha types nothing: the host hands beta's arrival and line to alpha's connection by itself.
    EXPECT_NE(ReadUntil(a, "has entered the room").find("beta"), std::string::npos);
    Send(b, "hello from beta\x1b!4\r");
    EXPECT_NE(ReadUntil(a, "hello from beta").find("hello from beta"), std::string::npos);
    ::close(a);
    ::close(b);
    stop = true;
    server.join();
}

// What the client's forms send on their ready command, against the listings pages the department
// rows open: the blank, custom listings and calendar searches submit today's five fields; the
// generic forms and the single drop-down send an empty Send. Each must reach a hit list or an
// answer, never leave the parser waiting for a prompt that does not come.
TEST_F(EndToEnd, FormsSearchTodayOnReadyFromEveryListingsRow) {
    const struct {
        const char* keyword;
        const char* title; // of the hit list
    } rows[] = {{"zlv_lst2", "Listings - "}, {"zlv_tpt2", "Listings - "}, {"mov_lst2", "Movie"},
                {"spo_lst2", "Sports"},      {"chi_lst2", "Children"}};
    auto c = SignedOn();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyword);
        c->Request(ReqGotoService, KeywordServiceCommand, row.keyword);
        ASSERT_TRUE(c->Saw('P', PageListingsSearch));
        ASSERT_EQ(m_session->CurrentPage(), Session::Page::ListingsForm);
        c->ClearLog();
        // The same five values for each row, so the difference in the hit list's title comes from
        // the area the keyword opened.
        Submit(*c, {"", "", "", "24", ""});
        EXPECT_EQ(m_session->CurrentPage(), Session::Page::HitList);
        EXPECT_TRUE(c->Saw('P', 1031));
        const auto titles = c->DataTexts(1011);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles.front().rfind(row.title, 0), 0u) << titles.front();
        // Back to the index with an empty log, so the next row cannot pass on this row's page or
        // title.
        c->Request(ReqStarIndex, 0, "");
        c->ClearLog();
    }
}

TEST_F(EndToEnd, EmptySendOnAFormPageIsAnswered) {
    auto c = SignedOn();
    c->Request(ReqGotoService, KeywordServiceCommand, "zlv_lst2");
    ASSERT_EQ(m_session->CurrentPage(), Session::Page::ListingsForm);
    c->ClearLog();
    c->Request(ReqSendEmpty1069, 0, "");
    // Checked first, because a client that swallowed the request would leave the host on the form
    // without the host being at fault.
    ASSERT_FALSE(c->sentToHost.empty());
    // An empty search is a search of everything: the list of the area's shows.
    EXPECT_EQ(m_session->CurrentPage(), Session::Page::HitList);
    EXPECT_TRUE(c->Saw('P', 1031));
}

TEST(DemoEndpoint, ServesOneCallerOverASocketPair) {
    char dir[] = "/tmp/zlvhost-demo-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    HostOptions o;
    o.dataDir = dir;
    o.passwordIterations = 1000;
    o.startDelay_ms = 0;
    // The service has a host of its own, which takes these options, so they must be set before the
    // session is started.
    SetDemoHostOptions(o);
    int sv[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    ASSERT_TRUE(StartDemoSession(sv[1])); // returns at once; the far end is the service's now
    Send(sv[0], "ATZ\r");
    EXPECT_NE(ReadUntil(sv[0], "OK\r\n").find("OK"), std::string::npos);
    Send(sv[0], "ATDT5550100\r");
    // The needle is the end of the sign-on prompt, so the connect message and the identification
    // page are both in the text by then.
    const std::string page = ReadUntil(sv[0], "Screen name: \x11");
    EXPECT_NE(page.find("CONNECT 9600"), std::string::npos);
    EXPECT_NE(page.find("\x0e?\x0e'"), std::string::npos);
    // The caller leaves at the name prompt, before signing on, and must still get a regular end of
    // the call.
    Send(sv[0], "\x1b)4\r");
    EXPECT_NE(ReadUntil(sv[0], "NO CARRIER").find("NO CARRIER"), std::string::npos);
    char c;
    // A result of 0 is the end of the stream; if the service still held its end open, the read
    // would wait instead.
    EXPECT_EQ(::read(sv[0], &c, 1), 0); // the service closed its end
    ::close(sv[0]);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace zlvhost
