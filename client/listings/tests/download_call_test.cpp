// Downloads against the in-process demo host paced at 19200 bit/s, with the real frame, link and
// parser, offscreen: a zipped photo arrives, unpacks and opens with its sound; every fault the host
// can inject still gives the identical file or a clean stop; Cancel and a dropped line leave nothing
// under the chosen name. ZELVO_SCREENSHOT_DIR=DIR saves the download page, the progress dialog and
// the player as PNGs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/frame.h"
#include "app/services.h"
#include "link.h"
#include "listings/download_names.h"
#include "listings/download_window.h"
#include "media/player.h"
#include "pages/area_keyword.h"
#include "routing/window_routing.h"
#include "session/dialogs.h"
#include "testing/call_fixture.h"
#include "testing/environment.h"
#include "testing/stand_in_frame.h"
#include "ui/command.h"
#include "ui/command_ids.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/requests.h"
#include "ui/settings.h"
#include "ui/sound.h"
#include "ui/window_registry.h"
#include "ui/window_util.h"
#include "vidparse.h"
#include "zlv/profile.h"
#include "zlvhost/files.h"
#include "zlvhost/host.h"

void ZlvoInitArea_pages();
void ZlvoInitArea_listings();
void ZlvoInitArea_community();
void ZlvoInitArea_media();

using namespace zlvo;
namespace fs = std::filesystem;

namespace {

// The demo host sends at 19200 bits a second, so that a download takes a few ticks.
[[maybe_unused]] const bool g_environment = test::UseTestEnvironment(
    {"download_tests", true, {&ZlvoInitArea_pages, &ZlvoInitArea_community, &ZlvoInitArea_listings, &ZlvoInitArea_media}, {}, {}});

using test::Screenshot;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const zlvhost::files::File& Offered(const std::string& name) {
    for (const auto& f : zlvhost::files::Offered())
        if (f.name == name) return f;
    throw std::runtime_error("no file " + name);
}
const zlvhost::files::File& Part(const std::string& name) {
    for (const auto& f : zlvhost::files::Parts())
        if (f.name == name) return f;
    throw std::runtime_error("no part " + name);
}

// The received file is the offered one and the zeros of the last block.
::testing::AssertionResult SameFile(const std::string& received, const std::string& offered) {
    if (received.size() < offered.size() || received.compare(0, offered.size(), offered) != 0)
        return ::testing::AssertionFailure() << "received " << received.size() << " bytes, not the offered " << offered.size();
    if (received.size() % zlvhost::files::kBlockBytes != 0 || received.find_first_not_of('\0', offered.size()) != std::string::npos)
        return ::testing::AssertionFailure() << "the padding is not zeros to a whole block";
    return ::testing::AssertionSuccess();
}

// A call to the demo host sending at 19200 bits a second, so that a download takes a few ticks.
class DownloadCallTest : public test::CallFixture {
protected:
    DownloadCallTest() {
        m_userId = "fetcher";
        m_password = "pass999";
        m_settings = {{"MyListingArea", "0"}, {"BaudRate", "2"}};
    }
    void SetUp() override {
        CallFixture::SetUp();
        if (HasFatalFailure()) return;
        zlvhost::HostOptions options = test::DemoHostOptions();
        options.pace_bps = 19200;
        zlvhost::SetDemoHostOptions(options);
        ASSERT_TRUE(settings::SetPassword("UserPSW", m_password));
        LogRequests();
        m_clips = fs::absolute(ClipDirectory().toStdString());
    }
    void TearDown() override {
        zlvhost::files::SetFaults({});
        download::SetLineWriterForTesting({});
        CallFixture::TearDown();
    }
    int AnswerMessage(const ShownMessage& m) override {
        // Run without a credential store, the client says so once: not the download's business.
        if (!m.text.contains(QStringLiteral("password store"))) m_messages.push_back(m.text.toStdString());
        return static_cast<int>(m.buttons == MsgButtons::YesNo ? kIdYes : kIdOk);
    }
    int AnswerModal(QDialog* dialog) override {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) return static_cast<int>(QDialog::Accepted);
        m_proposed = files->selectedFiles().value(0).toStdString();
        if (!m_saveAs.empty()) files->selectFile(QString::fromStdString(m_saveAs));
        return static_cast<int>(QDialog::Accepted);
    }
    bool RunUntil(const std::function<bool()>& done) { return CallFixture::RunUntil(done, 60000); }
    static bool Idle() { return !IsBusyCursor(); }
    static QWidget* Page() { return routing::Routing().windows.hwndDownloadPane.data(); }

