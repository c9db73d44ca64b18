// The test environment of a client test program: the application object, a private folder for the
// user's files, the shipped data and the started shell.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace zlvo::test {

struct TestEnvironment {
    const char* program = "zlvo_tests";  // the program's name (argv[0] of the application)
    // A private home and configuration folder (ZELVO_HOME, ZELVO_CONFIG) and no sound are given
    // always; with `shell` the working directory holds the shipped data and the shell is started.
    bool shell = true;
    std::vector<void (*)()> areas;  // area start-up hooks (ZlvoInitArea_...) run after the shell starts
    std::function<void()> setUp;    // more set-up, once the application exists
    std::function<void()> tearDown; // its undoing, before the application goes
};

// Registers the program's test environment with gtest; true, so that a test file can write
//     [[maybe_unused]] const bool g_environment = UseTestEnvironment({...});
bool UseTestEnvironment(TestEnvironment environment);
// The environment's private folder (removed with everything in it when the program ends).
const std::filesystem::path& TestRoot();

// A folder under /tmp for one test, removed with everything in it when it goes.
class TempFolder {
public:
    explicit TempFolder(const char* prefix = "zlvo-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace zlvo::test
