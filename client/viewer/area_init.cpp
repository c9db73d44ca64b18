// Start-up hook of the viewer area: the record viewer's window class and end-of-call hooks.
#include "viewer/viewer.h"

void ZlvoInitArea_viewer() { zlvo::viewer::RegisterViewerClasses(); }
