// Start-up hook of the personal guide: past picks are removed before any window exists, the hit
// list hands its listings to the guide, and Open My Guide builds and opens the merged guide.
#include "guide/guide_lists.h"
#include "routing/window_routing.h"
#include "ui/frame_access.h"

void ZlvoInitArea_guide() {
    zlvo::guide::PurgePicksAtStartup();
    zlvo::routing::SetGuideStore([](QWidget* hitList) { zlvo::guide::StoreGuideFromHitList(hitList); });
    zlvo::RegisterFrameCommand(1042, [](const zlvo::CmdArg&) -> std::intptr_t {
        return zlvo::guide::OpenMyGuide(zlvo::MainFrame()) ? 1 : 0;
    });
}
