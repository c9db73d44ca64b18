// Help > "Record this call...": a save-file dialog, then a recording that ends with the call.
#include "replay/record_menu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "replay/call_recorder.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"

namespace zlvo::replay {
namespace {

// Two frame commands drive one recorder. The record command settles on a path, from the dialog or
// from this hook when it is set, and hands it to the recorder; the stop command ends the
// recording. Whether one runs is asked of the recorder each time, so no copy of that state is kept
// here.
std::function<QString(const QString&)> g_pathHook;

QString SuggestedPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Documents may be unknown or not exist on disk; the home folder then takes its place.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return folder + QStringLiteral("/call-%1.zrec").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

void RecordThisCall() {
    QWidget* frame = MainFrame();
    const QString suggested = SuggestedPath();
    QString path = g_pathHook ? g_pathHook(suggested)
                              : QFileDialog::getSaveFileName(frame, QStringLiteral("Record this call"), suggested,
                                                             QStringLiteral("Call recordings (*.zrec)"));
    // Cancel must leave before the suffix step, which would turn an empty path into ".zrec".
    if (path.isEmpty()) return;
    // "menu" becomes "menu.zrec"; "menu.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zrec");
    std::string error;
    if (!StartRecording(QFile::encodeName(path).toStdString(), error, true)) {
        // Both texts go into one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        ShowMessage(frame,
                    QStringLiteral("The call cannot be recorded to %1.\n%2\nChoose another file or folder and try again.")
                        .arg(path, QString::fromLocal8Bit(error.c_str())),
                    QStringLiteral("Record this call"), MsgIcon::Warning);
    }
}

} // namespace

void RegisterRecordCommands() {
    // An empty string means that no recording runs.
    SetCallRecordingQuery([] { return IsRecording() ? QFile::decodeName(RecordingPath().c_str()) : QString(); });
    RegisterFrameCommand(cmd::RecordCall, [](const CmdArg&) -> std::intptr_t {
        if (!IsRecording()) RecordThisCall();
        return 0;
    });
    RegisterFrameCommand(cmd::StopRecording, [](const CmdArg&) -> std::intptr_t {
        StopRecording();
        return 0;
    });
}

void SetRecordPathHookForTesting(std::function<QString(const QString&)> hook) { g_pathHook = std::move(hook); }

} // namespace zlvo::replay
