// Public interface of the crossword puzzle-file library: the six exports and the records they take.
//
// The library writes and loads crossword puzzle files and keeps up to eight of them open at once,
// each named by a slot number 0..7. The records below are how callers hand data in; the file
// layout, not the in-memory records, is the contract. A file is, all integers little-endian:
//
//   offset 0,  28 bytes  header: m_lMagic (int32), m_lDll4CC (int32), m_uchVersion (uint8),
//                        padding (1 byte), m_wProject (uint16), m_nDimension (int16),
//                        m_wCellOffset (uint16), m_wClueOffset (uint16), m_lTimeElapsed (int32),
//                        m_lScore (int32), m_nMaxClues (int16)
//   offset 28, 2 bytes   n, the length of the media path text
//   offset 30, n bytes   the media path text, without terminator
//   offset 30 + n        cell records in writing order: a black square is one byte 0, any other cell
//                        6 bytes: m_chActual, m_chEntered, m_chFlags, padding, m_wIndex (uint16)
//   m_wClueOffset        clue records in writing order: m_wXYRoot (uint16), m_wXYTail (uint16),
//                        text length m (uint16), then m bytes of text without terminator
//
// m_wCellOffset is always 30 + n and m_wClueOffset the position just after the last cell written;
// the library patches both as it writes. It does not interpret the magic, code, version, project,
// dimension, counts, coordinates or flags: the writing program supplies them and a reading program
// checks them. A file is at most 65535 bytes (it is loaded with a single read and its offsets are 16
// bits).
//
// The puzzles of the crossword game (zlvcp, and its generator zlvcp_gen) fill these fields so:
//   m_lMagic      0x4457585A, the bytes "ZXWD"        m_lDll4CC   0x5043565A, the bytes "ZVCP"
//   m_uchVersion  1                                   m_wProject  the puzzle's number in its series
//   m_nDimension  the side of the square grid, 3..21; the cells are written row by row
//   m_lTimeElapsed the seconds played so far          m_lScore    the score when last saved
//   m_nMaxClues   the number of clue records          media path  an item of the clips folder, or empty
//   cells: m_chActual 'A'..'Z'; m_chEntered the player's letter 'A'..'Z', 0 when empty; m_chFlags
//          bit 0 a check found the entered letter wrong, bit 1 the cell has been checked; m_wIndex
//          the clue number printed in the cell, 0 for none
//   clues: across in number order, then down; m_wXYRoot and m_wXYTail are the word's first and last
//          cells as row * 256 + column (an across word has both in one row)
//
// Writing: OPENPUZZLE with type 1, SETFILEHEADER once, SETCELL for every cell in grid order, SETCLUE
// for every clue, CLOSEPUZZLE. The writes go to a temporary file beside the puzzle ("NAME.tmp" and six
// characters) that CLOSEPUZZLE renames over it, so a writer that dies leaves the old file whole; a
// write that failed (full disk) keeps the old file. Reading: OPENPUZZLE with type 0, GETFILEHEADER, walk the image, then
// CLOSEPUZZLE. Single-threaded; the slot table belongs to the calling process.
#pragma once

#include <stdint.h>

#if defined(ZLVT_BUILDING)
#define ZLVT_API __attribute__((visibility("default")))
#else
#define ZLVT_API
#endif

// Bytes of the fixed header in the file, and the offset of the media path length.
#define ZLVT_HEADER_BYTES 28
// Offset of the media path text (and of the cells when the path is empty).
#define ZLVT_MEDIA_PATH_OFFSET 30
// Bytes of a cell record that is not a black square, and of a clue record before its text.
#define ZLVT_CELL_BYTES 6
#define ZLVT_CLUE_BYTES 6
// Largest file the library writes sensibly and loads.
#define ZLVT_MAX_FILE_BYTES 65535
// m_chActual of a black square as the caller hands it to SETCELL.
#define ZLVT_BLACK_SQUARE '#'

// Open types of OPENPUZZLE.
#define ZLVT_OPEN_READ 0      // an existing file, for reading
#define ZLVT_OPEN_CREATE 1    // create the file (replacing one that exists) for writing
#define ZLVT_OPEN_READWRITE 2 // an existing file, for reading and writing

