// Tests of the player page offscreen: photos, sound bites with and without their picture, files
// that are missing or broken, reuse of the one page, Close, and a screenshot.
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <unistd.h>

#include "media/player.h"
#include "testing/environment.h"
#include "ui/bitmaps.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/sound.h"
#include "zlv/atomic_file.h"
#include "zlv/bitmap.h"

void ZlvoInitArea_media();

namespace zlvo::media {
namespace {


[[maybe_unused]] const bool g_environment = test::UseTestEnvironment({"media_tests", false, {}, [] {
    LoadBitmapLibrary();
    ZlvoInitArea_media();
}, [] { FreeBitmapLibrary(); }});

void Pump() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A picture of `width` x `height`: left half red, right half blue, saved at `path`.
void WritePicture(const std::string& path, int width, int height, int bitsPerPixel = 0) {
    zlv::Bitmap bitmap(width, height, zlv::Rgb(200, 30, 30));
    bitmap.FillRect(width / 2, 0, width - width / 2, height, zlv::Rgb(30, 30, 200));
    const std::vector<std::uint8_t> bytes = zlv::EncodeBmpFile(bitmap, bitsPerPixel);
    ASSERT_TRUE(zlv::WriteFileAtomic(path, std::string(bytes.begin(), bytes.end())));
}
void WriteSound(const std::string& path) { ASSERT_TRUE(zlv::WriteFileAtomic(path, "RIFF....WAVEfmt ")); }

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto dir = test::TestRoot() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir / "clips");
        std::filesystem::current_path(dir);
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            EXPECT_EQ(m.icon, MsgIcon::Warning);
            return kIdOk;
        });
        m_frame = new QMainWindow;
        m_area = new QMdiArea(m_frame);
        m_frame->setCentralWidget(m_area);
        m_frame->resize(900, 700);
        SetMainFrame(m_frame, m_area);
        m_frame->show();
    }
    void TearDown() override {
        SetMessageHook({});
        SetMainFrame(nullptr, nullptr);
        delete m_frame;
        Pump();
    }

    // Opens through the frame command as the menus and the clip library do.
    PlayerPage* Open(int command, const std::string& path) {
        EXPECT_TRUE(RunFrameCommand(command, CmdArg{0, path.c_str()}));
        Pump();
        return ThePlayerPage();
    }
    static QRect Geometry(const QWidget* page, int id) {
        const QWidget* control = FindControl(page, id);
        return control ? control->geometry() : QRect();
    }
    static PictureWindow* Picture(const QWidget* page) {
        const QWidget* frame = FindControl(page, kIdPictureFrame);
        return frame ? frame->findChild<PictureWindow*>() : nullptr;
    }
    static QString TitleText(const QWidget* page) {
        const auto* label = FindControlAs<QLabel>(page, kIdTitle);
        return label ? label->text() : QString();
    }

    QMainWindow* m_frame = nullptr;
    QMdiArea* m_area = nullptr;
    std::vector<std::string> m_messages;
};

TEST_F(PlayerTest, OpensAPhoto) {
    WritePicture("clips/tonight.bmp", 100, 80);
    PlayerPage* page = Open(cmd::OpenPhoto, "clips/tonight.bmp");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(page->parentWidget()->windowTitle(), QStringLiteral("tonight.bmp"));
    EXPECT_EQ(PictureFramePath(page), QStringLiteral("clips/tonight.bmp"));
    // Close, no Play (no sound bite), the title where Play would be.
    EXPECT_EQ(Geometry(page, kCmdClose), QRect(80, 380, 80, 16));
    EXPECT_EQ(FindControl(page, kCmdPlay), nullptr);
    EXPECT_EQ(Geometry(page, kIdTitle), QRect(180, 380, 120, 16));
    EXPECT_EQ(TitleText(page), QStringLiteral("tonight.bmp"));
    // The picture window fits the picture with its border; the frame is at least 240 wide and
    // centred 20 pixels above the middle of the page.
    PictureWindow* picture = Picture(page);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(102, 82));
    const QRect frame = Geometry(page, kIdPictureFrame);
    EXPECT_EQ(frame.size(), QSize(240, 84));
    EXPECT_EQ(frame.topLeft(), QPoint((page->width() - 240) / 2, (page->height() - 84) / 2 - 20));
    EXPECT_TRUE(PictureLoaded());
    // Drawn with its colours: red on the left, blue on the right.
    const QImage shown = picture->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(10, 40)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(shown.pixel(90, 40)), QColor(30, 30, 200));
}

