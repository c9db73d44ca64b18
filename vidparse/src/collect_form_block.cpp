// Collector of the form block page (builds the form block with ReadFormBlock). Not filled in yet: while armed (nFormBlockState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectFormBlock(std::uint8_t& c) { (void)c; }

} // namespace vp
