// Start-up hook of the viewer area: the record viewer's window class and end-of-call hooks, its
// frame commands (clip library, print preview, PDF), and the personal guide's add-listing
// operation behind "Add to My Guide".
#include "ui/frame_access.h"
#include "viewer/print_record.h"
#include "viewer/viewer.h"
#if defined(ZLVO_VIEWER_HAS_GUIDE)
#include "guide/guide_lists.h"
#endif

void ZlvoInitArea_viewer() {
    zlvo::viewer::RegisterViewerClasses();
    zlvo::viewer::RegisterViewerFrameCommands();
#if defined(ZLVO_VIEWER_HAS_GUIDE)
    if (!zlvo::viewer::HasGuideAdder())
        zlvo::viewer::SetGuideAdder(
            [](const char* record) { return zlvo::guide::AddPickFromRecord(zlvo::MainFrame(), record ? record : ""); });
#endif
}