// A file that carries a clip-library title ("~I ... ~J" near its end) is titled by it.
TEST_F(PlayerTest, ClipTitleNamesThePage) {
    WritePicture("clips/late.bmp", 40, 30);
    {
        std::ofstream out("clips/late.bmp", std::ios::binary | std::ios::app);
        out << "~I The Late Show ~J";
    }
    PlayerPage* page = Open(cmd::OpenPhoto, "clips/late.bmp");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget()->windowTitle(), QStringLiteral("The Late Show"));
}

TEST_F(PlayerTest, LargePhotosAreClipped) {
    WritePicture("clips/wide.bmp", 640, 480, 24);
    PlayerPage* page = Open(cmd::OpenPhoto, "clips/wide.bmp");
    ASSERT_NE(page, nullptr);
    PictureWindow* picture = Picture(page);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(422, 342));
    EXPECT_EQ(Geometry(page, kIdPictureFrame).size(), QSize(424, 344));
    EXPECT_EQ(picture->Data().header.nWidth, 640);
    // Only the top-left part that the window shows is kept: red up to x 320, blue after.
    const QImage& kept = picture->Data().picture;
    EXPECT_EQ(kept.size(), QSize(420, 340));
    EXPECT_EQ(QColor(kept.pixel(0, 0)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(kept.pixel(400, 339)), QColor(30, 30, 200));
    EXPECT_FALSE(PaletteIndexed()); // 24 bits: no colour table
}

TEST_F(PlayerTest, PhotoWithItsSoundBitePlaysAtOnce) {
    // Two dots: the companion is named from the part before the first one.
    WritePicture("clips/late.show.bmp", 60, 40);
    WriteSound("clips/late.wav");
    PlayerPage* page = Open(cmd::OpenPhoto, "clips/late.show.bmp");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Geometry(page, kCmdPlay), QRect(180, 380, 80, 16));
    EXPECT_EQ(FindControlAs<QPushButton>(page, kCmdPlay)->text(), QStringLiteral("&Play >>"));
    EXPECT_EQ(Geometry(page, kIdTitle), QRect(280, 380, 120, 16));
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("clips/late.wav"));
    // Play again from the button.
    WriteSound("clips/other.wav");
    PlaySound(QStringLiteral("clips/other.wav"));
    FindControlAs<QPushButton>(page, kCmdPlay)->click();
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("clips/late.wav"));
}

TEST_F(PlayerTest, SoundBiteShowsItsPictureOrTheDefault) {
    struct Case {
        const char* name;
        bool companion;       // clips/bite.bmp exists
        bool defaultPicture;  // default.bmp exists in the working directory
        const char* shown;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"with its picture", true, true, "clips/bite.bmp", {}},
        {"without a picture", false, true, "default.bmp", {}},
        {"without a picture or the default", false, false, "default.bmp", {"Can't open file 'default.bmp'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        std::filesystem::remove("clips/bite.bmp");
        std::filesystem::remove("default.bmp");
        WriteSound("clips/bite.wav");
        if (c.companion) WritePicture("clips/bite.bmp", 50, 50);
        if (c.defaultPicture) WritePicture("default.bmp", 70, 70);
        PlayerPage* page = Open(cmd::OpenSoundBite, "clips/bite.wav");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(PictureFramePath(page), QStringLiteral("clips/bite.wav"));
        ASSERT_NE(Picture(page), nullptr);
        EXPECT_EQ(Picture(page)->Data().szPath, c.shown);
        EXPECT_EQ(PictureLoaded(), c.messages.empty());
        // Play is always there and the sound bite plays at once.
        EXPECT_NE(FindControl(page, kCmdPlay), nullptr);
        EXPECT_EQ(LastSoundRequested(), QStringLiteral("clips/bite.wav"));
        EXPECT_EQ(TitleText(page), QStringLiteral("bite.wav"));
    }
}

TEST_F(PlayerTest, SoundBiteWithDotsInItsNamePlaysItself) {
    WriteSound("clips/late.show.wav");
    WritePicture("clips/late.bmp", 20, 20);
    PlayerPage* page = Open(cmd::OpenSoundBite, "clips/late.show.wav");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LastSoundRequested(), QStringLiteral("clips/late.show.wav"));
    EXPECT_EQ(Picture(page)->Data().szPath, "clips/late.bmp"); // the picture named before the first dot
}

