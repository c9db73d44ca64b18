// Start-up hook of the listings area: the search form and hit list classes.
#include "listings/hit_lists.h"
#include "listings/search_forms.h"

void ZlvoInitArea_listings() {
    zlvo::listings::RegisterSearchClasses();
    zlvo::listings::RegisterHitListClasses();
}
