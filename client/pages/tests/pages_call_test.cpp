// The service browsed as a new user would, offscreen against the in-process demo host: the cover
// page from the host's frames block, the departments through their tabs without traffic, an entry's
// command with the listing area, and back to the cover page. With ZELVO_SCREENSHOT_DIR set, it
// saves pictures of the cover page and of every department page there.
#include <algorithm>
#include <cstdio>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "app/frame.h"
#include "app/services.h"
#include "community/remote_control.h"
#include "pages/pages.h"
#include "routing/callbacks.h"
#include "routing/window_routing.h"
#include "session/signon.h"
#include "testing/call_fixture.h"
#include "testing/pages_fixture.h"
#include "ui/command_ids.h"
#include "ui/message_box.h"
#include "ui/settings.h"
#include "ui/window_registry.h"
#include "vidparse.h"
#include "zlv/profile.h"

using namespace zlvo;
using namespace zlvo::pagetest;

namespace {

class ServiceCallTest : public test::CallFixture {
protected:
    ServiceCallTest() { m_settings = {{"MyListingArea", "2"}}; }
    void SetUp() override {
        CallFixture::SetUp();
        // Every request is logged on its way to the parser; every byte written to the host counted.
        LogRequests();
        auto toHost = routing::Hooks().sendToHost;
        routing::Hooks().sendToHost = [this, toHost](const char* bytes, std::uint16_t count) {
            m_nBytesToHost += count;
            return toHost(bytes, count);
        };
    }
    bool Idle() { return !IsBusyCursor(); }
    static QString LabelText(QWidget* page, int id) {
        auto* label = FindControlAs<QLabel>(page, id);
        return label ? label->text() : QStringLiteral("<none>");
    }
    static bool Visible(QWidget* page, int id) {
        QWidget* w = FindControl(page, id);
        return w && w->isVisibleTo(page);
    }
    QWidget* Cover() const { return routing::Routing().windows.hwndCover; }
    QWidget* Department() const { return routing::Routing().windows.hwndDeptPage; }

    int m_nBytesToHost = 0;
};

TEST_F(ServiceCallTest, CoverPageDepartmentsAndBack) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    ASSERT_TRUE(RunUntil([this] { return Cover() != nullptr; })) << "phase " << m_frame->Phase();
    auto* cover = dynamic_cast<pages::CoverPage*>(Cover());
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(routing::PageDocument(cover)->isVisible()); // hidden until the splash has shown

    // The host's first frame: slots 0..3 at buttons 2030..2033 with their labels and descriptions.
    const struct {
        int slot;
        int picture;
        const char* label;
        const char* description;
        const char* command;
    } cover_entries[] = {{0, 187, "Tonight", "What is on tonight in your area", "zlv_lst"},
                         {1, 60, "Horoscopes", "Your stars for today", "horo1"},
                         {2, 40, "Chat", "Talk with other members", "chat"},
                         {3, 70, "Crossword", "The TV crossword puzzle", "cross_wd"}};
    for (const auto& e : cover_entries) {
        EXPECT_TRUE(Visible(cover, pages::CoverControl::FeaturedButton + e.slot)) << e.slot;
        EXPECT_EQ(LabelText(cover, pages::CoverControl::FeaturedTitle + e.slot).toStdString(), e.label);
        EXPECT_EQ(LabelText(cover, pages::CoverControl::FeaturedText + e.slot).toStdString(), e.description);
        EXPECT_EQ(cover->Entry(5 + e.slot).nPicture, e.picture);
        EXPECT_STREQ(cover->Entry(5 + e.slot).szCommand, e.command);
    }
    ASSERT_NE(cover->RemoteControl(), nullptr);

    SendCommand(m_frame, cmd::ShowCover); // as the splash does when it ends
    Pump();
    EXPECT_TRUE(routing::PageDocument(cover)->isVisible());
    ASSERT_TRUE(RunUntil([this] { return Idle(); }));
    EXPECT_EQ(m_frame->CurrentMenu(), MenuKind::Service); // the active page's menu
    Screenshot(cover, QStringLiteral("cover"));
    Screenshot(m_frame, QStringLiteral("frame-cover"));

