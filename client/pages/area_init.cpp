// Start-up hook of the pages area: the page classes and the routing of the host's commands.
#include "pages/pages.h"
#include "routing/window_routing.h"

void ZlvoInitArea_pages() {
    zlvo::pages::RegisterPageClasses();
    zlvo::routing::InstallWindowRouting();
}