    void SignOn() {
        PressConnect();
        ASSERT_TRUE(RunUntil([] { return routing::Routing().windows.hwndCover != nullptr && Idle(); }));
        SendCommand(m_frame, cmd::ShowCover);
        ASSERT_TRUE(RunUntil([] { return Idle(); }));
    }

    // The files area, then the download page of `name`.
    void OpenDescription(const std::string& name) {
        pages::SendServiceCommand("files");
        ASSERT_TRUE(RunUntil([] {
            auto* list = FindControlAs<QListWidget>(routing::Routing().windows.hwndHitList.data(), ctl::MainList);
            return Idle() && list && list->count() > 0;
        })) << "no files list";
        auto* list = FindControlAs<QListWidget>(routing::Routing().windows.hwndHitList.data(), ctl::MainList);
        int row = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QString::fromStdString(name + " "))) row = i;
        ASSERT_GE(row, 0) << name;
        list->setCurrentRow(row);
        SendCommand(routing::Routing().windows.hwndHitList.data(), ctl::MainList, 2);
        ASSERT_TRUE(RunUntil([] {
            auto* text = FindControlAs<QPlainTextEdit>(Page(), ctl::Heading);
            return Idle() && text && !text->toPlainText().isEmpty();
        })) << "no download page for " << name;
    }

    // Receive on the download page, saving as `saveAs` (empty: the proposed name), until the
    // transfer is over and the host's page is back.
    void Receive(const std::string& saveAs) {
        m_saveAs = saveAs;
        SendCommand(Page(), download::kIdReceive);
        ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() != nullptr; })) << "no receive dialog";
        ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() == nullptr && Idle(); })) << "the transfer did not end";
    }

    std::string m_proposed, m_saveAs;
    fs::path m_clips;
};

