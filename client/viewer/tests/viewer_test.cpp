// The record viewer offscreen: a host record streamed in and finished, a record file, the header
// and bar buttons, scrolling, adding to the guide, and a screenshot of a record.
#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "ui/command_ids.h"
#include "vidparse.h"
#include "viewer/record_file.h"
#include "viewer_fixture.h"
#include "zlv/atomic_file.h"

namespace zlvo::viewer {
namespace {

// A record as the host sends it: pages of CR LF lines, a caption, styles and a fixed-pitch table.
const char* const kChunks[] = {
    "~SCAPTION Horoscopes - Leo ~J ~SBOLD Leo~EBOLD (July 23 - August 22)\r\n"
    "A week for bold plans: the stars favour travel and\r\n"
    "new friendships. ~M (153,0,0) Lucky day:~N Thursday.\r\n",
    "~Z\r\n"
    "MON  8:00  News at Eight\r\n"
    "TUE  9:30  Movie of the Week\r\n"
    "~Y\r\n"
    "~K CNN ~L Cable News Network\r\n",
};

// The text goes through the frame's routing: OpenHostViewer opens the window and leaves it in the
// routing state, ViewerRecordText adds a chunk, and ViewerRecordComplete turns the stream into a
// formatted record. One text block serves both stages, with raw CR LF lines first and a single
// joined stream later.
TEST_F(ViewerTest, HostRecordStreamsAsRawLinesAndIsFinished) {
    routing::Routing().nPageCode = code::ListingsArea;
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    // The title is still the constructor's; the record's own title arrives with the first paint
    // after the record is finished.
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ZLVO Item"));

    std::string streamed;
    for (const char* chunk : kChunks) {
        routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, chunk});
        streamed += chunk;
    }
    // The chunks are joined byte for byte, CR LF included. Codes are stripped for the display but
    // stay in the stored text.
    EXPECT_EQ(viewer->Text(), streamed);
    EXPECT_FALSE(viewer->Record().bFormatted);
    // The streaming display: each line without its codes; every chunk ends a display line.
    EXPECT_EQ(viewer->Pane()->StreamedLines(),
              (QStringList{QStringLiteral("Horoscopes - Leo Leo(July 23 - August 22)"),
                           QStringLiteral("A week for bold plans: the stars favour travel and"),
                           QStringLiteral("new friendships. (153,0,0) Lucky day:Thursday."),
                           QStringLiteral("MON  8:00  News at Eight"), QStringLiteral("TUE  9:30  Movie of the Week"),
                           QStringLiteral("CNN Cable News Network")}));
    // Painting while streaming takes the branch of paintEvent that draws the raw lines and leaves
    // title and line count alone.
    Paint(viewer);

    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    EXPECT_TRUE(viewer->Record().bFormatted);
    EXPECT_EQ(viewer->Text(), JoinRecordLines(streamed));
    EXPECT_EQ(viewer->Text().find('\r'), std::string::npos);
    EXPECT_NE(viewer->Text().find("MON  8:00  News at Eight ~~ TUE"), std::string::npos);
    // StoreText resizes the block to the text plus its NUL, so the spare room from streaming is
    // given back.
    EXPECT_EQ(zlv::GlobalSize(viewer->Record().hText), viewer->Text().size() + 1);
    EXPECT_TRUE(viewer->Pane()->StreamedLines().isEmpty());

    // Title, line count, last line and scroll range are worked out in paintEvent, so the checks
    // below need this paint first.
    Paint(viewer);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral(" Horoscopes - Leo "));
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(viewer->parentWidget())->windowTitle(), viewer->windowTitle());
    EXPECT_FALSE(viewer->Record().bRecount);
    EXPECT_GE(viewer->Record().nLineCount, 4); // the "~~" codes of the table and one wrap at least
    // This holds because the count is above 2; for shorter records the last line is set to 1.
    EXPECT_EQ(viewer->Record().nLastLine, viewer->Record().nLineCount - 2);
    EXPECT_EQ(viewer->Bar()->ScrollBar()->maximum(), viewer->Record().nLastLine);
}

