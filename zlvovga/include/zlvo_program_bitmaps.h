// The client program's own bitmaps: 1501 (fall-back for a missing library bitmap), 1502 (the
// program's icon) and 1504 (an empty chat seat), as packed DIBs in the layout of zlvovga.h.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The program's fall-back bitmap, its icon and the empty-seat picture.
#define ZLVO_BITMAP_FALLBACK 1501
#define ZLVO_BITMAP_ICON 1502
#define ZLVO_BITMAP_EMPTY_SEAT 1504

// Returns the packed DIB of the program's bitmap `id` and stores its size in bytes in *size (when
// `size` is not null); null and 0 for a number the program has no bitmap for. The bytes are
// read-only and live as long as the program.
const uint8_t* ZlvoProgramBitmap(uint16_t id, uint32_t* size);

#ifdef __cplusplus
}
#endif
