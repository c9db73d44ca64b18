// Global memory handles: zero fill, lock counts, resizing and stale or unknown handles.
#include <gtest/gtest.h>

#include <cstring>

#include "zlv/global_memory.h"

namespace {

// Checks the handle functions purely through their public results: zero fill, lock counting,
// resizing, and refusal of handles that match no live block. The tests share one process-wide
// table, so each frees what it allocates, and the last compares the live count with its own
// starting value instead of zero.
TEST(GlobalMemory, BlocksAreZeroFilledAndLocksCount) {
    zlv::GlobalHandle h = zlv::GlobalAlloc(20480);
    ASSERT_NE(h, 0u);
    auto* p = static_cast<unsigned char*>(zlv::GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (std::size_t i = 0; i < 20480; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(zlv::GlobalLock(h), p);
    EXPECT_EQ(zlv::GlobalLockCount(h), 2u);
    EXPECT_TRUE(zlv::GlobalUnlock(h));
    EXPECT_TRUE(zlv::GlobalUnlock(h));
    // Two locks allow two unlocks; the third is refused rather than taking the count below zero.
    EXPECT_FALSE(zlv::GlobalUnlock(h));
    EXPECT_EQ(zlv::GlobalSize(h), 20480u);
    EXPECT_TRUE(zlv::GlobalFree(h));
}

TEST(GlobalMemory, ResizeKeepsContentAndZeroFillsGrowth) {
    zlv::GlobalHandle h = zlv::GlobalAlloc(4);
    // The lock taken here stays held, which is what makes the next resize fail.
    std::memcpy(zlv::GlobalLock(h), "abcd", 4);
    EXPECT_FALSE(zlv::GlobalReAlloc(h, 8)) << "a locked block must not move";
    zlv::GlobalUnlock(h);
    ASSERT_TRUE(zlv::GlobalReAlloc(h, 4000));
    auto* p = static_cast<char*>(zlv::GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    for (int i = 4; i < 4000; ++i)
        ASSERT_EQ(p[i], 0);
    zlv::GlobalUnlock(h);
    ASSERT_TRUE(zlv::GlobalReAlloc(h, 2));
    EXPECT_EQ(zlv::GlobalSize(h), 2u);
    zlv::GlobalFree(h);
}

TEST(GlobalMemory, UnknownAndFreedHandlesAreRefused) {
    const std::size_t before = zlv::GlobalLiveBlocks();
    zlv::GlobalHandle h = zlv::GlobalAlloc(16);
    ASSERT_TRUE(zlv::GlobalFree(h));
    // Zero carries no slot number, h names a slot that is no longer live, and the last two ask for
    // slots 65535 and 9029, beyond this small table.
    for (zlv::GlobalHandle bad : {0u, h, 0xFFFFFFFFu, 0x12345u}) {
        EXPECT_EQ(zlv::GlobalLock(bad), nullptr) << bad;
        EXPECT_FALSE(zlv::GlobalUnlock(bad)) << bad;
        EXPECT_FALSE(zlv::GlobalFree(bad)) << bad;
        EXPECT_FALSE(zlv::GlobalReAlloc(bad, 10)) << bad;
        EXPECT_EQ(zlv::GlobalSize(bad), 0u) << bad;
    }
    // The freed slot is reused with a new generation: the old handle still does not reach it.
    zlv::GlobalHandle again = zlv::GlobalAlloc(16);
    EXPECT_NE(again, h);
    EXPECT_EQ(zlv::GlobalLock(h), nullptr);
    zlv::GlobalFree(again);
    EXPECT_EQ(zlv::GlobalLiveBlocks(), before);
}

} // namespace
