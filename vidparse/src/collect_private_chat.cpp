// Collector of one-on-one chat. Not filled in yet: while armed (nPrivateChatState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectPrivateChat(std::uint8_t& c) { (void)c; }

} // namespace vp
