// Profile reads and global memory allocation: the calls the client makes most often.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "zlv/global_memory.h"
#include "zlv/profile.h"

// Times two platform calls apart from the rest of the client: reading one key from a temporary
// profile, and an allocate, lock, unlock and free round on a global block of 24,000. The two
// benchmarks share no state, and the profile is written and removed outside the timed loop.
static void BM_ProfileRead(benchmark::State& state) {
    std::string path = (std::filesystem::temp_directory_path() / "zlv_bench_profile.ini").string();
    {
        std::ofstream out(path);
        out << "[Zelvo Online]\n";
        // Key59, the key read below, goes in last, so a scan from the top passes the 59 others
        // first.
        for (int i = 0; i < 60; ++i)
            out << "Key" << i << "=value " << i << "\n";
    }
    char buf[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(zlv::profile::GetString(path, "Zelvo Online", "Key59", "", buf, sizeof buf));
    std::remove(path.c_str());
}
BENCHMARK(BM_ProfileRead);

static void BM_GlobalAllocLockFree(benchmark::State& state) {
    for (auto _ : state) {
        zlv::GlobalHandle h = zlv::GlobalAlloc(24000);
        benchmark::DoNotOptimize(zlv::GlobalLock(h));
        zlv::GlobalUnlock(h);
        zlv::GlobalFree(h);
    }
}
BENCHMARK(BM_GlobalAllocLockFree);
