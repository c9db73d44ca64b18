// What a pane learns of its page when it is created: the side panel's width and the page code.
#pragma once

#include <QWidget>

namespace zlvo {

struct PanePlacement {
    int sidePanelWidth = 280; // the page's side panel: 280 listings and search, 120 community, 60 grid
    int pageCode = 0;         // the department the page belongs to (code::ListingsArea ...), 0 for none
};

// The creator of panes gives the page the placement of the panes it makes on it from now on; a pane
// reads it from its parent in its constructor. A page without one (or no page) gives the defaults.
void SetPanePlacement(QWidget* page, const PanePlacement& placement);
PanePlacement PanePlacementOf(const QWidget* page);

} // namespace zlvo