TEST_F(DownloadCallTest, ZippedPhotoArrivesUnpacksAndOpensWithItsSound) {
    SignOn();
    OpenDescription("sunset.zip");
    Screenshot(routing::PageDocument(routing::Routing().windows.hwndPage), QStringLiteral("download_page"));
    // The hit list gave way to the download page.
    EXPECT_FALSE(routing::Routing().windows.hwndHitList->isVisible());

    m_saveAs.clear();
    SendCommand(Page(), download::kIdReceive);
    EXPECT_EQ(m_proposed, (m_clips / "sunset.zip").string());
    ASSERT_TRUE(RunUntil([] {
        auto* d = download::CurrentReceiveDialog();
        return d && d->Percent() > 0;
    })) << "no progress";
    download::ReceiveDialog* dialog = download::CurrentReceiveDialog();
    EXPECT_EQ(m_frame->Phase(), 5);
    EXPECT_TRUE(FindControlAs<QCheckBox>(dialog, download::kIdOpenAfter)->isChecked());
    EXPECT_EQ(FindControlAs<QLabel>(dialog, download::kIdFileName)->text(), QStringLiteral("sunset.zip"));
    EXPECT_EQ(FindControlAs<QLabel>(dialog, download::kIdEstimate)->text(), QStringLiteral("< 1 min"));
    EXPECT_TRUE(fs::exists(m_clips / "sunset.zip.part")); // under its temporary name while it arrives
    EXPECT_FALSE(fs::exists(m_clips / "sunset.zip"));
    Screenshot(dialog, QStringLiteral("download_dialog"));

    // The end: the archive unpacks beside it, the photo opens in the player and its sound plays.
    ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() == nullptr && media::ThePlayerPage() && Idle(); }))
        << "the photo did not open";
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    EXPECT_TRUE(SameFile(ReadFile(m_clips / "sunset.zip"), Offered("sunset.zip").bytes));
    EXPECT_FALSE(fs::exists(m_clips / "sunset.zip.part"));
    EXPECT_EQ(ReadFile(m_clips / "sunset.bmp"), Part("sunset.bmp").bytes);
    EXPECT_EQ(ReadFile(m_clips / "sunset.wav"), Part("sunset.wav").bytes);
    EXPECT_TRUE(media::PictureFramePath(routing::PageDocument(media::ThePlayerPage())).endsWith(QStringLiteral("sunset.bmp")));
    EXPECT_TRUE(LastSoundRequested().endsWith(QStringLiteral("sunset.wav"))) << LastSoundRequested().toStdString();
    EXPECT_TRUE(Sent(ReqBusy1068));
    auto* play = FindControlAs<QAbstractButton>(media::ThePlayerPage(), media::kCmdPlay);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->text(), QStringLiteral("&Play >>"));
    Screenshot(routing::PageDocument(media::ThePlayerPage()), QStringLiteral("download_player"));

    // The same archive again: the save name and the unpacked files are there already, and both are
    // replaced only after asking.
    m_messages.clear();
    OpenDescription("sunset.zip");
    Receive((m_clips / "sunset.zip").string());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[0].find("already exists"), std::string::npos) << m_messages[0];
    EXPECT_NE(m_messages[1].find("already in"), std::string::npos) << m_messages[1];
    EXPECT_EQ(ReadFile(m_clips / "sunset.bmp"), Part("sunset.bmp").bytes);

    // Open Photo and Open Sound Bite reopen them from the clips folder.
    SendCommandText(m_frame, cmd::OpenPhoto, (m_clips / "sunset.bmp").c_str());
    EXPECT_TRUE(media::PictureFramePath(routing::PageDocument(media::ThePlayerPage())).endsWith(QStringLiteral("sunset.bmp")));
    SendCommandText(m_frame, cmd::OpenSoundBite, (m_clips / "sunset.wav").c_str());
    EXPECT_TRUE(LastSoundRequested().endsWith(QStringLiteral("sunset.wav")));
}

TEST_F(DownloadCallTest, InjectedFaultsGiveTheIdenticalFileOrACleanStop) {
    using zlvhost::files::Faults;
    const struct {
        const char* name;
        Faults faults;
        bool whole; // the file arrives whole; else nothing under the chosen name, a ".part" and a message
    } cases[] = {
        {"a bad checksum", {2, 0, 0, 0}, true},
        {"an ACK the host does not hear", {0, 2, 0, 0}, true},
        {"the host cancels after two blocks", {0, 0, 2, 0}, false},
    };
    SignOn();
    const std::string& offered = Offered("parrot.wav").bytes;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zlvhost::files::SetFaults(c.faults);
        m_messages.clear();
        const fs::path target = m_clips / ("fault" + std::to_string(++n) + ".wav");
        OpenDescription("parrot.wav");
        Receive(target.string());
        EXPECT_EQ(m_frame->Phase(), 4);
        if (c.whole) {
            EXPECT_TRUE(SameFile(ReadFile(target), offered));
            EXPECT_TRUE(m_messages.empty());
            EXPECT_TRUE(LastSoundRequested().endsWith(QString::fromStdString(target.filename().string())));
        } else {
            EXPECT_FALSE(fs::exists(target));
            EXPECT_TRUE(fs::exists(download::PartName(target.string())));
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_NE(m_messages[0].find("the service cancelled the transfer"), std::string::npos) << m_messages[0];
        }
    }

    // "Open after download" unchecked: the file arrives and stays closed, and the next transfer
    // starts with the box unchecked too.
    zlvhost::files::SetFaults({});
    OpenDescription("parrot.wav");
    m_saveAs = (m_clips / "quiet.wav").string();
    SendCommand(Page(), download::kIdReceive);
    ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() != nullptr; }));
    FindControlAs<QCheckBox>(download::CurrentReceiveDialog(), download::kIdOpenAfter)->setChecked(false);
    const QString sound = LastSoundRequested();
    ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() == nullptr && Idle(); }));
    EXPECT_TRUE(SameFile(ReadFile(m_clips / "quiet.wav"), offered));
    EXPECT_EQ(LastSoundRequested(), sound);
    OpenDescription("parrot.wav");
    m_saveAs = (m_clips / "quiet.wav").string();
    SendCommand(Page(), download::kIdReceive);
    ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() != nullptr; }));
    EXPECT_FALSE(FindControlAs<QCheckBox>(download::CurrentReceiveDialog(), download::kIdOpenAfter)->isChecked());
    FindControlAs<QCheckBox>(download::CurrentReceiveDialog(), download::kIdOpenAfter)->setChecked(true);
    ASSERT_TRUE(RunUntil([] { return download::CurrentReceiveDialog() == nullptr && Idle(); }));
}

