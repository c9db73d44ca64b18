// The viewer tests' environment: the shared test environment with the pages and viewer areas.
#include "testing/environment.h"
#include "viewer_fixture.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_viewer();

namespace zlvo::viewer {

const std::filesystem::path& g_root = test::TestRoot();

namespace {
[[maybe_unused]] const bool g_environment =
    test::UseTestEnvironment({"viewer_tests", true, {&ZlvoInitArea_pages, &ZlvoInitArea_viewer}, {}, {}});
} // namespace

} // namespace zlvo::viewer
