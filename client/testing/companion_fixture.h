// What the window tests of the companion programs share: the application with the bitmap library and
// the shared resources, and a fixture that runs each case in a temporary folder with message boxes logged.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "ui/bitmaps.h"
#include "ui/message_box.h"
#include "ui/resources.h"

namespace zlvo::test {

// The application of a companion program's test, made before the first case and gone after the last.
class CompanionEnvironment : public ::testing::Environment {
public:
    explicit CompanionEnvironment(char* programName) : m_programName(programName) {}
    void SetUp() override {
        static int argc = 1;
        static char* argv[] = {m_programName, nullptr};
        m_app = new QApplication(argc, argv);
        LoadBitmapLibrary();
        CreateSharedResources(PaletteFromBitmap(kBmpLogo, nullptr));
    }
    void TearDown() override { delete m_app; }

private:
    char* m_programName;
    QApplication* m_app = nullptr;
};

// Registers the environment; call once at namespace scope with the program's name.
inline bool UseCompanionEnvironment(char* programName) {
    ::testing::AddGlobalTestEnvironment(new CompanionEnvironment(programName));
    return true;
}

// Each case in a new temporary folder as the working directory; message boxes are noted in
// m_messages and answered m_answer.
class CompanionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        SetMessageHook([this](const ShownMessage& m) {
            m_messages << m.text;
            return m_answer;
        });
    }
    void TearDown() override {
        SetMessageHook({});
        QDir::setCurrent(m_old);
    }
    QTemporaryDir m_dir;
    QString m_old;
    QStringList m_messages;
    int m_answer = kIdNo;
};

} // namespace zlvo::test
