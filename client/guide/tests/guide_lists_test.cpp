// Tests of the guide store behind list boxes: filling and saving lists with their selections in
// the user's profile, the hit list's guide document and Open My Guide, in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <map>

#include "guide/guide_lists.h"
#include "guide_test_dir.h"
#include "ui/command.h"
#include "ui/message_box.h"
#include "ui/settings.h"

namespace zlvo::guide {
namespace {

using testing::TempDir;

class GuideListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QApplication keeps references to argc and argv for its whole life, so they must outlive
        // this call. A process may hold one instance, hence the check before creating it.
        static int argc = 1;
        static char name[] = "guide_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        m_oldDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_dir.Path())));
        settings::Backend backend;
        backend.get = [this](const char* key, const std::string& def) {
            auto it = m_settings.find(key);
            return it == m_settings.end() ? def : it->second;
        };
        backend.set = [this](const char* key, const std::string& value) {
            m_settings[key] = value;
            return true;
        };
        settings::SetBackend(backend);
        m_settings["UserID"] = "bob";
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text);
            return kIdOk;
        });
    }
    // The hook and the backend capture this fixture and are removed before it is destroyed.
    void TearDown() override {
        SetMessageHook({});
        settings::SetBackend({});
        QDir::setCurrent(m_oldDir);
    }

    TempDir m_dir;
    QString m_oldDir;
    std::map<std::string, std::string> m_settings;
    QStringList m_messages;
};

TEST_F(GuideListsTest, FillAndSaveWithSelection) {
    // Sections 0 and 1 are empty and section 2 holds three shows. The fifth line after them
    // selects shows 1, 3 and 9, the sixth selects network 2.
    m_dir.Write("bob.dat", "0\r\n0\r\n3\r\nAlpha\r\nBeta\r\nGamma\r\n \r\n \r\n \r\n \r\n1|3|9\r\n2\r\n");
    QListWidget shows;
    shows.setSelectionMode(QAbstractItemView::MultiSelection);
    EXPECT_EQ(FillGuideList(&shows, kListShow, true), 2); // item 9 does not exist
    ASSERT_EQ(shows.count(), 3);
    EXPECT_TRUE(shows.item(0)->isSelected());
    EXPECT_FALSE(shows.item(1)->isSelected());
    EXPECT_TRUE(shows.item(2)->isSelected());

    shows.addItem(QStringLiteral("Delta"));
    shows.item(3)->setSelected(true);
    shows.item(0)->setSelected(false);
    // The list is saved before the selection because saving a list clears its stored selection
    // line. The other way round, 3|4 would be lost.
    ASSERT_TRUE(SaveGuideList(nullptr, &shows, kListShow));
    ASSERT_TRUE(SaveGuideSelection(nullptr, &shows, kListShow));
    EXPECT_EQ(m_dir.Read("bob.dat"), "0\r\n0\r\n4\r\nAlpha\r\nBeta\r\nGamma\r\nDelta\r\n \r\n \r\n \r\n \r\n3|4\r\n2\r\n");
    // The search is built from the profile on disk, whose numbers 3 and 4 name Gamma and Delta.
    EXPECT_EQ(BuildShowSearch()[4], "Gamma^Delta");

    QListWidget networks;
    networks.setSelectionMode(QAbstractItemView::MultiSelection);
    // Area 2 picks the third channel table, with 57 rows. The stored number 2 then selects row 1,
    // as stored numbers count from 1.
    m_settings["MyListingArea"] = "2";
    EXPECT_EQ(FillGuideList(&networks, kListNetwork, true), 1);
    EXPECT_EQ(networks.count(), 57);
    EXPECT_TRUE(networks.item(1)->isSelected());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(GuideListsTest, HitListBecomesTheGuideAndOpens) {
    QWidget hitList;
    auto* hidden = new QListWidget(&hitList);
    // StoreGuideFromHitList receives just the parent window, so the list inside has to carry this
    // control id to be found.
    SetControlId(hidden, 2270);
    hidden->addItem(QStringLiteral("THU DEC 24  8:00 PM~K HBO ~L First"));
    hidden->addItem(QStringLiteral("THU DEC 24  9:00 PM~K CNN ~L Second"));
    StoreGuideFromHitList(&hitList);
    const std::string guide = m_dir.Read("bob.ptv");
    EXPECT_EQ(guide.rfind("~A ~C bob's Personal Zelvo ~B ~D ~~ ~~ ~A ~M ~(0,0,255) THU DEC 24  8:00 PM~K HBO", 0), 0u);

    EXPECT_TRUE(AddPickFromRecord(nullptr, "~A THU DEC 24  8:30 PM ~K NBC ~L Pick"));
    // A record that is not a listing is refused without a message, so the count below stays at the
    // one from the successful pick.
    EXPECT_FALSE(AddPickFromRecord(nullptr, "~A not a listing"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], QStringLiteral("This listing has been successfully added to your personal Zelvo"));

    EXPECT_TRUE(OpenMyGuide(nullptr));
    // The 8:30 pick must stand directly before the 9:00 entry, which shows that the merge placed
    // it by time.
    EXPECT_NE(m_dir.Read("final.tmp").find("~K NBC ~L Pick ~~ ~A ~M ~(0,0,255) THU DEC 24  9:00 PM"), std::string::npos);

    // The single entry has no readable time. Opening must then fail, remove the guide and tell the
    // user, rather than leave a file that would fail again each time.
    m_dir.Write("bob.ptv", "~A ~C x ~~ ~~ ~A ~M ~(0,0,255) damaged ~N ~B ~~ ~I d ~J");
    EXPECT_FALSE(OpenMyGuide(nullptr));
    EXPECT_FALSE(m_dir.Exists("bob.ptv"));
    EXPECT_TRUE(m_messages.last().startsWith(QStringLiteral("File format error found.")));
}

} // namespace
} // namespace zlvo::guide
