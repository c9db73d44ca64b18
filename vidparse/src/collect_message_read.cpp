// Collector of a mail or forum message being read. Not filled in yet: while armed (nMessageReadState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectMessageRead(std::uint8_t& c) { (void)c; }

} // namespace vp
