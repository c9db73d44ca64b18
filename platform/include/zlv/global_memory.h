// Global memory handles: zero-filled blocks named by 32-bit handles, shared by every library of
// the process (the parser hands blocks to the client as handles).
//
// A handle is never reused for another block while the process runs long enough to wrap a 16-bit
// generation counter per slot; an unknown or freed handle gives null or false, never a crash.
// The table is guarded by a mutex, so hosts that run several sessions on threads may use it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zlv/platform_export.h"

namespace zlv {

using GlobalHandle = std::uint32_t; // 0 is never a valid handle

// A new zero-filled block of `bytes` (0 allowed); 0 when it cannot be allocated.
ZLV_PLATFORM_API GlobalHandle GlobalAlloc(std::size_t bytes);
// The block's address, counting one more lock; null for an unknown handle.
ZLV_PLATFORM_API void* GlobalLock(GlobalHandle handle);
// Counts one lock less. False for an unknown handle or one that is not locked.
ZLV_PLATFORM_API bool GlobalUnlock(GlobalHandle handle);
// Resizes the block, keeping its content and zero-filling any growth; the handle stays the same.
// Refused (false) for an unknown handle, a locked block, or when memory runs out (block unchanged).
ZLV_PLATFORM_API bool GlobalReAlloc(GlobalHandle handle, std::size_t bytes);
// Frees the block whatever its lock count. False for an unknown handle.
ZLV_PLATFORM_API bool GlobalFree(GlobalHandle handle);
// The block's size in bytes; 0 for an unknown handle.
ZLV_PLATFORM_API std::size_t GlobalSize(GlobalHandle handle);
// The current lock count; 0 for an unknown handle.
ZLV_PLATFORM_API unsigned GlobalLockCount(GlobalHandle handle);
// Number of live blocks (for leak checks in tests).
ZLV_PLATFORM_API std::size_t GlobalLiveBlocks();

} // namespace zlv