// A host record without a caption code is titled by its first line instead of "ZLVO Item"; the
// next record in the same viewer gives its own title.
TEST_F(ViewerTest, RecordWithoutCaptionIsTitledByItsFirstLine) {
    routing::Routing().nPageCode = code::ListingsArea;
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    // Neither record has a caption code, so the title is taken from the text. The second one
    // starts with an empty line, which is passed over in favour of "Movie of the Week".
    const char* const records[] = {"~A Star Trek: The Next Generation ~B\r\nPicard meets Q.\r\n",
                                   "\r\nMovie of the Week\r\n~Z\r\nTUE  9:30\r\n~Y\r\n"};
    // The second pass streams into a finished record: AppendChunk leaves the formatted state and
    // the block is written from its start again. The new title may replace the first because that
    // one also came from the text.
    for (const char* record : records) {
        routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, record});
        routing::RouteCommand(cmd::ViewerRecordComplete, {});
        Paint(viewer);
        const QString title = QString::fromStdString(RecordTitleFromText(viewer->Text()));
        EXPECT_FALSE(title.isEmpty()) << record;
        EXPECT_EQ(viewer->windowTitle(), title);
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(viewer->parentWidget())->windowTitle(), title);
    }
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Movie of the Week"));
}

// Two "~~" codes give a line count of 2, and 2 - 2 is not above 0, so paintEvent sets the last
// line to 1 and even this short record scrolls by one line. LoadFile takes the text as it stands,
// without JoinRecordLines.
TEST_F(ViewerTest, RecordFileIsShownFinishedAndShortOnesScrollToOne) {
    const std::string record = "~I Tonight ~J ~~ ~A 8:00~B News ~~ 9:00 Film";
    const std::string path = WriteFile("tonight.vur", record);
    ViewerWindow* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    SendCommandText(viewer, cmd::ViewerOpenFile, path.c_str());
    EXPECT_EQ(viewer->Text(), record);
    EXPECT_EQ(viewer->Record().szPath, path);
    EXPECT_TRUE(viewer->Record().bFormatted);
    EXPECT_EQ(zlv::GlobalSize(viewer->Record().hText), record.size() + 1);
    Paint(viewer);
    // LoadFile first puts the file name in the title; the paint then replaces it with the caption.
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral(" Tonight "));
    EXPECT_EQ(viewer->Record().nLineCount, 2);
    EXPECT_EQ(viewer->Record().nLastLine, 1);
    EXPECT_EQ(viewer->Bar()->ScrollBar()->maximum(), 1);
    EXPECT_TRUE(m_messages.empty());
}

// Runs the save dialog three times on one record: cancelled, failing and successful. The record's
// path changes in the last case alone, since SaveRecordAs sets it after the write has succeeded.
TEST_F(ViewerTest, SavedRecordOpensAgainWithTheSameLayout) {
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    for (const char* chunk : kChunks) routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, chunk});
    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    Paint(viewer);

    EXPECT_EQ(SendCommand(viewer, cmd::ViewerSaveAs), 0); // cancelled: nothing changes
    // The offered name is made from the window title, so the record has to be painted before
    // saving. Here " Horoscopes - Leo " gives seven characters, with an underscore for the leading
    // blank.
    EXPECT_EQ(m_offeredName, "_Horosc.vur");
    EXPECT_EQ(viewer->Record().szPath, "");

    // The folder does not exist, so the write fails and the record keeps its empty path.
    m_saveAs = (g_root / "no-such-folder" / "leo.vur").string();
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerSaveAs), 0);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Could not write file"}));
    EXPECT_EQ(viewer->Record().szPath, "");

    m_saveAs = (g_root / "leo.vur").string();
    EXPECT_EQ(SendCommand(viewer, cmd::ViewerSaveAs), 1);
    EXPECT_EQ(viewer->Record().szPath, m_saveAs);
    std::string saved;
    ASSERT_TRUE(zlv::ReadWholeFile(m_saveAs, saved));
    EXPECT_EQ(saved, viewer->Text()); // the finished text, without its NUL

    ViewerWindow* reopened = OpenViewer();
    ASSERT_NE(reopened, nullptr);
    SendCommandText(reopened, cmd::ViewerOpenFile, m_saveAs.c_str());
    Paint(reopened);
    EXPECT_EQ(reopened->Record().nLineCount, viewer->Record().nLineCount);
    EXPECT_EQ(reopened->windowTitle(), viewer->windowTitle());
    // Comparing the pictures also covers wrapping and styles, which an equal line count would not
    // show.
    EXPECT_EQ(reopened->Pane()->grab().toImage(), viewer->Pane()->grab().toImage());
}

