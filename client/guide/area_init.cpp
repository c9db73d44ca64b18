// Start-up hook of the personal guide: past picks are removed before any window exists, the search
// page's class is registered, the hit list hands its listings to the guide, and the frame's guide
// commands (Open My Guide, My Guide, Edit My Picks, Export My Guide) run here.
#include "guide/guide_dialogs.h"
#include "guide/guide_lists.h"
#include "guide/guide_search.h"
#include "routing/window_routing.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"

void ZlvoInitArea_guide() {
    zlvo::guide::PurgePicksAtStartup();
    zlvo::guide::RegisterGuideSearchClass();
    zlvo::routing::SetGuideStore([](QWidget* hitList) { zlvo::guide::StoreGuideFromHitList(hitList); });
    // 1 when the guide opened: only then does the frame close its sign-on panel.
    zlvo::RegisterFrameCommand(zlvo::cmd::OpenMyGuide, [](const zlvo::CmdArg&) -> std::intptr_t {
        return zlvo::guide::OpenMyGuide(zlvo::MainFrame()) ? 1 : 0;
    });
    zlvo::RegisterFrameCommand(zlvo::cmd::MyGuideDialog, [](const zlvo::CmdArg&) -> std::intptr_t {
        return zlvo::guide::RunFavoriteShows(zlvo::MainFrame());
    });
    zlvo::RegisterFrameCommand(zlvo::cmd::EditMyPicks, [](const zlvo::CmdArg&) -> std::intptr_t {
        return zlvo::guide::RunEditPicks(zlvo::MainFrame());
    });
    zlvo::RegisterFrameCommand(zlvo::cmd::ExportMyGuide, [](const zlvo::CmdArg&) -> std::intptr_t {
        return zlvo::guide::ExportMyGuide(zlvo::MainFrame()) ? 1 : 0;
    });
}
