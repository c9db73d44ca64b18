// Collector of the mail list. Not filled in yet: while armed (nMailListState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectMailList(std::uint8_t& c) { (void)c; }

} // namespace vp
