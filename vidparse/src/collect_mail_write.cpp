// Collector of the mail-write page. Not filled in yet: while armed (nMailWriteState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectMailWrite(std::uint8_t& c) { (void)c; }

} // namespace vp