    // Each tab opens its department from the local submenu block, without traffic to the host.
    for (int d = 1; d <= 4; ++d) {
        QWidget* from = d == 1 ? static_cast<QWidget*>(cover) : Department();
        ASSERT_NE(from, nullptr);
        m_nBytesToHost = 0;
        const int firstTab = d == 1 ? int{pages::CoverControl::CoverTab} : int{pages::DepartmentControl::CoverTab};
        SendCommand(from, firstTab + d);
        EXPECT_EQ(m_nBytesToHost, 0) << d;
        ASSERT_TRUE(RunUntil([this, d] {
            auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
            return page && page->Department() == d;
        })) << d;
        EXPECT_EQ(routing::Routing().nPageCode, pages::DepartmentOf(d).nPageCode);
        Pump();
        Screenshot(Department(), QStringLiteral("department%1").arg(d));
    }
    // Only one department page lives at a time.
    int departments = 0;
    for (QMdiSubWindow* sub : m_frame->Documents()->subWindowList())
        departments += dynamic_cast<pages::DepartmentPage*>(sub->widget()) != nullptr;
    EXPECT_EQ(departments, 1);

    // Back to Listings; its first row sends its command with the listing area.
    SendCommand(Department(), pages::DepartmentControl::CoverTab + 1);
    ASSERT_TRUE(RunUntil([this] {
        auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
        return page && page->Department() == 1;
    }));
    auto* listings = Department();
    EXPECT_EQ(LabelText(listings, ctl::Title), QStringLiteral("Listings"));
    EXPECT_EQ(LabelText(listings, pages::DepartmentControl::RowTitle), QStringLiteral("Tonight's Primetime"));
    Requests().clear();
    SendCommand(listings, pages::DepartmentControl::RowButton);
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests().front(), (Request{ReqGotoService, KeywordServiceCommand, "zlv_lst2"}));
    EXPECT_EQ(routing::SelectionCode(), code::PrimetimeButton);
    ASSERT_TRUE(RunUntil([this] { return Idle() && routing::Routing().windows.hwndPage != nullptr; }));

    // The cover tab brings the cover page forward.
    SendCommand(listings, pages::DepartmentControl::CoverTab);
    Pump();
    EXPECT_EQ(m_frame->Documents()->activeSubWindow(), routing::PageDocument(cover));

    // Logoff closes the pages.
    SendCommand(m_frame, cmd::Logoff);
    Pump();
    EXPECT_EQ(Cover(), nullptr);
    EXPECT_EQ(Department(), nullptr);
    EXPECT_EQ(routing::Routing().windows.hwndPage, nullptr);
    EXPECT_EQ(m_frame->CurrentMenu(), MenuKind::Main);
}

// A page maximised and restored in the document area, and the frame maximised, full screen and
// restored: the active page keeps the service menu (with GoTo), and the page is painted whole.
TEST_F(ServiceCallTest, MaximizeAndRestoreKeepTheMenuAndThePage) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    ASSERT_TRUE(RunUntil([this] { return Cover() != nullptr && Idle(); }));
    SendCommand(m_frame, cmd::ShowCover);
    Pump();
    auto* doc = qobject_cast<QMdiSubWindow*>(routing::PageDocument(Cover()));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(m_frame->CurrentMenu(), MenuKind::Service);
    const auto check = [&](const char* step) {
        Pump();
        EXPECT_EQ(m_frame->CurrentMenu(), MenuKind::Service) << step;
        EXPECT_EQ(m_frame->Documents()->activeSubWindow(), doc) << step;
        // The page is its own size, and the document around it shows the tile, not black.
        EXPECT_LE(Cover()->width(), 638) << step;
        const QImage shown = doc->grab().toImage();
        const QRect page = Cover()->geometry(), content = doc->contentsRect();
        int outside = 0, black = 0;
        for (int y = content.top(); y <= content.bottom(); y += 2)
            for (int x = content.left(); x <= content.right(); x += 2)
                if (!page.contains(x, y)) ++outside, black += (shown.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_LE(black, outside / 50) << step << ": " << black << " of " << outside << " samples around the page are black";
        Screenshot(m_frame, QStringLiteral("frame-%1").arg(QString::fromLatin1(step)));
    };
    doc->showMaximized();
    check("page-maximized");
    doc->showNormal();
    check("page-restored");
    m_frame->showMaximized();
    check("frame-maximized");
    m_frame->showFullScreen();
    check("frame-full-screen");
    m_frame->showNormal();
    check("frame-restored");
}

