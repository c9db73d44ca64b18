// Exports of the personal clip library: the user's saved records, pictures, sound bites and
// puzzles in named folders, kept in the profile file "./scrapbin.ini" of the working directory.
//
// The owner of dialog 100 receives the item the user opens as command 2302 (SCRAPBIN_CMD_OPEN_ITEM)
// through a direct call of its invokable method `command(int id, quintptr param)`, declared in the
// owner's class as `Q_INVOKABLE void command(int id, quintptr param);`; `param` is the address of
// the item's zero-terminated 8-bit path, valid only during the call. The call comes before the
// dialog closes.
#pragma once

#include <stdint.h>

#if defined(SCRAPBIN_BUILDING)
#define SCRAPBIN_API __attribute__((visibility("default")))
#else
#define SCRAPBIN_API
#endif

class QWidget;

#define SCRAPBIN_PROFILE_FILE "./scrapbin.ini"
#define SCRAPBIN_CMD_OPEN_ITEM 2302

#ifdef __cplusplus
extern "C" {
#endif

// Shows dialog 100 ("Personal Scrapbin") over `owner`. Returns 1 when closed with Done or by
// opening an item (after `owner` received command 2302 with its path), 0 on Cancel or Escape.
SCRAPBIN_API int _SCRAPBINOPEN(QWidget* owner);

// Shows dialog 101 ("Add item to scrapbin") for the file `itemPath` with `description` proposed
// (8-bit texts, copied): the user picks or creates a folder and the item is added to it. Returns 1
// when the item was added, 0 when cancelled.
SCRAPBIN_API int _SCRAPBINSAVEAS(QWidget* owner, const char* itemPath, const char* description);

// Adds "itemPath;description" to the folder named `folderName`, creating the folder when there is
// none of that name, unless the folder already holds exactly that entry. Returns 1 when the entry is
// there afterwards, 0 when nothing could be stored (a null or empty path or folder name, no free
// slot, or the profile file could not be written).
SCRAPBIN_API int _SCRAPBINSAVETOFOLDER(const char* itemPath, const char* folderName, const char* description);

// Remakes the list icons with the current window colour (call after the system colours changed)
// and repaints open lists. Returns 1 on success, 0 when the icons could not be made.
SCRAPBIN_API int _HLSYSTEMCOLORCHANGE(void);

// Command entries of the dialogs: run the control command `command` on `dialog` as if the user had
// used that control; `param` names a list line (row from 0, or -1 for the current line) where the
// command is a list's. Each returns 1 when carried out, 0 when `dialog` is not of its kind or the
// command does not apply.
//   HLDIALOG_DLGPROC (dialog 100): 1 Done, 2 Cancel, 101 open/close the line, 102 New Folder,
//     103 Delete, 105 Add Item.
//   SCRAPBINDLGPROC (dialog 101): 1000 add to the folder on the line, 1002 New, 2 Cancel.
//   NEWFOLDER_DLGPROC, SAVEASNEWFOLDER_DLGPROC (IDD_NEWFOLDER), NEWITEM_DLGPROC (IDD_NEWITEM):
//     1 OK, 2 Cancel.
SCRAPBIN_API intptr_t HLDIALOG_DLGPROC(QWidget* dialog, uint16_t command, intptr_t param);
SCRAPBIN_API intptr_t SCRAPBINDLGPROC(QWidget* dialog, uint16_t command, intptr_t param);
SCRAPBIN_API intptr_t NEWFOLDER_DLGPROC(QWidget* dialog, uint16_t command, intptr_t param);
SCRAPBIN_API intptr_t SAVEASNEWFOLDER_DLGPROC(QWidget* dialog, uint16_t command, intptr_t param);
SCRAPBIN_API intptr_t NEWITEM_DLGPROC(QWidget* dialog, uint16_t command, intptr_t param);

#ifdef __cplusplus
}
#endif
