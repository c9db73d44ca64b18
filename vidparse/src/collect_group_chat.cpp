// Collector of group chat (room name and chat lines). Not filled in yet: while armed (nGroupChatState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectGroupChat(std::uint8_t& c) { (void)c; }

} // namespace vp
