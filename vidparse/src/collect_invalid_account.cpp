// Collector of the invalid-account text. Not filled in yet: while armed (nInvalidAccountState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectInvalidAccount(std::uint8_t& c) { (void)c; }

} // namespace vp
