// Exports of the bitmap resource library: the client's artwork as packed DIBs found by resource number.
//
// The client loads the library by name at run time (dlopen of ZLVOVGA_LIBRARY_NAME) and looks the
// entries up with dlsym by the names below; the function pointer types are given for that.
//
// A packed device-independent bitmap (DIB) is, all little-endian:
//   - a 40-byte header in BITMAPINFOHEADER layout: biSize (uint32 = 40), biWidth (int32),
//     biHeight (int32, positive: rows are stored bottom-up), biPlanes (uint16 = 1),
//     biBitCount (uint16: 8 or 4), biCompression (uint32 = 0, uncompressed), biSizeImage (uint32,
//     bytes of pixel data), biXPelsPerMeter, biYPelsPerMeter (int32), biClrUsed (uint32: entries in
//     the colour table), biClrImportant (uint32);
//   - the colour table: biClrUsed entries of 4 bytes each, blue, green, red, 0;
//   - the pixel rows, bottom row first, each padded to a multiple of 4 bytes.
// Every 8-bit bitmap uses the one shared palette, which is also the colour table of bitmap
// ZLVOVGA_PALETTE_BITMAP (2009, at most 256 entries). 4-bit bitmaps carry their own 16 entries,
// all of them colours of the shared palette.
#pragma once

#include <stdint.h>

#if defined(ZLVOVGA_BUILDING)
#define ZLVOVGA_API __attribute__((visibility("default")))
#else
#define ZLVOVGA_API
#endif

// The file name the client passes to dlopen.
#define ZLVOVGA_LIBRARY_NAME "libzlvovga.so"
// The bitmap whose colour table is the client's palette (the logo of the document area).
#define ZLVOVGA_PALETTE_BITMAP 2009
// The dialog background pattern (the brush hbrPattern).
#define ZLVOVGA_PATTERN_BITMAP 1264
// Size of the header that starts every bitmap.
#define ZLVOVGA_HEADER_SIZE 40

#ifdef __cplusplus
extern "C" {
#endif

// Finds bitmap `id`. Returns a pointer to its packed DIB and stores the DIB's size in bytes in
// *size; returns a null pointer and stores 0 when the library has no bitmap with that number (the
// client then draws its own fall-back bitmap 1501). `size` may be null. The bytes are read-only and
// stay valid for as long as the library is loaded; the caller never frees them.
ZLVOVGA_API const uint8_t* ZLVOVGA_FINDBITMAP(uint16_t id, uint32_t* size);

// The number of bitmaps the library holds.
ZLVOVGA_API uint32_t ZLVOVGA_BITMAPCOUNT(void);

// Copies the numbers of the library's bitmaps, in ascending order, into ids[0 .. max - 1] (at most
// `max` of them; `ids` may be null when `max` is 0). Returns the total number of bitmaps, which may be
// larger than `max`.
ZLVOVGA_API uint32_t ZLVOVGA_BITMAPLIST(uint16_t* ids, uint32_t max);

#ifdef __cplusplus
}
#endif

// Pointer types for dlsym.
typedef const uint8_t* (*ZlvovgaFindBitmapProc)(uint16_t id, uint32_t* size);
typedef uint32_t (*ZlvovgaBitmapCountProc)(void);
typedef uint32_t (*ZlvovgaBitmapListProc)(uint16_t* ids, uint32_t max);
