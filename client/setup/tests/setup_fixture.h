// Test fixture for the setup code that touches files: a fresh working and config directory per
// test, the shipped phone book copied in, and message boxes answered from a script.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "credentials.h"
#include "messages.h"
#include "temp_dir.h"

namespace zlvo::setup::testing {

class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "setup_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) m_app = new QApplication(argc, argv);
        ::setenv("ZELVO_CONFIG", m_config.Path().c_str(), 1);
        ASSERT_EQ(::chdir(m_work.Path().c_str()), 0);
        std::filesystem::copy_file(SETUP_DATA_DIR "/ZLVO.FBK", m_work.File("ZLVO.FBK"));
        credentials::ResetForTesting();
        credentials::SetUnavailableHandler([this](const std::string& text) { m_storeNotices.push_back(text); });
        SetMessageHook([this](const Notice& n, Buttons) {
            m_messages.push_back(n.text);
            if (m_answers.empty()) return true;
            const bool a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        SetMessageHook({});
        credentials::SetUnavailableHandler({});
        ::chdir("/");
    }

    // Skips the calling test when no credential store is reachable.
    bool NeedStore() {
        if (credentials::StoreAvailable()) return true;
        m_storeNotices.clear();
        return false;
    }

    // Every byte of every file in the working and config directories.
    std::string AllFileBytes() const {
        std::string all;
        for (const TempDir* d : {&m_work, &m_config})
            for (const auto& e : std::filesystem::recursive_directory_iterator(d->Path()))
                if (e.is_regular_file()) {
                    std::ifstream in(e.path(), std::ios::binary);
                    all += std::string(std::istreambuf_iterator<char>(in), {});
                    all += '\n';
                }
        return all;
    }

    TempDir m_work;
    TempDir m_config;
    std::vector<std::string> m_messages;
    std::deque<bool> m_answers;
    std::vector<std::string> m_storeNotices;
    QApplication* m_app = nullptr;
};

#define SETUP_NEED_STORE()                                                                                      \
    do {                                                                                                        \
        if (!NeedStore())                                                                                       \
            GTEST_SKIP() << "No credential store is reachable (run the tests through scripts/with-keyring).";  \
    } while (0)

} // namespace zlvo::setup::testing
