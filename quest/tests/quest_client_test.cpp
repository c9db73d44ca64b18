// The client's side of the upload: session requests, the sending box and the host's confirmation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "quest_client.h"
#include "test_support.h"
#include "zlv/profile.h"

namespace questclient {
namespace {

// Checks when a finished survey is queued for upload, how status codes open and close the sending
// box, and what then happens to the answers and the position. The fixture gives each test a
// temporary folder with two stored answers, and tests set the position through the progress file.
// A confirmation must empty the answers and reset the position, while other endings must leave
// both alone. Widgets need the application object, so the fixture creates it in a member placed
// ahead of the frame.
class SurveyUploadTest : public testing::Test {
protected:
    struct AppFirst {
        AppFirst() { questtest::EnsureApp(); }
    } m_appFirst; // before any widget member
    void SetUp() override {
        questtest::EnsureApp();
        m_dir.Write("zlvoqest.ans", "Q0: b;Q1: ok;");
    }
    void SetPoint(const char* value) {
        zlv::profile::WriteString(m_dir.Path("quest.ini"), "quest", "SurveyPoint", value);
    }
    // The default -99 is no position the tests store, so a missing entry cannot pass for a real
    // one.
    int Point() const { return zlv::profile::GetInt(m_dir.Path("quest.ini"), "quest", "SurveyPoint", -99); }

    questtest::TempDir m_dir;
    QWidget m_frame;
};

TEST_F(SurveyUploadTest, QueuesTheAnswersOnlyWhenTheSurveyIsComplete) {
    SurveyUpload upload(&m_frame, m_dir.Path("zlvoqest.ans"), m_dir.Path("quest.ini"));
    EXPECT_TRUE(upload.SessionRequests().empty()); // no progress file
    SetPoint("3");
    EXPECT_TRUE(upload.SessionRequests().empty());
    SetPoint("-1");
    auto requests = upload.SessionRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].nType, 1078);
    // The request names the bare file, although the upload was given a full path.
    EXPECT_EQ(requests[0].szText, "zlvoqest.ans");
    EXPECT_EQ(requests[1].nType, 1079);
    EXPECT_EQ(requests[1].szText, "surveyid");
}

TEST_F(SurveyUploadTest, HostConfirmationEmptiesTheAnswersAndResetsTheSurvey) {
    SetPoint("-1");
    SurveyUpload upload(&m_frame, m_dir.Path("zlvoqest.ans"), m_dir.Path("quest.ini"));
    EXPECT_TRUE(upload.OnStatus(kStatusSurveySending));
    // An assertion, so that a missing box ends the test before the next lines use the pointer.
    ASSERT_NE(upload.Box(), nullptr);
    EXPECT_TRUE(upload.Box()->isVisible());
    EXPECT_EQ(upload.Box()->windowTitle(), QStringLiteral("Online Survey"));
    EXPECT_TRUE(upload.OnStatus(kStatusSurveyReceived));
    EXPECT_EQ(upload.Box(), nullptr);
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "");
    EXPECT_EQ(Point(), 0);
}

struct CloseCase {
    const char* name;
    int status; // 0: the connection is dropped
};
void PrintTo(const CloseCase& row, std::ostream* os) { *os << row.name; }

class SurveyBoxClose : public SurveyUploadTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(SurveyBoxClose, ClosesTheBoxAndKeepsTheAnswers) {
    SetPoint("-1");
    SurveyUpload upload(&m_frame, m_dir.Path("zlvoqest.ans"), m_dir.Path("quest.ini"));
    upload.OnStatus(kStatusSurveySending);
    // QPointer turns null if the box is deleted, so the check below holds whether closing deletes
    // it at once or only hides it for now.
    QPointer<SurveySendBox> box = upload.Box();
    if (GetParam().status)
        EXPECT_TRUE(upload.OnStatus(static_cast<std::uint16_t>(GetParam().status)));
    else
        upload.OnConnectionDropped();
    EXPECT_EQ(upload.Box(), nullptr);
    EXPECT_TRUE(!box || !box->isVisible());
    EXPECT_EQ(m_dir.Read("zlvoqest.ans"), "Q0: b;Q1: ok;");
    // The position stays at -1, so SessionRequests can queue the same answers again in a later
    // session.
    EXPECT_EQ(Point(), -1);
}

INSTANTIATE_TEST_SUITE_P(Rows, SurveyBoxClose,
                         testing::Values(CloseCase{"AnswerSent", 1069}, CloseCase{"ClosePanes", 1003},
                                         CloseCase{"Dropped", 0}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(SurveyUploadTest, BoxClosesOnItsCommand) {
    SurveySendBox box(&m_frame);
    box.show();
    // An unrelated command returns 0 and leaves the box open; the closing one returns 1.
    EXPECT_EQ(SURVEYPROC(&box, 2000), 0);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(SURVEYPROC(&box, 2125), 1);
    EXPECT_FALSE(box.isVisible());
}

} // namespace
} // namespace questclient

namespace questclient {
namespace {

// The frame may route the statuses to its own commands and call the steps one by one.
TEST(SurveyUploadSteps, ReopeningWhileTheOldBoxGoesAwayKeepsTheNewOne) {
    questtest::EnsureApp();
    QWidget frame;
    questtest::TempDir dir;
    SurveyUpload upload(&frame, dir.Path("zlvoqest.ans"), dir.Path("quest.ini"));
    upload.OpenBox();
    upload.CloseBox();
    upload.OpenBox();
    // No event loop runs here, so the pending deletion has to be forced. It must not clear the
    // pointer to the second box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the first box is deleted now
    ASSERT_NE(upload.Box(), nullptr);
    EXPECT_TRUE(upload.Box()->isVisible());
}

} // namespace
} // namespace questclient
