// A face composed offline, as a new member does it: saved by the composer, sent at the next call to
// the in-process demo host, and shown in the chat room beside the member's own line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/frame.h"
#include "app/services.h"
#include "community/chat_group.h"
#include "community/remote_control.h"
#include "composer_window.h"
#include "face_file.h"
#include "pages/pages.h"
#include "routing/callbacks.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "testing/call_fixture.h"
#include "testing/pages_fixture.h"
#include "ui/message_box.h"
#include "zlv/atomic_file.h"
#include "zlv/profile.h"

namespace zlvo::community {
namespace {
using pagetest::Pump;
using pagetest::Screenshot;

routing::WindowSlots& Slots() { return routing::Routing().windows; }

class FaceCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        routing::EndOfCall();
        Pump();
        routing::Routing() = routing::RoutingState{};
        for (auto [key, value] : {std::pair{"UserID", "viewer8"}, {"UserPSW", "pass888"}, {"PhoneNumber", "(212)555-0100"},
                                  {"NetworkScript", "0"}, {"FirstTimeMessage", "0"}, {"MyListingArea", "0"}})
            ASSERT_TRUE(zlv::profile::WriteUserString("Zelvo Online", key, value));
        SetServiceWaitForTesting([](std::uint32_t) {});
        SetMessageHook([this](const ShownMessage& m) {
            m_messages.push_back(m.text.toStdString());
            return static_cast<int>(kIdOk);
        });
        SetModalHook([](QDialog*) { return static_cast<int>(QDialog::Accepted); });
    }
    void TearDown() override {
        if (m_frame && m_frame->Phase() != 0) SendCommand(m_frame, 2301);
        Pump();
        delete m_frame;
        Pump();
        SetMessageHook({});
        SetModalHook({});
        SetServiceWaitForTesting({});
    }
    bool RunUntil(const std::function<bool()>& done) { return test::RunUntilAnsweringPrompts(m_frame, "pass888", done); }
    bool Idle() { return !IsBusyCursor(); }
    QWidget* RemoteControl() {
        auto* cover = dynamic_cast<pages::CoverPage*>(Slots().hwndCover.data());
        return cover ? cover->RemoteControl() : nullptr;
    }
    FrameWindow* m_frame = nullptr;
    std::vector<std::string> m_messages;
};

TEST_F(FaceCallTest, ComposedFaceShowsInTheChatRoomAtTheNextCall) {
    // Offline: the composer on the new member's face file (the client copied "active.fce" to it).
    std::string active;
    ASSERT_TRUE(zlv::ReadWholeFile("active.fce", active));
    ASSERT_TRUE(zlv::WriteFileAtomic("viewer8.fce", active));
    std::string vector;
    {
        mugra::ComposerWindow composer(QStringLiteral("viewer8.fce"));
        composer.Choose(1, 4);
        composer.Choose(2, 3);
        composer.Choose(3, 12);
        composer.Choose(9, 2);
        composer.SetProfileText(QStringLiteral("Soaps at noon.\nNews at six."));
        ASSERT_TRUE(composer.Save());
        vector = mugra::FormatVector(composer.Face());
    }

    // The call: sign on, the remote's CHAT key, the first room.
    m_frame = new FrameWindow(RealServices(), nullptr);
    m_frame->resize(800, 600);
    m_frame->show();
    m_frame->TimerTick();
    m_frame->TimerTick();
    ASSERT_TRUE(RunUntil([this] { return m_frame->SignOn() != nullptr; }));
    SendCommand(m_frame->SignOn(), 4006);
    ASSERT_TRUE(RunUntil([this] { return RemoteControl() != nullptr && Idle(); }));
    // The profile text has reached the host: the client marked it sent in the face file.
    ASSERT_TRUE(RunUntil([] {
        std::string content;
        return zlv::ReadWholeFile("viewer8.fce", content) && mugra::ParseFaceFile(content).flag == 0;
    }));
    SendCommand(RemoteControl(), 4001);
    ASSERT_TRUE(RunUntil([this] {
        auto* list = Slots().hwndChatRooms ? FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129) : nullptr;
        return Idle() && list && list->count() > 1;
    }));
    auto* rooms = FindControlAs<QListWidget>(Slots().hwndChatRooms, 2129);
    emit rooms->itemDoubleClicked(rooms->item(0));
    ASSERT_TRUE(RunUntil([this] { return Slots().hwndGroupChat != nullptr && Idle(); }));
    auto* chat = dynamic_cast<GroupChatPane*>(Slots().hwndGroupChat.data());
    ASSERT_NE(chat, nullptr);

    // Our seat holds the composed face, drawn as the composer drew it, beside our line.
    FindControlAs<QPlainTextEdit>(chat, 2162)->setPlainText(QStringLiteral("my new face"));
    SendCommand(Slots().hwndPage, 2312);
    int seat = -1;
    ASSERT_TRUE(RunUntil([&] {
        for (int i = 0; i < chat->Seats().nSeats; ++i)
            if (vector == chat->Seats().aszVector[i]) seat = i;
        return seat >= 0 && Idle() &&
               FindControlAs<QPlainTextEdit>(chat, 2178 + seat)->toPlainText().contains(QStringLiteral("my new face"));
    })) << "seat " << seat;
    EXPECT_EQ(chat->Seats().aFace[seat].convertToFormat(QImage::Format_RGB32),
              mugra::FaceImage(vector).convertToFormat(QImage::Format_RGB32));
    Screenshot(Slots().hwndPage, QStringLiteral("chat-composed-face"));
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
}

} // namespace
} // namespace zlvo::community
