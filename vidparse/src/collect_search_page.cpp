// Collector of search pages with one to six fields. Not filled in yet: while armed (nSearchPageState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectSearchPage(std::uint8_t& c) { (void)c; }

} // namespace vp
