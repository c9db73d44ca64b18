// One long call of the whole client against the in-process demo host, page after page through every
// area: the heap ends near where it stood once warm, and logoff leaves no object of the
// call's windows behind.
//
// ZELVO_SOAK_PAGES sets the number of pages (1,200 by default). ZELVO_SOAK_REPORT=1 prints
// the resident size at the cover page, after 1,000 and after 10,000 pages, and the page trace's
// p50/p99 per page kind (bench/soak runs it so).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QStatusBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/frame.h"
#include "app/services.h"
#include "pages/pages.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/pane_steps.h"
#include "testing/run_until.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/page_trace.h"
#include "ui/requests.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "vidparse_names.h"

namespace zlvo {
void InitClientAreas();
}

namespace zlvo {
namespace {

using namespace test;

[[maybe_unused]] const bool g_environment =
    test::UseTestEnvironment({"soak_tests", true, {&InitClientAreas}, {}, {}});

bool Idle() { return !IsBusyCursor(); }

// The bytes the allocator has handed out, from its heaps and as mapped blocks: large blocks move
// between the two as its mapping threshold adapts, so only their sum is steady.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int PagesWanted() {
    const char* v = std::getenv("ZELVO_SOAK_PAGES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 1200;
}

bool Reporting() {
    const char* v = std::getenv("ZELVO_SOAK_REPORT");
    return v && *v == '1';
}

// Everything the call's windows are made of: the frame's QObjects and the application's widgets.
struct ObjectCount {
    qsizetype frameObjects = 0;
    qsizetype widgets = 0;
    std::map<std::string, int> classes; // the frame's objects by class, to name what is left
};

// The classes with more objects in `after` than in `before`, with the difference.
std::string LeftBehind(const ObjectCount& before, const ObjectCount& after) {
    std::string out;
    for (const auto& [name, n] : after.classes) {
        const auto it = before.classes.find(name);
        const int was = it == before.classes.end() ? 0 : it->second;
        if (n > was) out += name + " +" + std::to_string(n - was) + "; ";
    }
    return out;
}

class SoakTest : public test::CallFixture {
protected:
    SoakTest() {
        m_userId = "soaker1";
        m_password = "pass111";
    }

    // The frame's status bar (made at the first hang-up) and the link's notifier (kept for the next
    // call) are made once, not per call, and are not counted.
    static bool MadeOnce(QObject* o) {
        for (; o; o = o->parent())
            if (qobject_cast<QStatusBar*>(o) || qobject_cast<QSocketNotifier*>(o)) return true;
        return false;
    }
    ObjectCount Objects() const {
        ObjectCount count;
        for (QWidget* w : QApplication::allWidgets()) count.widgets += MadeOnce(w) ? 0 : 1;
        for (QObject* o : m_frame->findChildren<QObject*>()) {
            if (MadeOnce(o)) continue;
            ++count.frameObjects;
            std::string name = o->metaObject()->className();
            if (o->isWidgetType()) name += "/" + WindowClassName(static_cast<QWidget*>(o)).toStdString();
            ++count.classes[name];
        }
        return count;
    }

    // One page: `action` sends the request, then the event loop runs until `done` holds with the
    // client idle. A failure names the step.
    bool Page(const char* name, const std::function<bool()>& action, const std::function<bool()>& done) {
        Requests().clear();
        if (!action()) {
            ADD_FAILURE() << "round " << m_round << ": " << name << " could not be asked for";
            return false;
        }
        if (!RunUntil([&] { return done() && Idle(); })) {
            ADD_FAILURE() << "round " << m_round << ": no " << name << " (phase " << m_frame->Phase() << ", busy "
                          << IsBusyCursor() << ", page " << (Slots().hwndPage ? WindowClassName(Slots().hwndPage).toStdString() : "none")
                          << ", viewer " << (Slots().hwndHostViewer != nullptr) << ", horoscope "
                          << (Slots().hwndHoroscope != nullptr) << ")"
                          << (m_messages.empty() ? std::string() : ", last message: " + m_messages.back())
                          << ", requests " << ::testing::PrintToString(Requests());
            return false;
        }
        // The page paints before the next is asked for, as it does for a reader; the objects its
        // windows gave up with deleteLater go now, as the application's event loop would delete them
        // when control returns to it (the test's loop never does).
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++m_pages;
        if (m_pages == 1000) m_rssAt1000 = ResidentKb();
        if (m_pages == 10000) m_rssAt10000 = ResidentKb();
        if (Reporting() && m_pages % 1000 == 0)
            std::printf("soak: after %d pages heap %zu bytes, rss %ld kB\n", m_pages, HeapInUse(), ResidentKb());
        // The trace's samples are moved into storage reserved at the start, so they take no heap.
        for (const trace::PageSample& s : trace::PageSamples(true))
            if (m_samples.size() < m_samples.capacity()) m_samples.push_back(s);
        return true;
    }

