// Printing, preview, PDF and clipboard export of the record a viewer shows, and the record into
// the clip library.
#pragma once

#include <QPrinter>
#include <QString>
#include <cstdint>
#include <functional>

namespace zlvo::viewer {

class ViewerWindow;

// The document name of every print job.
inline constexpr const char* kPrintDocumentName = "Printing Record";
// The resolution of the PDF files the viewer saves.
inline constexpr int kPdfDpi = 600;

// Viewer command 1102: prints the record on the default printer in portrait. Returns 0 when the
// job completed, 1 when it failed or was cancelled, -1 when the record text could not be locked.
// Without a printer the user is told so and may save the record as a PDF file instead.
int PrintRecord(ViewerWindow* viewer);

// The print job itself on `printer`: the frame disabled, the printing box "PRINTDLG" open, the
// record laid out at paper size with pages ended by the renderer, the last page ended. Results as
// PrintRecord. Only one job runs at a time; another one asked for meanwhile gives 1.
int PrintRecordOn(ViewerWindow* viewer, QPrinter& printer);

// Viewer command 1115: asks for a file name and prints the record into a PDF file there. A job
// that is cancelled or fails leaves no file behind. Results as PrintRecord.
int SaveRecordAsPdf(ViewerWindow* viewer);

// Viewer command 1114: the print preview over the same paper layout.
void PreviewRecord(ViewerWindow* viewer);

// Viewer command 1111: the record as plain text on the clipboard. Returns 0, or -1 when memory is
// short.
int CopyRecordToClipboard(ViewerWindow* viewer);

// Frame command 1038: the active viewer's record into the clip library (the record is saved first
// when it has no file yet). Returns 1 when it was added.
std::intptr_t AddActiveRecordToClipLibrary();

// True while a print job runs.
bool PrintJobRunning();
// The printing box of the running job (null when none is open).
QWidget* PrintingBox();

// Test hook: told each time the renderer ends a page of the running job, with the pages ended.
using PageEndObserver = std::function<void(int pagesEnded)>;
void SetPageEndObserver(PageEndObserver observer);

// Registers the viewer's frame commands: 1038 (add to the clip library) and the menu commands
// 1048 (Print Preview) and 1049 (Save as PDF) for the active viewer.
void RegisterViewerFrameCommands();

} // namespace zlvo::viewer
