// What other areas use of the record viewer: its window classes and the personal guide's hook.
#pragma once

#include <functional>

namespace zlvo::viewer {

// Registers "vexaViewerClass" (the frame and the window routing create it) and installs the
// viewers' end-of-call hooks (offer to save and close, drop the header buttons when offline).
bool RegisterViewerClasses();

// The personal guide's add-listing operation for the viewer's "Add to My Guide": gets the whole
// record text and returns false when the record is not a listing (the viewer then explains which
// records can be added); on success the guide shows its own message.
using GuideAdder = std::function<bool(const char* recordText)>;
void SetGuideAdder(GuideAdder adder);
bool HasGuideAdder();

} // namespace zlvo::viewer
