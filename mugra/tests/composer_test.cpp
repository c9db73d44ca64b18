// Tests of the face composer's window: a saved face as the client reads and draws it, the flag after
// the client has sent the text, undo, random faces, the previews of every part, and the program
// started by the client's own call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <dlfcn.h>

#include "composer_window.h"
#include "face_file.h"
#include "routing/local_actions.h"
#include "routing/session_start.h"
#include "session/companion_programs.h"
#include "testing/companion_fixture.h"
#include "ui/bitmaps.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "ui/settings.h"
#include "zlv/atomic_file.h"
#include "zlvface.h"

using namespace mugra;

namespace {

char g_program[] = "mugra_tests";
[[maybe_unused]] const bool g_environment = zlvo::test::UseCompanionEnvironment(g_program);

class ComposerTest : public zlvo::test::CompanionTest {
protected:
    void SetUp() override {
        CompanionTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(zlv::WriteFileAtomic("active.fce", "0,\r\n0\r\n"));
    }
    static std::string Read(const char* path) {
        std::string s;
        zlv::ReadWholeFile(path, s);
        return s;
    }
};

// The face as the client draws it from a face file's first line.
QImage ClientPicture(const std::string& vector) {
    static void* lib = dlopen(ZLVFACE_LIBRARY_NAME, RTLD_NOW);
    zlvo::SetFaceLibrary(lib);
    QImage image(ZLVFACE_WIDTH, ZLVFACE_HEIGHT, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    zlvo::DrawFace(p, 0, 0, vector.c_str());
    return image;
}

void SaveScreenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

} // namespace

TEST_F(ComposerTest, SavedFaceIsWhatTheClientSendsAndDraws) {
    ComposerWindow w(QStringLiteral("viewer1.fce"));
    // A new member starts from the shipped face (ready-made face 0); parts chosen then go on a
    // starting set of features.
    EXPECT_FALSE(w.Face().composed);
    // The title ends with the program's name, which the desktop would otherwise add a second time.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("viewer1 - Zelvo Online Face Composer"));
    w.Choose(1, 3);
    w.Choose(2, 2);
    w.Choose(3, 1);
    w.Choose(12, 1);
    w.SetProfileText(QStringLiteral("I watch the late news.\n\nAnd every soap."));
    w.show();
    w.ShowCategory(3);
    SaveScreenshot(w, "mugra.png");
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("viewer1.fce.tmp")));

    const std::string content = Read("viewer1.fce");
    EXPECT_EQ(content, "0,3,2,1,1,1,1,1,1,0,0,0,1,\r\n1\r\nI watch the late news.\r\n\r\nAnd every soap.\r\n");
    const FaceFile file = ParseFaceFile(content);
    EXPECT_EQ(ParseVector(file.vector), w.Face());
    // What the window shows is what the client draws from the file.
    const QImage client = ClientPicture(file.vector);
    EXPECT_EQ(w.ShownPicture().convertToFormat(QImage::Format_RGB32),
              client.scaled(client.width() * 3, client.height() * 3, Qt::KeepAspectRatio, Qt::FastTransformation));
    EXPECT_NE(client.pixel(33, 70), QColor(Qt::magenta).rgb());

    // The client queues the text with its line breaks, and the face.
    zlvo::routing::SessionStartInput in;
    in.userId = "viewer1";
    in.faceFile = content;
    const auto requests = zlvo::routing::SessionSetupRequests(in);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2],
              (zlvo::routing::ParserRequest{1080, 0, "I watch the late news.\r\n\r\nAnd every soap."}));
    EXPECT_EQ(requests.back(), (zlvo::routing::ParserRequest{1000, 0, "0,3,2,1,1,1,1,1,1,0,0,0,1,"}));

    // Once the host has the text, the client marks it sent; saving the same text keeps it sent, a
    // new text is to be sent again.
    zlvo::routing::MarkFaceTextSent("viewer1");
    {
        ComposerWindow again(QStringLiteral("viewer1.fce"));
        EXPECT_EQ(again.Face(), w.Face());
        again.Choose(5, 4);
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(ParseFaceFile(Read("viewer1.fce")).flag, 0);
        again.SetProfileText(QStringLiteral("Only sports now."));
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(ParseFaceFile(Read("viewer1.fce")).flag, 1);
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComposerTest, UndoRandomAndUnsavedChanges) {
    ComposerWindow w(QStringLiteral("viewer2.fce"));
    const FaceVector start = w.Face();
    EXPECT_FALSE(w.Undo());
    w.Choose(0, 7);
    w.Choose(4, 2);
    EXPECT_TRUE(w.Face().composed);
    EXPECT_TRUE(w.Undo());
    EXPECT_EQ(w.Face().readyMade, 7);
    EXPECT_FALSE(w.Face().composed);
    EXPECT_TRUE(w.Undo());
    EXPECT_EQ(w.Face(), start);
    // Choices outside a part's pictures are ignored.
    w.Choose(3, kLayerInfo[2].entries);
    w.Choose(13, 1);
    EXPECT_EQ(w.Face(), start);

    w.SetSeed(7);
    for (int i = 0; i < 20; ++i) {
        w.RandomFace();
        const FaceVector& f = w.Face();
        ASSERT_TRUE(f.composed);
        for (int layer = 0; layer < kLayers; ++layer) {
            const int v = f.parts[static_cast<std::size_t>(layer)];
            EXPECT_LT(v, kLayerInfo[static_cast<std::size_t>(layer)].entries);
            if (layer < 8) {
                EXPECT_GT(v, 0) << "layer " << layer;
            }
        }
    }
    // Closing with changes asks; No closes without writing the file.
    m_answer = zlvo::kIdNo;
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("viewer2.fce")));
}

