// Collector of the forums pages. Not filled in yet: while armed (nForumState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectForums(std::uint8_t& c) { (void)c; }

} // namespace vp