    // A mail to oneself, so that the message list has a line to open.
    bool WriteMailToSelf() {
        // The mail list of the rounds waits for the mail to be there.
        return Page("mail options", [] { return Keyword("mail"); }, [] { return Slots().hwndMail != nullptr; }) &&
               Page("screen-name entry", [] { return Activate(Slots().hwndMail); }, MailNameEntryShown) &&
               Page("mail writer", [this] { return OpenMailWriter(m_userId); }, [] { return Slots().hwndMailWrite != nullptr; }) &&
               Page("mail sent", [] { return SendMail(QStringLiteral("Soak"), QStringLiteral("A long day.")); }, [] { return true; });
    }

    // The reader closes the record's viewer (its Close command) once read; nothing of it stays.
    bool CloseViewer() {
        return Page("closed viewer", [] { return SendCommand(Slots().hwndHostViewer, cmd::ViewerClose) == 0; },
                    [] { return Slots().hwndHostViewer == nullptr; });
    }

    // The host refuses a member's chat lines beyond ten in twenty seconds; the soak says one at most
    // every two seconds, as a member within that allowance would.
    bool LineAllowed() {
        const auto now = std::chrono::steady_clock::now();
        if (m_lineSaid && now - m_lastLine < std::chrono::milliseconds(2100)) return false;
        m_lineSaid = true;
        m_lastLine = now;
        return true;
    }

    // One round through every area.
    bool Round() {
        ++m_round;
        const QString said = QStringLiteral("round %1 of the soak").arg(m_round);
        return Page("chat rooms", [] { return Keyword("chat"); }, [] { return Lines(Slots().hwndChatRooms) > 1; }) &&
               Page("group chat", [] { return Activate(Slots().hwndChatRooms); },
                    [] { return Slots().hwndGroupChat != nullptr; }) &&
               (!LineAllowed() ||
                Page("chat line", [&] { return SayInGroupChat(said); }, [&] { return GroupChatShows(said); })) &&
               Page("rooms again", [] { return SendCommand(Slots().hwndPage, pages::TvButton::GroupLeave), true; },
                    [] { return Slots().hwndGroupChat == nullptr && Lines(Slots().hwndChatRooms) > 1; }) &&
               Page("talk show", [] { return Keyword("tlkshow"); }, [] { return Slots().hwndTalkShow != nullptr; }) &&
               Page("mail", [] { return Keyword("mail"); },
                    [] { return Slots().hwndMail != nullptr && Slots().hwndTalkShow == nullptr; }) &&
               Page("mail list", [] { return Keyword("read"); }, [] { return Lines(Slots().hwndHitList) > 0; }) &&
               Page("message", [] { return Activate(Slots().hwndHitList); }, [] { return !MessageText().isEmpty(); }) &&
               Page("forums", [] { return Keyword("forum"); }, [] { return Lines(Slots().hwndForumList) > 0; }) &&
               Page("forum topics", [] { return Activate(Slots().hwndForumList); }, ForumTopicsShown) &&
               Page("horoscopes", [] { return Keyword("horo1"); },
                    [] { return Slots().hwndHoroscope != nullptr && ViewerFinished(); }) &&
               CloseViewer() &&
               Page("horoscope",
                    [this] {
                        m_record = ViewerText();
                        SendRequest(ReqHoroscopeSign, HoroscopeAquarius, nullptr);
                        return true;
                    },
                    [this] { return ViewerFinished() && ViewerText() != m_record; }) &&
               CloseViewer() &&
               Page("listings", [] { return Keyword("zlv_lst"); },
                    [] { return Slots().hwndListingsSearch != nullptr && Lines(Slots().hwndHitList) > 0; }) &&
               Page("more listings",
                    [this] {
                        m_before = Lines(Slots().hwndHitList, ctl::HiddenList);
                        return MoreLines();
                    },
                    [this] { return Lines(Slots().hwndHitList, ctl::HiddenList) > m_before; }) &&
               Page("listing record", [] { return OpenLine(Slots().hwndHitList, -1); }, ViewerFinished) &&
               CloseViewer() &&
               Page("grid", [] { return Keyword("zlv_gtv"); }, [] { return Slots().hwndGrid != nullptr; }) &&
               Page("files", [] { return Keyword("files"); },
                    [] { return Slots().hwndGrid == nullptr && Lines(Slots().hwndHitList) > 0; }) &&
               Page("file", [] { return OpenLine(Slots().hwndHitList, 0); },
                    [] {
                        auto* text = Slots().hwndDownloadPane ? FindControlAs<QPlainTextEdit>(Slots().hwndDownloadPane, ctl::Heading) : nullptr;
                        return text && !text->toPlainText().isEmpty();
                    });
    }

