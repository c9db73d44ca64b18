// Shared helpers of the questionnaire tests: the offscreen application and a temporary directory.
#pragma once

#include <string>

#include <QTemporaryDir>

namespace questtest {

// Creates the process's QApplication on first use.
void EnsureApp();

// A fresh directory that lives as long as the object; paths inside it as 8-bit strings.
class TempDir {
public:
    TempDir();
    std::string Path(const char* name) const;
    void Write(const char* name, const std::string& content) const;
    std::string Read(const char* name) const;
    bool Exists(const char* name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace questtest
