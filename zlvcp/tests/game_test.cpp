// Tests of the crossword game's window: a shipped puzzle filled with the keyboard and the mouse,
// checked, closed and reopened where it was left; a damaged puzzle refused; the commands back to the
// client's frame; and the game started by the client's own call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "game_window.h"
#include "grid_view.h"
#include "session/companion_link.h"
#include "session/companion_programs.h"
#include "testing/companion_fixture.h"
#include "ui/bitmaps.h"
#include "ui/frame_access.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "zlv/atomic_file.h"

using namespace zlvcp;

namespace {

char g_program[] = "zlvcp_tests";
// Run for its effect during start-up, ahead of the tests; the value itself is not read.
[[maybe_unused]] const bool g_environment = zlvo::test::UseCompanionEnvironment(g_program);

// The client's frame as the game's commands reach it.
class RecordingFrame : public QWidget, public zlvo::CommandTarget {
public:
    // Records the command instead of acting on it, so a test can compare ids, values and order.
    std::intptr_t OnCommand(int id, const zlvo::CmdArg& arg) override {
        commands.push_back({id, arg.value});
        return 0;
    }
    std::vector<std::pair<int, std::intptr_t>> commands;
};

// Gives each test a copy of the shipped puzzle to play and save, leaving the one in the source
// tree alone.
class GameTest : public zlvo::test::CompanionTest {
protected:
    void SetUp() override {
        m_answer = zlvo::kIdYes;
        CompanionTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        QDir().mkpath(QStringLiteral("clips"));
        // QFile::copy does not overwrite, so this also fails if a copy from an earlier test is
        // still there.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVO_SOURCE_DIR "/data/clips/tvterms.xwd"),
                                QStringLiteral("clips/tvterms.xwd")));
        // The copy takes over the source's permissions, which may be read-only.
        QFile::setPermissions(QStringLiteral("clips/tvterms.xwd"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

// Does nothing unless ZELVO_SCREENSHOT_DIR is set, and a failed save does not fail the test.
void SaveScreenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("ZELVO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// The solution of a clue's word.
QString Answer(const Puzzle& p, const Clue& c) {
    QString s;
    // Reads the solution letters, not the entered ones, so the result is the same before and after
    // typing. The column advances for an across word, the row for a down word.
    for (int i = 0; i < c.length; ++i) s += QChar::fromLatin1(p.At(c.across ? c.row : c.row + i, c.across ? c.col + i : c.col).actual);
    return s;
}

// x comes from the column and y from the row: the cell at row 2, column 1 has its centre 1.5 cells
// from the left and 2.5 from the top.
QPoint CellCentre(int row, int col) {
    return {col * GridView::kCellSize + GridView::kCellSize / 2, row * GridView::kCellSize + GridView::kCellSize / 2};
}

} // namespace

// The first window lives in an inner block, so it has saved and gone before the second opens. The
// fill count and cursor position are declared outside to be compared with what the second window
// restores.
TEST_F(GameTest, FilledWordsAreKeptWhenTheGameIsReopened) {
    int filled = 0, row = 0, col = 0;
    QString firstDown;
    {
        GameWindow w{FrameLink()};
        w.show();
        ASSERT_TRUE(w.OpenPuzzle(QStringLiteral("./clips/tvterms.xwd")));
        // The title ends with the program's name, which the desktop would otherwise add a second time.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("tvterms.xwd - Zelvo Online TV Crossword"));
        // A reference to the window's own puzzle, so the checks below see what typing changes.
        Puzzle& p = *w.CurrentPuzzle();
        GridView* grid = w.Grid();
        // The first across word typed in lower case from its first cell.
        const Clue across = p.Clues().front();
        ASSERT_TRUE(across.across);
        // Opening has to select the first clue by itself, as the typing below starts without a
        // click.
        EXPECT_EQ(grid->CurrentClue(), 0);
        QTest::keyClicks(grid, Answer(p, across).toLower());
        // A click on a down word's first cell, then a second click there turns to down.
        int down = -1;
        // Looks for a down word whose first cell also lies in an across word, so that the cell has
        // two directions to turn between.
        for (std::size_t i = 0; i < p.Clues().size() && down < 0; ++i)
            if (!p.Clues()[i].across && p.ClueAt(p.Clues()[i].row, p.Clues()[i].col, true) >= 0) down = static_cast<int>(i);
        ASSERT_GE(down, 0);
        const Clue& d = p.Clues()[static_cast<std::size_t>(down)];
        QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(d.row, d.col));
        if (grid->Across()) QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(d.row, d.col));
        EXPECT_EQ(grid->CurrentClue(), down);
        firstDown = Answer(p, d);
        // A wrong last letter, found by Check Word and mended with Backspace.
        QString typed = firstDown;
        // Z is wrong unless the answer ends in Z, in which case A is. The other letters stay
        // right, so only the last cell should be marked.
        typed[typed.size() - 1] = typed.back() == QLatin1Char('Z') ? QLatin1Char('A') : QLatin1Char('Z');
        QTest::keyClicks(grid, typed);
        w.CheckWord();
        const int lastRow = d.row + d.length - 1;
        EXPECT_TRUE(p.At(lastRow, d.col).flags & kFlagWrong);
        // The mark goes only if the right letter lands in that same last cell, so this also tests
        // where Backspace leaves the cursor.
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClick(grid, firstDown.back().toLatin1());
        EXPECT_FALSE(p.At(lastRow, d.col).flags & kFlagWrong);
        // Tab goes on to the next clue.
        QTest::keyClick(grid, Qt::Key_Tab);
        EXPECT_EQ(grid->CurrentClue(), down + 1);
        // Taken after Tab, so the position to be restored is in the next clue and not where the
        // typing stopped.
        row = grid->Row(), col = grid->Col();
        filled = p.FilledCount();
        // The two words cross in one cell, which must be counted once: words of 5 and 4 letters
        // fill 8 cells.
        EXPECT_EQ(filled, across.length + d.length - 1);
        EXPECT_TRUE(w.IsDirty());
        SaveScreenshot(w, "zlvcp.png");
        EXPECT_TRUE(w.close()); // saves
    }
    // A finished save has renamed its temporary file away.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("clips/tvterms.xwd.new")));
    GameWindow again{FrameLink()};
    again.show();
    // No path is passed: the second window must know it from what the first one stored.
    ASSERT_TRUE(again.OpenLastPuzzle());
    EXPECT_EQ(again.PuzzlePath(), QStringLiteral("./clips/tvterms.xwd"));
    const Puzzle& p = *again.CurrentPuzzle();
    EXPECT_EQ(p.FilledCount(), filled);
    EXPECT_EQ(std::pair(again.Grid()->Row(), again.Grid()->Col()), std::pair(row, col));
    // Every entered letter is the solution's, and the check is remembered in the score.
    int checked = 0;
    for (int r = 0; r < p.Dimension(); ++r)
        for (int c = 0; c < p.Dimension(); ++c) {
            const Cell& cell = p.At(r, c);
            if (cell.entered) {
                EXPECT_EQ(cell.entered, cell.actual);
            }
            checked += (cell.flags & kFlagChecked) != 0;
        }
    EXPECT_GT(checked, 0);
    // All entered letters are right by now and the grid is not full, so there is no bonus: 8
    // filled cells of which 4 were checked give 80 - 8 = 72. The mended letter still pays for its
    // check.
    EXPECT_EQ(p.ComputeScore(), filled * kPointsPerLetter - checked * kCheckCost);
    EXPECT_TRUE(again.StatusText().contains(QStringLiteral("Filled %1 of").arg(filled))) << again.StatusText().toStdString();
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GameTest, DamagedPuzzleIsRefusedWithItsFault) {
    std::string bytes;
    ASSERT_TRUE(zlv::ReadWholeFile("clips/tvterms.xwd", bytes));
    // Cuts into the last clue's text while its record keeps the full length, so Load finds the
    // text running past the end of the file.
    ASSERT_TRUE(zlv::WriteFileAtomic("clips/broken.xwd", bytes.substr(0, bytes.size() - 5)));
    GameWindow w{FrameLink()};
    EXPECT_FALSE(w.OpenPuzzle(QStringLiteral("./clips/broken.xwd")));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("broken.xwd cannot be played: a clue text is cut short")))
        << m_messages[0].toStdString();
    // A refused file must leave no half-loaded puzzle in the window.
    EXPECT_EQ(w.CurrentPuzzle(), nullptr);
}

