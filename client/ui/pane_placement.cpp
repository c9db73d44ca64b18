// The placement a page gives the panes made on it.
#include "ui/pane_placement.h"

#include <QVariant>

namespace zlvo {

namespace {
const char* const kSidePanel = "zlvoSidePanelWidth";
const char* const kPageCode = "zlvoPageCode";
} // namespace

void SetPanePlacement(QWidget* page, const PanePlacement& placement) {
    if (!page) return;
    // Dynamic properties keep the values on the page itself: they go away with it, and a second
    // call overwrites both.
    page->setProperty(kSidePanel, placement.sidePanelWidth);
    page->setProperty(kPageCode, placement.pageCode);
}

PanePlacement PanePlacementOf(const QWidget* page) {
    PanePlacement placement;
    if (!page) return placement;
    const QVariant side = page->property(kSidePanel), code = page->property(kPageCode);
    // A property that was never set is invalid and toInt() would make it 0, so the test keeps the
    // default of 280.
    if (side.isValid()) placement.sidePanelWidth = side.toInt();
    if (code.isValid()) placement.pageCode = code.toInt();
    return placement;
}

} // namespace zlvo
