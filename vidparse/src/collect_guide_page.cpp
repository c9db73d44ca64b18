// Collector of the guide page (title and text). Not filled in yet: while armed (nGuidePageState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectGuidePage(std::uint8_t& c) { (void)c; }

} // namespace vp