// The texts of `root`'s visible labels and push buttons that their boxes cut, measured with the
// fonts' metrics at the zoom the program runs at: "class "text" needs WxH, has WxH".
std::vector<std::string> ClippedTexts(QWidget* root) {
    std::vector<std::string> clipped;
    auto note = [&](QWidget* w, const QString& text, QSize needs, QSize has) {
        // A line's height includes room above the capitals: one pixel of it may lie outside the box
        // without cutting a letter.
        if (needs.width() <= has.width() && needs.height() <= has.height() + 1) return;
        clipped.push_back(std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\" needs " +
                          std::to_string(needs.width()) + "x" + std::to_string(needs.height()) + ", has " +
                          std::to_string(has.width()) + "x" + std::to_string(has.height()));
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Controls of no size show nothing (the department rows' descriptions are kept that way).
        if (!w->isVisibleTo(root) || w->width() == 0 || w->height() == 0) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
            const int inset = std::max(0, label->margin()) * 2 + std::max(0, label->indent());
            const QRect box = label->contentsRect().adjusted(0, 0, -inset, -std::max(0, label->margin()) * 2);
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            note(label, label->text(), label->fontMetrics().boundingRect(box, flags, label->text()).size(), box.size());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            if (button->text().isEmpty()) continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            const QRect box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            QSize needs = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            if (!button->icon().isNull()) needs.rwidth() += button->iconSize().width() + 4;
            note(button, button->text(), needs, box.size());
        }
    }
    return clipped;
}

// At the zoom the test runs at (QT_SCALE_FACTOR; CTest runs it at 100, 150 and 200 %), every text of
// the sign-on panel, the cover page and the department pages fits its box, and the controls keep
// their places in page units, so that on the screen each is at the zoom times its place and size.
TEST_F(ServiceCallTest, TextsFitTheirBoxesAtTheZoom) {
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    const qreal zoom = m_frame->devicePixelRatioF();
    const double expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    EXPECT_DOUBLE_EQ(zoom, expected);
    SCOPED_TRACE("zoom " + std::to_string(qRound(zoom * 100)) + " %");
    EXPECT_EQ(ClippedTexts(m_frame->SignOn()), std::vector<std::string>{});
    SendCommand(m_frame->SignOn(), SignOnButton::Connect);
    ASSERT_TRUE(RunUntil([this] { return Cover() != nullptr && Idle(); }));
    SendCommand(m_frame, cmd::ShowCover);
    Pump();
    QWidget* cover = Cover();
    EXPECT_EQ(ClippedTexts(cover), std::vector<std::string>{}) << "cover page";
    // Slot 0's button stays where the page puts it at 100 %; on the screen it is that times the zoom.
    QWidget* first = FindControl(cover, pages::CoverControl::FeaturedButton);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->devicePixelRatioF(), zoom);
    for (int d = 1; d <= 4; ++d) {
        SendCommand(cover, pages::CoverControl::CoverTab + d);
        ASSERT_TRUE(RunUntil([this, d] {
            auto* page = dynamic_cast<pages::DepartmentPage*>(Department());
            return page && page->Department() == d;
        }));
        Pump();
        EXPECT_EQ(ClippedTexts(Department()), std::vector<std::string>{}) << "department " << d;
    }
}

} // namespace