TEST_F(PlayerTest, MissingOrBrokenFilesGiveAClearMessage) {
    ASSERT_TRUE(zlv::WriteFileAtomic("clips/broken.bmp", "this is not a picture at all"));
    WritePicture("clips/cut.bmp", 40, 40, 8);
    {
        std::string bytes;
        ASSERT_TRUE(zlv::ReadWholeFile("clips/cut.bmp", bytes));
        bytes.resize(bytes.size() - 200);
        ASSERT_TRUE(zlv::WriteFileAtomic("clips/cut.bmp", bytes));
    }
    struct Case {
        const char* path;
        const char* message;
        bool loaded;
    };
    const Case cases[] = {
        {"clips/missing.bmp", "Can't open file 'clips/missing.bmp'", false},
        {"clips/broken.bmp", "clips/broken.bmp is not a Legitimate DIB File!", false},
        {"clips/cut.bmp", "Could not draw DIB scans!", true}, // the rows read are shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_messages.clear();
        PlayerPage* page = Open(cmd::OpenPhoto, c.path);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(m_messages, std::vector<std::string>{c.message});
        // The frame stays, with an empty picture window, and the page can be closed.
        ASSERT_NE(Picture(page), nullptr);
        EXPECT_EQ(PictureLoaded(), c.loaded);
        EXPECT_EQ(Picture(page)->Data().picture.isNull(), !c.loaded);
        EXPECT_NE(FindControl(page, kCmdClose), nullptr);
    }
}

TEST_F(PlayerTest, OnePageReusedThenClosed) {
    WritePicture("clips/a.bmp", 30, 30);
    WritePicture("clips/b.bmp", 30, 30);
    WriteSound("clips/a.wav");
    PlayerPage* first = Open(cmd::OpenPhoto, "clips/a.bmp");
    ASSERT_NE(FindControl(first, kCmdPlay), nullptr);
    PlayerPage* second = Open(cmd::OpenPhoto, "clips/b.bmp");
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_area->subWindowList().size(), 1);
    EXPECT_EQ(second->parentWidget()->windowTitle(), QStringLiteral("b.bmp"));
    // The previous picture's controls went with its frame.
    EXPECT_EQ(second->findChildren<PictureFrame*>().size(), 1);
    EXPECT_EQ(FindControl(second, kCmdPlay), nullptr);
    EXPECT_EQ(second->findChildren<QPushButton*>().size(), 1);
    EXPECT_EQ(PictureFramePath(second), QStringLiteral("clips/b.bmp"));
    // Close posts a close request: the page goes, and the next opening makes a new one.
    FindControlAs<QPushButton>(second, kCmdClose)->click();
    Pump();
    EXPECT_EQ(ThePlayerPage(), nullptr);
    EXPECT_TRUE(m_area->subWindowList().isEmpty());
    EXPECT_FALSE(PictureLoaded());
    EXPECT_NE(Open(cmd::OpenPhoto, "clips/a.bmp"), nullptr);
}

TEST_F(PlayerTest, AddToClipLibraryNeedsAShownFile) {
    // Without a player page there is no file to add: nothing happens.
    std::intptr_t result = -1;
    EXPECT_TRUE(RunFrameCommand(cmd::AddPictureToClips, CmdArg{}, &result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PlayerTest, Screenshot) {
    // The sound bite without its picture, showing the shipped default picture.
    const std::string shipped = std::string(ZELVO_SOURCE_DIR) + "/data/default.bmp";
    std::filesystem::copy_file(shipped, "default.bmp");
    WriteSound("clips/theme.wav");
    PlayerPage* page = Open(cmd::OpenSoundBite, "clips/theme.wav");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(m_messages.empty());
    ASSERT_NE(Picture(page), nullptr);
    EXPECT_EQ(Picture(page)->Data().header.nWidth, 320);
    const QImage shot = page->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The background art surrounds the picture frame.
    EXPECT_NE(QColor(shot.pixel(page->width() / 2, page->height() / 2 - 20)), QColor(Qt::black));
    if (const char* dir = std::getenv("ZELVO_SCREENSHOT_DIR"))
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("player_page.png")));
}

} // namespace
} // namespace zlvo::media
