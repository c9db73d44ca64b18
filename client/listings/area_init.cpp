// Start-up hook of the listings area: the search form and hit list classes, the file download.
#include "listings/download_window.h"
#include "listings/hit_lists.h"
#include "listings/search_forms.h"

void ZlvoInitArea_listings() {
    zlvo::listings::RegisterSearchClasses();
    zlvo::listings::RegisterHitListClasses();
    zlvo::download::RegisterDownloadArea();
}
