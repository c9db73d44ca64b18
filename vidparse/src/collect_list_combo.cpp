// Collector of list and combo search pages. Not filled in yet: while armed (nListComboState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectListCombo(std::uint8_t& c) { (void)c; }

} // namespace vp