TEST_F(GameTest, CommandsReachTheClientsFrame) {
    RecordingFrame frame;
    QStringList opened;
    zlvo::SetMainFrame(&frame, nullptr);
    zlvo::SetClipItemOpener([&opened](const QString& path) { opened << path; });
    // FrameLink below is given the same number, so its commands come to this listener.
    ASSERT_TRUE(zlvo::ListenForCompanions(4242, nullptr));
    // These two files really exist, so their refusal below is due to their kind or place and not
    // to their absence.
    ASSERT_TRUE(zlv::WriteFileAtomic("clips/notes.txt", "x"));
    ASSERT_TRUE(zlv::WriteFileAtomic("outside.vur", "x"));

    const FrameLink link(4242);
    QString error;
    ASSERT_TRUE(link.Restart(&error)) << error.toStdString();
    ASSERT_TRUE(link.OpenClip(QStringLiteral("./clips/tvterms.xwd"), &error)) << error.toStdString();
    // Commands arrive through the event loop, so it is run until both are in. The rounds are
    // limited, so a lost command fails the comparisons below instead of hanging the test.
    for (int i = 0; i < 100 && (frame.commands.empty() || opened.isEmpty()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    // The whole list is compared, so a repeated or extra command fails too.
    EXPECT_EQ(frame.commands, (std::vector<std::pair<int, std::intptr_t>>{{3181, 1}}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("./clips/tvterms.xwd")});

    // Only the two commands, and only items of the clips folder.
    for (const char* line : {"3181 2", "1004 1", "clip ./clips/notes.txt", "clip ./outside.vur",
                             "clip ./clips/../outside.vur", "clip ./clips/missing.vur", "clip /etc/passwd"})
        EXPECT_FALSE(zlvo::RunCompanionCommand(line)) << line;
    // A link made without a number has no frame to reach, even while a listener is running.
    EXPECT_FALSE(FrameLink().Restart(&error));
    // The opener refers to a local list and the frame is a local object, so both are withdrawn
    // before they go out of scope.
    zlvo::SetClipItemOpener({});
    zlvo::SetMainFrame(nullptr, nullptr);
}

TEST_F(GameTest, TheClientStartsTheGameWithItsFrameAndAPuzzle) {
    const QString snapshot = m_dir.filePath(QStringLiteral("started.png"));
    // Set in this process for the started game to inherit.
    qputenv("ZELVO_COMPANION_SNAPSHOT", snapshot.toLocal8Bit());
    QString error;
    const bool started = zlvo::StartCrossword(4243, QStringLiteral("./clips/tvterms.xwd"), &error);
    // Unset before the assertion, so a failed start does not leave it behind for later tests.
    qunsetenv("ZELVO_COMPANION_SNAPSHOT");
    ASSERT_TRUE(started) << error.toStdString();
    // The game is a separate process, so the test can only watch for its file: up to 300 * 100 ms,
    // or 30 seconds.
    for (int i = 0; i < 300 && !QFileInfo::exists(snapshot); ++i) QThread::msleep(100);
    const QImage picture(snapshot);
    ASSERT_FALSE(picture.isNull()) << "zlvcp saved no picture";
    EXPECT_TRUE(picture.text(QStringLiteral("Title")).startsWith(QStringLiteral("tvterms.xwd - ")))
        << picture.text(QStringLiteral("Title")).toStdString();
    // The picture carries the frame number as text, which shows that the number passed to
    // StartCrossword reached the game.
    EXPECT_EQ(picture.text(QStringLiteral("Frame")), QStringLiteral("4243"));
}
