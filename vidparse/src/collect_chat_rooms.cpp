// Collector of the chat-rooms page. Not filled in yet: while armed (nChatRoomsState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectChatRooms(std::uint8_t& c) { (void)c; }

} // namespace vp
