// Export macro of the bitmap codec library (zlvbitmap).
#pragma once

#if defined(ZLV_BITMAP_BUILDING)
#define ZLV_BITMAP_API __attribute__((visibility("default")))
#else
#define ZLV_BITMAP_API
#endif
