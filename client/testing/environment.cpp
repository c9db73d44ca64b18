// The test environment of client test programs and the temporary folder.
#include "testing/environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/startup.h"

namespace zlvo::test {

namespace {
// Gives a test program a private folder, an application and, if asked, a started shell.
// UseTestEnvironment hands gtest an Environment whose SetUp runs before the first case and whose
// TearDown undoes the steps after the last. TestRoot returns this path, which is empty until SetUp
// has made the folder.
std::filesystem::path g_root;

class Environment final : public ::testing::Environment {
public:
    explicit Environment(TestEnvironment options) : m_options(std::move(options)) {}
    void SetUp() override {
        char name[] = "/tmp/zlvo-tests-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        g_root = name;
        // The variables are set before the application, shell and areas start, so code reading
        // them there finds the private folders.
        setenv("ZELVO_HOME", (g_root / "home").c_str(), 1);
        setenv("ZELVO_CONFIG", (g_root / "config").c_str(), 1);
        setenv("ZELVO_NO_SOUND", "1", 1);
        std::filesystem::create_directories(g_root / "config");
        // QApplication keeps references to argc and argv, so both must outlive this method.
        static int argc = 1;
        static std::string program;
        program = m_options.program;
        static char* argv[] = {program.data(), nullptr};
        m_app = new QApplication(argc, argv);
        if (m_options.shell) {
            QString error;
            ASSERT_TRUE(EnterWorkingDirectory(InstalledDataDir(), &error)) << error.toStdString();
            ASSERT_TRUE(StartShell());
            m_bShellStarted = true;
        }
        for (void (*area)() : m_options.areas) area();
        if (m_options.setUp) m_options.setUp();
    }
    void TearDown() override {
        if (m_options.tearDown) m_options.tearDown();
        // The flag is set only after StartShell succeeds, so a failed start is not followed by a
        // stop.
        if (m_bShellStarted) StopShell();
        delete m_app;
        m_app = nullptr;
        std::filesystem::current_path("/");
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    }

private:
    TestEnvironment m_options;
    QApplication* m_app = nullptr;
    bool m_bShellStarted = false;
};
} // namespace

bool UseTestEnvironment(TestEnvironment environment) {
    ::testing::AddGlobalTestEnvironment(new Environment(std::move(environment)));
    // gtest owns the environment from here and deletes it.
    return true;
}

const std::filesystem::path& TestRoot() { return g_root; }

TempFolder::TempFolder(const char* prefix) {
    std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
    // mkdtemp fills in the X characters in place; on failure the path stays empty and the
    // destructor removes nothing.
    if (mkdtemp(name.data())) m_path = name;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

} // namespace zlvo::test
