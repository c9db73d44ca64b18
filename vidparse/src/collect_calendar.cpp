// Collector of the calendar search page. Not filled in yet: while armed (nCalendarState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectCalendar(std::uint8_t& c) { (void)c; }

} // namespace vp
