// The client's side of the questionnaire upload.
#include "quest_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace questclient {

// Carries a finished survey from disk to the host. The progress file's SurveyPoint decides whether
// SessionRequests has anything to send at the start of a connection. After that the parser's
// statuses drive SurveyUpload: one opens the modeless box, and others close it. The confirmation
// also empties the answer file and resets SurveyPoint, so that the next connection sends no
// requests.
bool SurveyAnswersPending(const std::string& progressPath) {
    // The default 0 makes a missing file or key read as not pending; -1 is the value of
    // QUEST_POINT_COMPLETED.
    return zlv::profile::GetInt(progressPath, "quest", "SurveyPoint", 0) == -1;
}

bool RecordSurveySent(const std::string& answerPath, const std::string& progressPath) {
    // Both results are stored first because joining the calls with && would skip the second when
    // the first fails.
    bool emptied = zlv::WriteFileAtomic(answerPath, {});
    bool reset = zlv::profile::WriteString(progressPath, "quest", "SurveyPoint", "0");
    return emptied && reset;
}

SurveySendBox::SurveySendBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SENDSURVEYDLG"));
    setWindowTitle(QStringLiteral("Online Survey"));
    setModal(false);
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("1502"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("Thank you for participating in our survey.  Please wait while we "
                                           "transfer your response."),
                            this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(260);
    layout->addWidget(text, 1);
}

SurveySendBox::~SurveySendBox() = default;

bool SurveySendBox::Command(int id) {
    if (id != kCmdCloseBox)
        return false;
    close();
    return true;
}

// The frame becomes the QObject parent and so deletes this object with its other children.
SurveyUpload::SurveyUpload(QWidget* frame, std::string answerPath, std::string progressPath)
    : QObject(frame), m_pFrame(frame), m_szAnswers(std::move(answerPath)), m_szProgress(std::move(progressPath)) {}

SurveyUpload::~SurveyUpload() { CloseBox(); }

std::vector<SessionRequest> SurveyUpload::SessionRequests() const {
    if (!SurveyAnswersPending(m_szProgress))
        return {};
    return {{kReqSurveyFile, "zlvoqest.ans"}, {kReqSurveyQueue, "surveyid"}};
}

bool SurveyUpload::OnStatus(std::uint16_t status) {
    switch (status) {
    case kStatusSurveySending:
        OpenBox();
        return true;
    case kStatusSurveyReceived:
        RecordSent();
        CloseBox();
        return true;
    case kStatusAnswerSent:
    case kStatusClosePanes:
        CloseBox();
        return true;
    default:
        return false;
    }
}

void SurveyUpload::OpenBox() {
    if (!m_pBox) {
        auto* box = new SurveySendBox(m_pFrame);
        // Closing the box also deletes it, whether the user or CloseBox does so; the destroyed
        // handler below keeps m_pBox from dangling.
        box->setAttribute(Qt::WA_DeleteOnClose);
        // A box closed earlier may go away after a new one opened: forget only this one.
        connect(box, &QObject::destroyed, this, [this, box] {
            if (m_pBox == box)
                m_pBox = nullptr;
        });
        m_pBox = box;
    }
    // A repeated sending status arrives here with the box still open and shows the same one again.
    m_pBox->show();
}

bool SurveyUpload::RecordSent() { return RecordSurveySent(m_szAnswers, m_szProgress); }

void SurveyUpload::OnConnectionDropped() { CloseBox(); }

SurveySendBox* SurveyUpload::Box() const { return m_pBox; }

void SurveyUpload::CloseBox() {
    if (SurveySendBox* box = m_pBox) {
        // Cleared before the close, since deletion comes later: an OpenBox in between then creates
        // a new box instead of reusing the dying one.
        m_pBox = nullptr;
        box->Command(kCmdCloseBox);
    }
}

} // namespace questclient

extern "C" int SURVEYPROC(QWidget* box, std::uint16_t command) {
    // The cast gives null for a null pointer or another kind of widget, and the result is then 0.
    auto* sendBox = qobject_cast<questclient::SurveySendBox*>(box);
    return sendBox && sendBox->Command(command) ? 1 : 0;
}
