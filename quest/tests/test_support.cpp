// Shared helpers of the questionnaire tests.
#include "test_support.h"

#include <QApplication>

#include "zlv/atomic_file.h"

#include <filesystem>

namespace questtest {

// Gives the tests one QApplication per process and a temporary directory with whole-file read and
// write helpers, whose paths are joined from the directory and a plain name.
void EnsureApp() {
    static int argc = 1;
    static char name[] = "quest_tests";
    // QApplication keeps referring to argc and argv, so they are static and outlive this call.
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

TempDir::TempDir() = default;

std::string TempDir::Path(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

void TempDir::Write(const char* name, const std::string& content) const { zlv::WriteFileAtomic(Path(name), content); }

std::string TempDir::Read(const char* name) const {
    std::string content;
    zlv::ReadWholeFile(Path(name), content);
    return content;
}

bool TempDir::Exists(const char* name) const { return std::filesystem::exists(Path(name)); }

} // namespace questtest