// Each line is 98 characters plus CR LF, 100 bytes. With a first block of 24,000 bytes, the 240th
// line needs 23,900 + 100 + 1 = 24,001, so AppendText has to enlarge the block in mid-stream and
// keep what it already holds.
TEST_F(ViewerTest, StreamedTextBeyondTheFirstBlockIsKept) {
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    const std::string line = std::string(98, 'x') + "\r\n";
    std::string streamed;
    for (int i = 0; i < 300; ++i) { // 30,000 bytes, more than the 24,000 of the first block
        routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, line.c_str()});
        streamed += line;
    }
    EXPECT_EQ(viewer->Text(), streamed);
    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    EXPECT_EQ(viewer->Text(), JoinRecordLines(streamed));
    // Beyond the viewer's limit the rest of a stream is dropped, never written past the block.
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* big = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(big, nullptr);
    // 700 lines offer 70,000 bytes. The sizes checked below show the text cut at kMaxRecordBytes,
    // with one more byte in the block for the NUL.
    for (int i = 0; i < 700; ++i) routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, line.c_str()});
    EXPECT_EQ(big->Text().size(), kMaxRecordBytes);
    EXPECT_EQ(zlv::GlobalSize(big->Record().hText), kMaxRecordBytes + 1);
}

// A viewer starts watching its document when addSubWindow gives it a new parent, so the menu
// follows the active document without further calls. The installer records every kind it is asked
// for, which makes surplus installs visible as well as wrong ones.
TEST_F(ViewerTest, ActiveViewerInstallsTheViewerMenu) {
    std::vector<MenuKind> installed;
    SetMenuInstaller([&](MenuKind kind) { installed.push_back(kind); }, [] { return MenuKind::Main; });
    ViewerWindow* first = OpenViewer();
    ViewerWindow* second = OpenViewer();
    ASSERT_TRUE(first && second);
    // Drops whatever was installed while the two viewers opened, so the next check sees the switch
    // alone.
    installed.clear();
    m_frame->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(installed.back(), MenuKind::View);
    m_frame->Area()->setActiveSubWindow(nullptr);
    EXPECT_EQ(installed.back(), MenuKind::Main);

    // From one viewer to another, and to the one behind when the active one closes, the viewer menu
    // is installed once, without the main menu in between; the last one closed brings it back.
    auto* firstDoc = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    auto* secondDoc = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    m_frame->Area()->setActiveSubWindow(firstDoc);
    installed.clear();
    m_frame->Area()->setActiveSubWindow(secondDoc);
    EXPECT_EQ(installed, std::vector<MenuKind>{MenuKind::View});
    installed.clear();
    secondDoc->close();
    // WA_DeleteOnClose deletes the document through the event queue, so the queue has to run
    // before the check.
    Pump();
    EXPECT_EQ(installed, std::vector<MenuKind>{MenuKind::View});
    installed.clear();
    firstDoc->close();
    Pump();
    EXPECT_EQ(installed, std::vector<MenuKind>{MenuKind::Main});
    // The installer refers to the local vector, so it is taken out before the vector goes.
    SetMenuInstaller(nullptr, nullptr);
}

// When the file does not open, LoadFile still resizes the block to one byte and writes a NUL
// there, so the record reads as empty instead of keeping older text.
TEST_F(ViewerTest, MissingFileIsAReadError) {
    ViewerWindow* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    SendCommandText(viewer, cmd::ViewerOpenFile, (g_root / "absent.vur").c_str());
    EXPECT_EQ(m_messages, (std::vector<std::string>{"Read ERROR."}));
    EXPECT_EQ(viewer->Text(), "");
}

