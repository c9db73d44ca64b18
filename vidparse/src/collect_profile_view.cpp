// Collector of the member profile view. Not filled in yet: while armed (nProfileViewState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectProfileView(std::uint8_t& c) { (void)c; }

} // namespace vp