TEST_F(ComposerTest, EveryPartOffersEachOfItsPictures) {
    ComposerWindow w(QStringLiteral("viewer3.fce"));
    w.ShowCategory(0);
    EXPECT_EQ(w.PreviewCount(), kReadyMadeFaces);
    const QImage empty = FaceImage("0,0,0,0,0,0,0,0,0,0,0,0,0,");
    for (int layer = 0; layer < kLayers; ++layer) {
        w.ShowCategory(layer + 1);
        const int entries = kLayerInfo[static_cast<std::size_t>(layer)].entries;
        EXPECT_EQ(w.PreviewCount(), entries);
        // The last picture of each part exists in the library and the next does not.
        FaceVector f;
        f.parts[static_cast<std::size_t>(layer)] = entries - 1;
        EXPECT_NE(FaceImage(FormatVector(f)), empty) << kLayerInfo[static_cast<std::size_t>(layer)].name;
        std::string beyond = "0,";
        for (int i = 0; i < kLayers; ++i) beyond += (i == layer ? std::to_string(entries) : "0") + ",";
        EXPECT_EQ(FaceImage(beyond), empty) << kLayerInfo[static_cast<std::size_t>(layer)].name;
    }
}

TEST_F(ComposerTest, TheClientStartsTheComposerOnTheUsersFaceFile) {
    zlvo::settings::SetBackend({[](const char* key, const std::string& def) {
                                    return std::string(key) == "UserID" ? std::string("viewer4") : def;
                                },
                                {}, {}, {}});
    const QString snapshot = m_dir.filePath(QStringLiteral("started.png"));
    qputenv("ZELVO_COMPANION_SNAPSHOT", snapshot.toLocal8Bit());
    QString error;
    const bool started = zlvo::StartFaceComposer(true, &error);
    qunsetenv("ZELVO_COMPANION_SNAPSHOT");
    zlvo::settings::SetBackend({});
    ASSERT_TRUE(started) << error.toStdString();
    // The client copied the starting face for the new member, and the program opened that file.
    EXPECT_EQ(Read("viewer4.fce"), "0,\r\n0\r\n");
    for (int i = 0; i < 300 && !QFileInfo::exists(snapshot); ++i) QThread::msleep(100);
    const QImage picture(snapshot);
    ASSERT_FALSE(picture.isNull()) << "mugra saved no picture";
    EXPECT_TRUE(picture.text(QStringLiteral("Title")).startsWith(QStringLiteral("viewer4 - ")))
        << picture.text(QStringLiteral("Title")).toStdString();
}