// Sixty "~~" codes give 60 lines and a last line of 60 - 2 = 58. The test then pushes against both
// ends of the range 0 to 58.
TEST_F(ViewerTest, ScrollingStaysWithinTheRecord) {
    std::string record;
    for (int i = 1; i <= 60; ++i) record += "Line " + std::to_string(i) + " ~~ ";
    ViewerWindow* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    SendCommandText(viewer, cmd::ViewerOpenFile, WriteFile("long.vur", record).c_str());
    Paint(viewer);
    const int last = viewer->Record().nLastLine;
    EXPECT_EQ(last, 58);
    viewer->Bar()->ScrollBar()->setValue(last); // the thumb dragged to the end
    EXPECT_EQ(viewer->Record().nTopLine, last);
    // The view is already at 58, so a further step is clamped back and nothing moves.
    QTest::keyClick(viewer->Pane(), Qt::Key_Down);
    EXPECT_EQ(viewer->Record().nTopLine, last);
    QTest::keyClick(viewer->Pane(), Qt::Key_Up);
    EXPECT_EQ(viewer->Record().nTopLine, last - 1);
    QTest::keyClick(viewer->Pane(), Qt::Key_PageUp);
    // The page starts from 57 and moves by the number of whole lines that fit in the pane's
    // height.
    EXPECT_EQ(viewer->Record().nTopLine, last - 1 - viewer->Pane()->height() / viewer->Pane()->LineHeight());
    viewer->Pane()->ScrollTo(-5);
    EXPECT_EQ(viewer->Record().nTopLine, 0);
    EXPECT_EQ(viewer->Bar()->ScrollBar()->value(), 0);
}

// A viewer copies the section from the routing state when it is built, so nPageCode has to be set
// before OpenViewer.
TEST_F(ViewerTest, HeaderButtonsFollowTheSectionAndGoOffline) {
    routing::Routing().nPageCode = code::DepartmentsArea;
    ViewerWindow* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Record().anHeader, (std::array<int, 5>{346, 350, 356, 360, 364}));
    EXPECT_EQ(viewer->Record().anHeaderPressed, (std::array<int, 5>{347, 351, 357, 361, 365}));
    for (int k = 0; k < 5; ++k) {
        PictureButton* button = Header(viewer, ViewerControl::CoverTab + k);
        ASSERT_NE(button, nullptr) << k;
        // SetHeader adds 1105 to the number in the table, so the cover button's 346 becomes bitmap
        // 1451.
        EXPECT_EQ(button->UpBitmap(), viewer->Record().anHeader[static_cast<std::size_t>(k)] + 1105);
    }
    // The cover is reached by a command to the frame, while the other four buttons send a service
    // request. That is why the request list below starts with the second button.
    Header(viewer, ViewerControl::CoverTab)->click();
    EXPECT_EQ(m_frame->commands, (std::vector<int>{cmd::FocusCover}));
    for (int k = 1; k < 5; ++k) Header(viewer, ViewerControl::CoverTab + k)->click();
    EXPECT_EQ(m_requests, (std::vector<Request>{{ReqGotoService, KeywordServiceCommand, "submenu00-1"},
                                                {ReqGotoService, KeywordServiceCommand, "submenu01-2"},
                                                {ReqGotoService, KeywordServiceCommand, "submenu02-3"},
                                                {ReqGotoService, KeywordServiceCommand, "submenu03-4"}}));
    // The hook chained by RegisterViewerClasses calls DropHeaderButtons on the open viewers. It
    // deletes the buttons at once, so no Pump is needed before looking for them.
    Shell().wentOffline();
    EXPECT_EQ(viewer->Record().nSection, code::OfflineArea);
    EXPECT_EQ(Header(viewer, ViewerControl::CoverTab), nullptr);

    routing::Routing().nPageCode = 0; // offline already: no header buttons at all
    ViewerWindow* offline = OpenViewer();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(Header(offline, ViewerControl::CoverTab + 1), nullptr);
}

// The buttons are looked up through the bar and not the viewer, because the header buttons use the
// same numbers.
TEST_F(ViewerTest, BarButtons) {
    ViewerWindow* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    for (int id : {ViewerBarButton::Print, ViewerBarButton::Save, ViewerBarButton::AddToGuide, ViewerBarButton::Cancel}) {
        auto* button = FindControlAs<PictureButton>(viewer->Bar(), id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->size().isEmpty()) << id;
    }
    EXPECT_NE(FindControlAs<QScrollBar>(viewer->Bar(), 1), nullptr);
    // Every label shows its whole text inside the bar, the long "Add to My Guide" one too.
    for (QLabel* label : viewer->Bar()->findChildren<QLabel*>()) {
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(textWidth, label->width()) << label->text().toStdString();
        EXPECT_LE(label->x() + textWidth, viewer->Bar()->width()) << label->text().toStdString();
    }
    FindControlAs<PictureButton>(viewer->Bar(), ViewerBarButton::AddToGuide)->click();
    EXPECT_EQ(m_frame->commands, (std::vector<int>{cmd::AddActiveToGuide}));
    // A QPointer turns null when its object is deleted, which lets the test see the document go.
    QPointer<QWidget> doc = viewer->parentWidget();
    FindControlAs<PictureButton>(viewer->Bar(), ViewerBarButton::Cancel)->click();
    ASSERT_FALSE(doc.isNull()); // the close is posted
    Pump();
    EXPECT_TRUE(doc.isNull());
}

