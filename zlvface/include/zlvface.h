// Public interface of the face bitmap library: BITMAPFROMVECTOR turns a face vector into a picture.
//
// A face vector is a text of decimal numbers separated by "," or line feeds (the client ends every
// number with a comma; blanks and carriage returns around a number are ignored). A single number
// selects a ready-made face: element 0 indexes the table of 81 ready-made faces (0 gives the first).
// Two or more numbers make a composed face: the first number is ignored and the following ones
// select, in this order, the body, head, hair, nose, eyes, eyebrows, lips, ears, glasses,
// moustache, beard and hat (0 = none); elements without a number keep the value of the previous
// call. A composed face is 67 x 75 pixels: a white box with a black one-pixel outline and the chosen
// parts drawn over it, bottom layer first, the parts' colour (132, 132, 0) being transparent. A number
// outside its table draws nothing for that part (a ready-made face outside its table is no picture).
//
// The library keeps one current face picture and the thirteen vector elements between calls. It
// is plain code without a window system: the picture is a pixel buffer the caller copies or draws
// unscaled. Single-threaded: call it from one thread.
#pragma once

#include <stdint.h>

#include "zlv/bitmap.h"

#if defined(ZLVFACE_BUILDING)
#define ZLVFACE_API __attribute__((visibility("default")))
#else
#define ZLVFACE_API
#endif

// The library's file name, for callers that load it at run time.
#define ZLVFACE_LIBRARY_NAME "libzlvface.so"
// Size of a composed face, and the transparent colour of the part pictures.
#define ZLVFACE_WIDTH 67
#define ZLVFACE_HEIGHT 75
#define ZLVFACE_TRANSPARENT 0x848400u

extern "C" {

// Builds the face of `lpszVector` (a zero-terminated text; only its first 255 characters are read)
// and returns the library's current face picture, or null for a null or empty text (the current
// picture and the vector elements are then left as they were). The picture is null (IsNull())
// when a ready-made face number lies outside its table: draw nothing then. The returned object
// belongs to the library, keeps its address, and its content is replaced by the next call.
ZLVFACE_API const zlv::Bitmap* BITMAPFROMVECTOR(const char* lpszVector);

}

// Pointer type for callers that look the export up by name.
typedef const zlv::Bitmap* (*ZlvfaceBitmapFromVectorProc)(const char* lpszVector);
