// Collector of the listings grid page. Not filled in yet: while armed (nGridState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectListingsGrid(std::uint8_t& c) { (void)c; }

} // namespace vp
