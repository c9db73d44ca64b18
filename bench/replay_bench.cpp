// The golden calls replayed as ./test replays them (`zlvo --replay FILE --fast --headless`, one
// process each): the set's seconds and the events replayed per second, beside a baseline of a plain
// loop that reads the same files and walks their events, with the ratio as a counter.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "callrec.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> GoldenCalls() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ZELVO_GOLDEN_DIR))
        if (entry.path().extension() == ".zrec") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// One replay in a process of its own, its output dropped; true when it agreed.
bool Replay(const std::string& file) {
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "ZELVO_NO_SOUND=1"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZELVO_CLIENT_PROGRAM, replay = "--replay", fast = "--fast", headless = "--headless";
    std::string path = file;
    char* argv[] = {program.data(), replay.data(), path.data(), fast.data(), headless.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_GoldenSetReplay(benchmark::State& state) {
    const std::vector<std::string> files = GoldenCalls();
    std::size_t events = 0;
    for (const std::string& f : files) {
        std::string error;
        const auto r = callrec::ReadFile(f, error);
        if (!r) {
            state.SkipWithError(error.c_str());
            return;
        }
        events += r->events.size();
    }
    double replaySeconds = 0, baseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const std::string& f : files) {
            if (!Replay(f)) {
                state.SkipWithError(("the replay of " + f + " did not agree").c_str());
                return;
            }
        }
        replaySeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        // The baseline: the same files read and checked, and every event's bytes touched.
        const auto t1 = Clock::now();
        std::size_t bytes = 0;
        for (const std::string& f : files) {
            std::string error;
            const auto r = callrec::ReadFile(f, error);
            for (const callrec::Event& e : r->events) bytes += e.bytes.size() + static_cast<std::size_t>(e.kind);
        }
        benchmark::DoNotOptimize(bytes);
        baseSeconds += std::chrono::duration<double>(Clock::now() - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["calls"] = static_cast<double>(files.size());
    state.counters["events"] = static_cast<double>(events);
    state.counters["set_s"] = replaySeconds / n;
    state.counters["events_per_s"] = replaySeconds > 0 ? static_cast<double>(events) * n / replaySeconds : 0;
    state.counters["baseline_ms"] = 1000 * baseSeconds / n;
    state.counters["baseline_events_per_s"] = baseSeconds > 0 ? static_cast<double>(events) * n / baseSeconds : 0;
    state.counters["vs_baseline"] = baseSeconds > 0 ? replaySeconds / baseSeconds : 0;
}
BENCHMARK(BM_GoldenSetReplay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
