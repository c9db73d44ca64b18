// Start-up hook of the listings area: the search form, hit list and grid classes, the file
// download, and the My Primetime Grid dialog on frame command 3170.
#include "listings/download_window.h"
#include "listings/grid_dialog.h"
#include "listings/grid_window.h"
#include "listings/hit_lists.h"
#include "listings/search_forms.h"
#include "ui/frame_access.h"

void ZlvoInitArea_listings() {
    zlvo::listings::RegisterSearchClasses();
    zlvo::listings::RegisterHitListClasses();
    zlvo::download::RegisterDownloadArea();
    zlvo::listings::RegisterGridClasses();
    zlvo::RegisterFrameCommand(3170, [](const zlvo::CmdArg&) -> std::intptr_t {
        return zlvo::listings::RunMyGridDialog(zlvo::MainFrame());
    });
}
