// Collector of multi-list search pages. Not filled in yet: while armed (nMultiListState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectMultiList(std::uint8_t& c) { (void)c; }

} // namespace vp
