// Collector of the download description. Not filled in yet: while armed (nDownloadState > 0) it
// delivers nothing and keeps its state until the next reset.
#include "state.h"

namespace vp {

void CollectDownload(std::uint8_t& c) { (void)c; }

} // namespace vp
