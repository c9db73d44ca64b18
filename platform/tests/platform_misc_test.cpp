// Tick arithmetic across the wrap, directory seeding, and starting programs without a shell.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "zlv/dirs.h"
#include "zlv/program.h"
#include "zlv/ticks.h"

namespace {

namespace fs = std::filesystem;

// Exercises three small platform services against the live system. Tick checks feed fixed values
// on either side of the 32-bit wrap, then a real wait. The directory test builds a source and a
// target tree under the temp folder, points the environment at them and seeds twice. The program
// test starts a real process and looks for the file it creates. Paths carry the process id, so
// parallel runs stay apart.
TEST(Ticks, ArithmeticAcrossTheWrap) {
    // Unsigned subtraction wraps: 0x00000100 - 0xFFFFFF00 is 0x200 modulo 2^32.
    EXPECT_EQ(zlv::TicksBetween(0xFFFFFF00u, 0x00000100u), 0x200u);
    // 0x10 lies 0x20 ticks past 0xFFFFFFF0, although it is the smaller number.
    EXPECT_TRUE(zlv::TickReached(0x00000010u, 0xFFFFFFF0u));
    EXPECT_FALSE(zlv::TickReached(0xFFFFFFF0u, 0x00000010u));
    std::uint32_t a = zlv::TickCount();
    zlv::WaitMs(20);
    EXPECT_GE(zlv::TicksBetween(a, zlv::TickCount()), 20u);
}

TEST(Dirs, EnvironmentOverridesAndSeedingNeverOverwrites) {
    fs::path root = fs::temp_directory_path() / ("zlv_dirs_" + std::to_string(::getpid()));
    fs::create_directories(root / "from" / "clips");
    std::ofstream(root / "from" / "therules.txt") << "rules";
    std::ofstream(root / "from" / "clips" / "a.vur") << "clip";
    fs::create_directories(root / "to");
    // The target already holds its own copy, which seeding must leave alone.
    std::ofstream(root / "to" / "therules.txt") << "mine";

    ::setenv("ZELVO_HOME", (root / "to").c_str(), 1);
    ::setenv("ZELVO_CONFIG", (root / "cfg").c_str(), 1);
    EXPECT_EQ(zlv::DataDir(), (root / "to").string());
    EXPECT_EQ(zlv::ConfigDir(), (root / "cfg").string());

    // Two files are in the source but only clips/a.vur is absent from the target, so the count is
    // 1.
    EXPECT_EQ(zlv::SeedDirectory((root / "from").string(), (root / "to").string()), 1);
    std::string mine;
    std::getline(std::ifstream(root / "to" / "therules.txt"), mine);
    EXPECT_EQ(mine, "mine");
    EXPECT_TRUE(fs::exists(root / "to" / "clips" / "a.vur"));
    // Nothing is absent any more, so a second run copies 0 files.
    EXPECT_EQ(zlv::SeedDirectory((root / "from").string(), (root / "to").string()), 0);
    fs::remove_all(root);
}

TEST(Program, StartsFromArgumentVectorWithoutShell) {
    fs::path marker = fs::temp_directory_path() / ("zlv_prog_" + std::to_string(::getpid()));
    fs::remove(marker);
    // The argument is passed as one word: a shell would have split it and run the second command.
    std::string arg = (marker.string() + "; echo injected");
    std::string error;
    ASSERT_TRUE(zlv::StartProgram({"touch", arg}, &error)) << error;
    fs::path injected = marker.string() + "; echo injected";
    // The file may appear after StartProgram has returned, so poll for up to 100 * 20 ms = 2 s.
    for (int i = 0; i < 100 && !fs::exists(injected); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(injected));
    // A shell would have cut the word at the semicolon and touched this shorter name.
    EXPECT_FALSE(fs::exists(marker));
    fs::remove(injected);

    EXPECT_FALSE(zlv::StartProgram({"/no/such/program"}, &error));
    EXPECT_NE(error.find("/no/such/program"), std::string::npos);
    EXPECT_FALSE(zlv::StartProgram({}, &error));
}

} // namespace
