// Collector of the chat user list. Not filled in yet: while armed (nChatUserListState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectChatUserList(std::uint8_t& c) { (void)c; }

} // namespace vp
