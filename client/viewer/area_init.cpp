// Start-up hook of the viewer area: the record viewer's window class and end-of-call hooks, and
// the personal guide's add-listing operation behind "Add to My Guide".
#include "ui/frame_access.h"
#include "viewer/viewer.h"
#if defined(ZLVO_VIEWER_HAS_GUIDE)
#include "guide/guide_lists.h"
#endif

void ZlvoInitArea_viewer() {
    zlvo::viewer::RegisterViewerClasses();
#if defined(ZLVO_VIEWER_HAS_GUIDE)
    if (!zlvo::viewer::HasGuideAdder())
        zlvo::viewer::SetGuideAdder(
            [](const char* record) { return zlvo::guide::AddPickFromRecord(zlvo::MainFrame(), record ? record : ""); });
#endif
}