    void Report(long rssCover, long rssIdle) const {
        std::printf("soak: %d pages in %d rounds\n", m_pages, m_round);
        std::printf("soak: rss_kb cover %ld, idle at cover %ld, after 1000 pages %ld, after 10000 pages %ld\n", rssCover,
                    rssIdle, m_rssAt1000, m_rssAt10000);
        // Elapsed time, the client thread's processor time and the steps (page complete, first
        // paint), each sorted on its own.
        struct Times {
            std::vector<std::int64_t> wall, cpu, complete, firstPaint;
        };
        std::map<int, Times> byKind;
        for (const trace::PageSample& s : m_samples) {
            Times& t = byKind[s.kind];
            t.wall.push_back(s.blockToPaint_us);
            t.cpu.push_back(s.blockToPaintCpu_us);
            t.complete.push_back(s.blockToComplete_us);
            t.firstPaint.push_back(s.blockToFirstPaint_us);
        }
        for (auto& [kind, t] : byKind) {
            for (std::vector<std::int64_t>* v : {&t.wall, &t.cpu, &t.complete, &t.firstPaint}) std::sort(v->begin(), v->end());
            const auto at = [](const std::vector<std::int64_t>& v, double q) {
                return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))] / 1000.0;
            };
            std::printf("soak: trace %-24s n %6zu p50 %7.3f ms p99 %7.3f ms max %7.3f ms; cpu p50 %6.3f p99 %6.3f ms; "
                        "complete p99 %6.3f, first paint p99 %6.3f ms\n",
                        kind ? vid::PageLabel(kind).c_str() : "(no page)", t.wall.size(), at(t.wall, 0.50),
                        at(t.wall, 0.99), t.wall.back() / 1000.0, at(t.cpu, 0.50), at(t.cpu, 0.99),
                        at(t.complete, 0.99), at(t.firstPaint, 0.99));
        }
    }

    int m_pages = 0, m_round = 0, m_before = 0;
    std::string m_record;
    bool m_lineSaid = false;
    std::chrono::steady_clock::time_point m_lastLine;
    long m_rssAt1000 = 0, m_rssAt10000 = 0;
    std::vector<trace::PageSample> m_samples;
};

TEST_F(SoakTest, PagesThroughEveryAreaKeepTheHeapAndLeaveNoObjects) {
    LogRequests();
    const int wanted = PagesWanted();
    m_samples.reserve(static_cast<std::size_t>(wanted) + 1000);
    trace::EnablePageTrace(true);
    test::Pump();
    const ObjectCount before = Objects();

    PressConnect();
    ASSERT_TRUE(RunUntil([] { return Slots().hwndCover != nullptr && Idle(); })) << "phase " << m_frame->Phase();
    SendCommand(m_frame, cmd::ShowCover);
    ASSERT_TRUE(RunUntil([] { return Idle(); }));
    const long rssCover = ResidentKb();
    long rssIdle = rssCover;
    if (Reporting()) {
        test::RunFor(3000);
        rssIdle = ResidentKb();
    }

    // The first pages warm what is made once (fonts, the library's pictures as they are first drawn,
    // classes, the host's pages): the heap rises by about 2 MB in steps until some 800 pages and then
    // stays. It is measured after half the pages, at most 600.
    ASSERT_TRUE(WriteMailToSelf());
    while (m_pages < std::min(600, wanted / 2)) ASSERT_TRUE(Round());
    test::Pump();
    const std::size_t heapWarm = HeapInUse();
    const int pagesWarm = m_pages;
    while (m_pages < wanted) ASSERT_TRUE(Round());
    test::Pump();
    const std::size_t heapEnd = HeapInUse();
    const double perPage = (static_cast<double>(heapEnd) - static_cast<double>(heapWarm)) / (m_pages - pagesWarm);
    std::printf("soak: heap %zu bytes after %d pages, %zu after %d (%.0f bytes a page)\n", heapWarm, pagesWarm,
                heapEnd, m_pages, perPage);
    if (Reporting()) Report(rssCover, rssIdle);
    // A window's worth of memory kept per page shows as kilobytes a page; the settled heap stays
    // within a few bytes a page (noise of the allocator's blocks).
    EXPECT_LT(perPage, 1024.0) << "the heap grows by " << perPage << " bytes a page";

    SendCommand(m_frame, cmd::DropCall);
    ASSERT_TRUE(RunUntil([this] { return m_frame->Phase() == 0 && m_frame->SignOn() != nullptr; }));
    test::Pump();
    const ObjectCount after = Objects();
    EXPECT_EQ(after.frameObjects, before.frameObjects) << "objects under the frame: " << LeftBehind(before, after);
    EXPECT_EQ(after.widgets, before.widgets) << "widgets of the application";
    trace::EnablePageTrace(false);
}

} // namespace
} // namespace zlvo
