// Collector of the host's reply to the face-number upload. Not filled in yet: while armed (nFaceNumberState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectFaceNumberReply(std::uint8_t& c) { (void)c; }

} // namespace vp
