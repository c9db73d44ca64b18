// The viewer tests' environment: a scratch home, the shell started, the pages and viewer areas
// registered.
#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/startup.h"
#include "viewer_fixture.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_viewer();

namespace zlvo::viewer {

std::filesystem::path g_root;

namespace {

class ViewerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        char name[] = "/tmp/zlvo-viewer-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        static int argc = 1;
        static char arg0[] = "viewer_tests";
        static char* argv[] = {arg0, nullptr};
        m_app = new QApplication(argc, argv);
        QString error;
        ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
        ASSERT_TRUE(StartShell());
        ZlvoInitArea_pages();
        ZlvoInitArea_viewer();
    }
    void TearDown() override {
        StopShell();
        delete m_app;
        std::filesystem::current_path("/");
        std::filesystem::remove_all(g_root);
    }

  private:
    QApplication* m_app = nullptr;
};
[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ViewerEnvironment);

} // namespace
} // namespace zlvo::viewer
