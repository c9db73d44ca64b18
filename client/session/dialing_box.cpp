// The dialing box: what the call is doing, and its Cancel button.
#include "session/dialing_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "session/dialogs.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/command_ids.h"
#include "ui/resources.h"

namespace zlvo {

DialingBox::DialingBox(std::function<void()> onCancel, QWidget* parent)
    : CommandDialog(parent), m_onCancel(std::move(onCancel)) {
    setObjectName(QStringLiteral("DIALUPDLG"));
    setWindowTitle(Shared().appName);
    setModal(false);
    // Qt deletes the box once it has closed, so a pointer to it kept elsewhere is no longer valid
    // after Cancel, CloseDialingBox or Dismiss.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(485, 336);
    m_big = new QLabel(this);
    m_big->setTextFormat(Qt::PlainText);
    SetControlId(m_big, ctl::BigText);
    m_big->setGeometry(140, 140, 200, 44);
    m_big->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    SetControlId(m_status, ctl::StatusLine);
    m_status->setGeometry(100, 320, 385, 16);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, cmd::PaneClose);
    cancel->setGeometry(0, 306, 80, 30);
    Wire(cancel);
    DarkColours(this);
    // The big text sits over the picture: no background of its own.
    m_big->setAutoFillBackground(false);
    move(75, 90);
}

QString DialingBox::BigText() const { return m_big->text(); }
QString DialingBox::StatusText() const { return m_status->text(); }

// The text commands change only the labels. The two ways of closing set m_bDone before they call
// close(), since closeEvent takes a close without that flag as the user's cancel.
std::intptr_t DialingBox::OnCommand(int id, const CmdArg& arg) {
    switch (id) {
    case cmd::DialingText: m_big->setText(QStringLiteral("Dialing...")); return 0;
    case cmd::WaitingText: m_big->setText(QStringLiteral("Waiting...")); return 0;
    case cmd::LoadingText: m_big->setText(QStringLiteral("Loading...")); return 0;
    case cmd::ConnectedText: m_big->setText(QStringLiteral("Connected...")); return 0;
    case cmd::CloseDialingBox:
        m_bDone = true;
        close();
        return 0;
    case cmd::DialStatus: m_status->setText(QString::fromLatin1(arg.text ? arg.text : "")); return 0;
    case cmd::PaneClose: {
        // A second Cancel that arrives while m_onCancel is still running is dropped, so the cancel
        // steps run once.
        if (m_bCancelling) return 0;
        m_bCancelling = true;
        m_big->setText(QStringLiteral("Cancelling..."));
        m_status->setText(QStringLiteral("Aborting Dial..."));
        // Paints at once. A queued update would wait for the event loop, and the cancelling texts
        // might not show until m_onCancel had returned.
        repaint();
        if (m_onCancel) m_onCancel();
        m_bDone = true;
        close();
        return 0;
    }
    default: return CommandDialog::OnCommand(id, arg);
    }
}

void DialingBox::Dismiss() {
    m_bDone = true;
    close();
}

void DialingBox::closeEvent(QCloseEvent* event) {
    // Either flag means the call has already ended or is being cancelled, and then only the base
    // close is done.
    if (!m_bDone && !m_bCancelling) OnCommand(cmd::PaneClose, {}); // closes the box itself
    QDialog::closeEvent(event);
}

void DialingBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // With the box 485 wide, a picture of up to 410 pixels starts at 75. One of 480 starts at (485
    // - 480) / 2 = 2.
    const QImage picture = LibraryImage(1514);
    // The picture is drawn at (75, 0); one as wide as the box is centred instead of cut off.
    const int x = picture.width() + 75 <= width() ? 75 : (width() - picture.width()) / 2;
    painter.drawImage(x, 0, picture);
}

} // namespace zlvo
