// Collector of the talk show (headings, title, chat lines). Not filled in yet: while armed (nTalkShowState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectTalkShow(std::uint8_t& c) { (void)c; }

} // namespace vp
