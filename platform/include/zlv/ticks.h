// Millisecond tick count with 32-bit wrap-around arithmetic, and blocking waits.
#pragma once

#include <cstdint>

#include "zlv/platform_export.h"

namespace zlv {

constexpr std::uint32_t kOneSecond_ms = 1000;
constexpr std::uint32_t kPace_ms = 200;

// Milliseconds since an arbitrary start, wrapping at 2^32.
ZLV_PLATFORM_API std::uint32_t TickCount();

// Milliseconds from `earlier` to `later`, correct across one wrap of the counter.
constexpr std::uint32_t TicksBetween(std::uint32_t earlier, std::uint32_t later) { return later - earlier; }

// True once `deadline` (a tick count) has been reached, correct across a wrap as long as the two
// are less than 2^31 ms apart.
constexpr bool TickReached(std::uint32_t now, std::uint32_t deadline) {
    return static_cast<std::int32_t>(now - deadline) >= 0;
}

// Blocks the calling thread.
ZLV_PLATFORM_API void WaitMs(std::uint32_t delay_ms);
inline void WaitOneSecondBlocking() { WaitMs(kOneSecond_ms); }
inline void WaitPaceBlocking() { WaitMs(kPace_ms); }

} // namespace zlv
