// The default printer and its orientation on Qt's print support.
#include "ui/printer.h"

#include <QPageLayout>
#include <QPrinterInfo>

#include "ui/message_box.h"
#include "ui/resources.h"

namespace zlvo {

namespace {
// Empty means the system is asked for its default printer.
PrinterSource g_source;
}

void SetPrinterSource(PrinterSource source) {
    g_source = std::move(source);
}

bool SetPrintOrientation(QPrinter& printer, bool portrait) {
    return printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

std::unique_ptr<QPrinter> OpenDefaultPrinter(bool portrait) {
    std::unique_ptr<QPrinter> printer;
    if (g_source) {
        // A null from the source is passed on to the caller; the tests for a missing or invalid
        // printer below apply to the system's printer only.
        printer = g_source();
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // A default printer that is listed but cannot be used counts as none.
        if (!printer->isValid())
            return nullptr;
    }
    // A refused orientation does not stop the job: the user is told and the printer is still
    // returned.
    if (printer && !SetPrintOrientation(*printer, portrait))
        ShowMessage(nullptr, QStringLiteral("Failed to change print orientation."), Shared().appName,
                    MsgIcon::None);
    return printer;
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString& fileName, int dpi) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set explicitly so that a file name without the .pdf suffix still gives a PDF.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    // Replaces the resolution that HighResolution chose, so page coordinates follow `dpi`: at 300,
    // one inch is 300 units.
    printer->setResolution(dpi);
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
}

} // namespace zlvo
