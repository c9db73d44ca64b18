// Collector of the mail profile page. Not filled in yet: while armed (nMailProfileState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectMailProfile(std::uint8_t& c) { (void)c; }

} // namespace vp