// The adder gets the record's text with its codes and "~~" breaks, not the displayed form. Its
// answer picks the outcome: true leaves the viewer silent, false brings the kNotAListing message.
// The lambda reads listing by reference, so one adder serves both halves.
TEST_F(ViewerTest, AddToGuidePassesTheRecordAndExplainsNonListings) {
    const std::string record = "8:00 ~A News~B ~~ 9:00 Film";
    ViewerWindow* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    SendCommandText(viewer, cmd::ViewerOpenFile, WriteFile("listing.vur", record).c_str());
    std::vector<std::string> added;
    bool listing = true;
    SetGuideAdder([&](const char* text) {
        added.push_back(text);
        return listing;
    });
    SendCommand(viewer, cmd::ViewerAddToGuide);
    EXPECT_EQ(added, (std::vector<std::string>{record}));
    EXPECT_TRUE(m_messages.empty());
    listing = false;
    SendCommand(viewer, cmd::ViewerAddToGuide);
    EXPECT_EQ(m_messages, (std::vector<std::string>{kNotAListing}));
}

// Qt can take a string with tags for HTML. The caption has to show its tags as plain characters,
// and the labels need their format set to plain text, because a QLabel guesses the format by
// default.
TEST_F(ViewerTest, TextFromTheHostIsNeverRichText) {
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, "~I <b>Bold</b> ~J <img src=x> &amp;\r\n"});
    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    Paint(viewer);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral(" <b>Bold</b> "));
    for (QLabel* label : viewer->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// Draws the sample record with more styles and a paragraph long enough to wrap. The picture is
// written to disk when ZELVO_SCREENSHOT_DIR is set; the checks run either way.
TEST_F(ViewerTest, Screenshot) {
    routing::Routing().nPageCode = code::ListingsArea;
    routing::RouteCommand(cmd::OpenHostViewer, {});
    auto* viewer = qobject_cast<ViewerWindow*>(routing::Routing().windows.hwndHostViewer.data());
    ASSERT_NE(viewer, nullptr);
    for (const char* chunk : kChunks) routing::RouteCommand(cmd::ViewerRecordText, CmdArg{0, chunk});
    routing::RouteCommand(
        cmd::ViewerRecordText, CmdArg{0, "~~ ~STIME 8:00pm ~J ~SBIG Friends~EBIG ~SITAL (1994)~EITAL ~~ ~U Ross and Rachel\r\n"
                        "find out that a very long paragraph wraps at word boundaries within the pane, "
                        "keeping ten units clear of its edges. ~SREV Reverse~EREV and ~SUNDL underlined~EUNDL.\r\n"});
    routing::RouteCommand(cmd::ViewerRecordComplete, {});
    Pump();
    QWidget* doc = viewer->parentWidget();
    // Grabbing the document also paints the viewer and the pane inside it, so no separate Paint
    // call comes first.
    const QImage picture = doc->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        picture.save(QString::fromLocal8Bit(dir) + QStringLiteral("/viewer.png"));
    }
    // The record's text is drawn in the white pane: dark pixels inside it.
    const QImage pane = viewer->Pane()->grab().toImage();
    // A pane without text is plain white and counts 0. Gray values from 96 up are left out, so
    // faint edges of letters do not count.
    int dark = 0;
    for (int y = 0; y < pane.height(); ++y)
        for (int x = 0; x < pane.width(); ++x) dark += qGray(pane.pixel(x, y)) < 96 ? 1 : 0;
    EXPECT_GT(dark, 500);
}

} // namespace
} // namespace zlvo::viewer
