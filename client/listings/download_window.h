// The file download's windows: the download page "vexaDownload" that shows the offered file's
// description with Cancel and Receive, and the modeless receive dialog "DOWNLOADDLG" that takes the
// link's bytes in the download phase, writes the file, unpacks archives and opens the result.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>

#include "listings/download_receiver.h"
#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo::download {

// Controls and commands.
enum : int {
    kIdTitle = 1705,
    kIdDescription = 1700,
    kIdPageCancel = 1500,
    kIdReceive = 1501,
    kIdFileName = 1700,  // receive dialog
    kIdEstimate = 1701,
    kIdPercent = 1702,
    kIdStatus = 1703,
    kIdOpenAfter = 1713,
    kIdDialogCancel = 2274,
};

// The transfer the user accepted on the download page, waiting for the host to start it.
struct PendingDownload {
    std::string path;      // the chosen destination
    std::string shownName; // its file name
    std::string directory; // where archives unpack, with a trailing '/'
    int fd = -1;           // the ".part" file, open for writing
    int speed = 9600;      // the estimate's speed value
    int totalBlocks = 1;   // from the host's block-count line
};

class DownloadPage final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadPage)
public:
    explicit DownloadPage(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    void Receive();
};

class ReceiveDialog final : public QDialog, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceiveDialog)
public:
    ReceiveDialog(QWidget* frame, PendingDownload job);
    ~ReceiveDialog() override;
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // Bytes of the download phase, in arrival order. Returns the count consumed when the transfer
    // ended inside them (the rest is the host's next page), else 0.
    int Feed(const std::uint8_t* data, int length);
    // The call ended under the transfer: close without a word to the host; the part stays.
    void Dismiss();
    const ReceiverState& State() const { return m_state; }
    int Percent() const { return m_nPercent; }

    // Escape and the window's close button are the Cancel button while the transfer runs.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Carries out the actions; false when the rest of the bytes at hand is to be ignored.
    bool Apply(Actions& actions);
    void Finish(EndReason reason);
    void FinishReceived();
    void CloseFile();
    void Close();
    void SetPercent(int percent);

    PendingDownload m_job;
    ReceiverState m_state;
    QTimer m_timer;
    QLabel* m_name;
    QLabel* m_estimate;
    QLabel* m_percent;
    QLabel* m_status;
    QCheckBox* m_openAfter;
    int m_nPercent = 0;
    bool m_bOver = false;
};

// The receive dialog of the transfer running now, or null.
ReceiveDialog* CurrentReceiveDialog();
// Registers "vexaDownload", frame commands 2275 (open the receive dialog) and the shell's download
// hooks; closes the receive dialog at every end of call.
void RegisterDownloadArea();
// Tests: the idle timeout, and what the line write does (the link by default).
void SetIdleTimeoutForTesting(int timeout_ms);
void SetLineWriterForTesting(std::function<bool(const void*, std::size_t)> writer);

} // namespace zlvo::download