#ifdef __cplusplus
extern "C" {
#endif

// The puzzle header. Its first eleven fields are the file's first 28 bytes, in this order.
typedef struct _coreheader {
    int32_t m_lMagic;         // file kind mark, chosen by the writing program
    int32_t m_lDll4CC;        // four-character code of the writing component
    uint8_t m_uchVersion;     // format version
    uint8_t m_uchPad;         // the padding byte at file offset 9, written as given
    uint16_t m_wProject;      // project number
    int16_t m_nDimension;     // grid dimension
    uint16_t m_wCellOffset;   // file offset of the first cell record (patched by the library)
    uint16_t m_wClueOffset;   // file offset of the first clue record (patched by the library)
    int32_t m_lTimeElapsed;   // solving time so far
    int32_t m_lScore;         // score
    int16_t m_nMaxClues;      // number of clues
    const char* m_lpszMediaPath; // zero-terminated path of an associated media file; null = none
} COREHEADER, *LPCOREHEADER;

// One grid cell.
typedef struct _corecell {
    char m_chActual;  // solution letter; '#' marks a black square
    char m_chEntered; // letter the player entered
    char m_chFlags;   // cell flags
    char m_chPad;     // the padding byte of the record, written as given
    uint16_t m_wIndex; // the cell's index or clue number
} CORECELL, *LPCORECELL;

// One clue.
typedef struct _coreclue {
    uint16_t m_wXYRoot;      // the clue's first cell
    uint16_t m_wXYTail;      // the clue's last cell
    const char* m_lpstrClue; // zero-terminated clue text; null = empty
} CORECLUE, *LPCORECLUE;

// Opens `lpszFilePath` into the first free slot. nOpenType 1 creates the file (replacing an existing
// one) for reading and writing; any other value opens an existing file with its low two bits as the
// access (0 read, 1 write, 2 read and write; 3 fails), denying other opens for writing while it is
// open. Returns the slot number 0..7, or -1 when the file cannot be opened, another open denies it,
// or all eight slots are busy (the file is then not opened at all, so a create does not empty it).
ZLVT_API int16_t OPENPUZZLE(const char* lpszFilePath, int16_t nOpenType);

// Closes the slot's file and frees its loaded image; a created file then replaces the old one (see
// above). Slot numbers outside 0..7 and free slots are ignored.
ZLVT_API void CLOSEPUZZLE(int16_t nIndex);

// The slot's whole file loaded into memory (read from the file's start on the first call, the same
// image on later calls until CLOSEPUZZLE). The image begins with the header bytes; the caller walks
// the cells from m_wCellOffset and the clues from m_wClueOffset. Returns null for a slot number
// outside 0..7, a free slot, a read error, a file shorter than 30 + n bytes or longer than 65535
// bytes, or one whose cell or clue offset lies beyond its end. `lpHeader` is not used. The image
// belongs to the library and is valid until CLOSEPUZZLE.
ZLVT_API void* GETFILEHEADER(int16_t index, LPCOREHEADER lpHeader);

// Writes the header at the file's current position (the start, right after OPENPUZZLE): its 28
// bytes, then the media path's length and text (cut to 65505 bytes so that the cell offset fits in
// 16 bits), and patches m_wCellOffset in the file to the position after the path. Returns 1; 0 for
// a slot number outside 0..7, a free slot or a null header. Write errors are not reported.
ZLVT_API int16_t SETFILEHEADER(int16_t index, LPCOREHEADER lpHeader);

// Appends one cell and patches m_wClueOffset in the file to the position after it. A cell whose
// m_chActual is '#' is written as one byte 0, and its m_chActual is set to 0 in the caller's record;
// any other cell is written as its 6 bytes. Bad or free slot numbers and a null record do nothing.
ZLVT_API void SETCELL(int16_t nIndex, LPCORECELL lpcell);

// Appends one clue: root, tail, text length (cut to 65535) and the text. Bad or free slot numbers and
// a null record do nothing.
ZLVT_API void SETCLUE(int16_t nIndex, LPCORECLUE lpclue);

#ifdef __cplusplus
}
#endif