// A file whose text holds the modem's hang-up words as a line of its own arrives whole, and the call
// stays up: only the page stream is watched for them.
TEST_F(DownloadCallTest, AFileHoldingTheModemsHangUpWordsDoesNotEndTheCall) {
    SignOn();
    const std::string& offered = Offered("tonight.vur").bytes;
    ASSERT_NE(offered.find("\r\nNO CARRIER\r\n"), std::string::npos);
    const fs::path target = m_clips / "tip.vur";
    OpenDescription("tonight.vur");
    Receive(target.string());
    EXPECT_EQ(m_frame->Phase(), 4);
    EXPECT_TRUE(SameFile(ReadFile(target), offered));
}

TEST_F(DownloadCallTest, CancelAndADroppedLineLeaveNothingUnderTheChosenName) {
    SignOn();
    // An older file of the chosen name stays as it was when the new one does not arrive whole.
    const fs::path kept = m_clips / "kept.wav";
    { std::ofstream(kept, std::ios::binary) << "old"; }

    // Cancel while the host waits for the first block's ACK (the ACK is held back).
    OpenDescription("parrot.wav");
    bool held = false;
    download::SetLineWriterForTesting([&held](const void* data, std::size_t length) {
        if (!held && length == 1 && *static_cast<const std::uint8_t*>(data) == download::kACK) {
            held = true;
            PostCommand(download::CurrentReceiveDialog(), download::kIdDialogCancel);
            return true;
        }
        return WriteLink(data, length);
    });
    const int beeps = BeepCount();
    m_messages.clear();
    Receive(kept.string());
    EXPECT_TRUE(held);
    EXPECT_EQ(ReadFile(kept), "old");
    EXPECT_TRUE(fs::exists(download::PartName(kept.string())));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(Sent(ReqBusy));
    EXPECT_EQ(m_messages.size(), 1u); // only the question whether to replace the older file
    download::SetLineWriterForTesting({});

    // The line drops in the middle of the second block: the call ends and the dialog with it.
    zlvhost::files::SetFaults({0, 0, 0, 2});
    OpenDescription("parrot.wav");
    m_messages.clear();
    m_saveAs = (m_clips / "dropped.wav").string();
    SendCommand(Page(), download::kIdReceive);
    ASSERT_TRUE(RunUntil([this] { return m_frame->Phase() == 0 && download::CurrentReceiveDialog() == nullptr; }))
        << "the call did not end";
    EXPECT_FALSE(fs::exists(m_clips / "dropped.wav"));
    EXPECT_TRUE(fs::exists(m_clips / "dropped.wav.part"));
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages[0].find("Lost Connection"), std::string::npos) << m_messages[0];
}

} // namespace
