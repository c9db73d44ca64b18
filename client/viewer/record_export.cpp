// The record out of the viewer: as plain text on the clipboard, and into the clip library.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstring>

#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "viewer/markup.h"
#include "viewer/print_record.h"
#include "viewer/record_file.h"
#include "viewer/viewer_window.h"
#include "zlv/atomic_file.h"
#include "zlv/global_memory.h"
#if defined(ZLVO_VIEWER_HAS_SCRAPBIN)
#include "scrapbin.h"
#endif

namespace zlvo::viewer {

int CopyRecordToClipboard(ViewerWindow* viewer) {
    if (!viewer)
        return -1;
    std::string text;
    if (!viewer->CopyText(text)) {
        ShowMessage(viewer, QStringLiteral("Memory allocation error!"), Shared().appName, MsgIcon::Warning);
        return -1;
    }
    const zlv::GlobalHandle block = zlv::GlobalAlloc(text.size() + 1);
    char* plain = block ? static_cast<char*>(zlv::GlobalLock(block)) : nullptr;
    if (!plain) {
        if (block)
            zlv::GlobalFree(block);
        ShowMessage(viewer, QStringLiteral("Insufficient memory for clipboard operation."), Shared().appName,
                    MsgIcon::Warning);
        return -1;
    }
    const std::string exported = ClipboardText(text); // never longer than the record
    std::memcpy(plain, exported.data(), exported.size());
    // 8-bit record text as the client reads every 8-bit text.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(QString::fromLatin1(plain, static_cast<qsizetype>(exported.size())));
    }
    zlv::GlobalFree(block);
    return 0;
}

std::intptr_t AddActiveRecordToClipLibrary() {
    QMdiArea* area = DocumentArea();
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    auto* viewer = active ? qobject_cast<ViewerWindow*>(active->widget()) : nullptr;
    if (!viewer)
        return 0;
    // A record without a file (one from the host) is saved first; cancelling stops here.
    if (viewer->Record().szPath.empty() && SendCommand(viewer, 1103) == 0)
        return 0;
    const std::string path = viewer->Record().szPath;
    if (path.empty())
        return 0;
#if defined(ZLVO_VIEWER_HAS_SCRAPBIN)
    std::string contents;
    zlv::ReadWholeFile(path, contents);
    const std::string title = RecordFileTitle(contents);
    return _SCRAPBINSAVEAS(MainFrame(), path.c_str(), title.c_str());
#else
    return 0;
#endif
}

} // namespace zlvo::viewer
