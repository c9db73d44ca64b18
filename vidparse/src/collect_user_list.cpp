// Collector of the user list (codes and names of the members shown). Not filled in yet: while armed (nUserListState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectUserList(std::uint8_t& c) { (void)c; }

} // namespace vp
