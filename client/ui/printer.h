// The printer a print job goes to: the system's default printer in a page orientation, behind one
// small interface so that tests hand in a printer of their own (one that writes a PDF file).
#pragma once

#include <QPrinter>
#include <functional>
#include <memory>

namespace zlvo {

// The system's default printer (it stands for the profile's printer entry), set to portrait or
// landscape; null when no printer is set up.
std::unique_ptr<QPrinter> OpenDefaultPrinter(bool portrait);

// Sets the printer's page layout to portrait or landscape. False when the printer keeps its
// orientation; printing then goes on with the printer's own settings.
bool SetPrintOrientation(QPrinter& printer, bool portrait);

// A PDF-writing printer for `fileName` at `dpi` dots per inch, in portrait.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& fileName, int dpi);

// Test hook: when set, OpenDefaultPrinter asks it instead of the system (it may return null for
// "no printer is set up"); the orientation is still set on what it returns.
using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
void SetPrinterSource(PrinterSource source);

} // namespace zlvo
