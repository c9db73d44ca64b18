// The exported entries of the personal clip library.
#include "scrapbin.h"

#include <QApplication>

#include "clip_store.h"
#include "dialogs.h"
#include "list_icons.h"
#include "scrapbin_ui.h"

using namespace scrapbin;

// Gives a C interface to the clip library: two entries run a modal dialog, one stores an item
// without a dialog, one refreshes the icons after a colour change, and the rest pass commands to
// open dialogs. The modal entries call Start before exec, so the list is filled when the dialog
// appears, and return the dialog's result. The command entries return 1 when the dialog handled
// the command, else 0.
extern "C" SCRAPBIN_API int _SCRAPBINOPEN(QWidget* owner) {
    ScrapbinDialog dialog(owner, kProfileFile);
    dialog.Start();
    return dialog.exec();
}

extern "C" SCRAPBIN_API int _SCRAPBINSAVEAS(QWidget* owner, const char* itemPath, const char* description) {
    SaveAsDialog dialog(owner, kProfileFile, itemPath ? itemPath : "",
                        FromText(description ? description : ""));
    dialog.Start();
    return dialog.exec();
}

extern "C" SCRAPBIN_API int _SCRAPBINSAVETOFOLDER(const char* itemPath, const char* folderName,
                                                  const char* description) {
    // The path and folder name are required, while a null description is stored as an empty one.
    if (!itemPath || !folderName)
        return 0;
    bool missingSlot = false;
    bool stored = SaveToFolder(kProfileFile, itemPath, folderName, description ? description : "", &missingSlot);
    // A message box needs a running QApplication, so without one only the return value reports the
    // outcome.
    if (missingSlot && QApplication::instance())
        ShowMessage(nullptr, QStringLiteral("Missing INI file"), QString::fromLatin1(kProfileFile),
                    QMessageBox::NoIcon, QMessageBox::Ok);
    return stored ? 1 : 0;
}

extern "C" SCRAPBIN_API int _HLSYSTEMCOLORCHANGE(void) {
    if (!ListIcons::IsLoaded())
        return 1; // no list is showing icons; the next dialog makes them with the current colour
    // The icons are remade before the repaint, so the open lists draw with the new ones.
    bool ok = ListIcons::Load();
    ScrapbinDialog::RepaintAll();
    return ok ? 1 : 0;
}

extern "C" SCRAPBIN_API intptr_t HLDIALOG_DLGPROC(QWidget* dialog, uint16_t command, intptr_t param) {
    // The cast yields null for a null pointer or another dialog class, and the result is then 0.
    auto* d = qobject_cast<ScrapbinDialog*>(dialog);
    return d && d->Command(command, param) ? 1 : 0;
}

extern "C" SCRAPBIN_API intptr_t SCRAPBINDLGPROC(QWidget* dialog, uint16_t command, intptr_t param) {
    auto* d = qobject_cast<SaveAsDialog*>(dialog);
    return d && d->Command(command, param) ? 1 : 0;
}

namespace {
// The three name dialogs share one class, so the kind is checked as well: NEWITEM_DLGPROC given a
// kNewFolder dialog returns 0 and runs nothing.
intptr_t NameDialogCommand(QWidget* dialog, NameDialog::Kind kind, uint16_t command) {
    auto* d = qobject_cast<NameDialog*>(dialog);
    return d && d->DialogKind() == kind && d->Command(command) ? 1 : 0;
}
} // namespace

extern "C" SCRAPBIN_API intptr_t NEWFOLDER_DLGPROC(QWidget* dialog, uint16_t command, intptr_t) {
    return NameDialogCommand(dialog, NameDialog::kNewFolder, command);
}

extern "C" SCRAPBIN_API intptr_t SAVEASNEWFOLDER_DLGPROC(QWidget* dialog, uint16_t command, intptr_t) {
    return NameDialogCommand(dialog, NameDialog::kSaveAsNewFolder, command);
}

extern "C" SCRAPBIN_API intptr_t NEWITEM_DLGPROC(QWidget* dialog, uint16_t command, intptr_t) {
    return NameDialogCommand(dialog, NameDialog::kNewItem, command);
}
