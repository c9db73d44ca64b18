// The crossword game's window.
#include "game_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "grid_view.h"
#include "ui/bitmaps.h"
#include "ui/colours.h"
#include "ui/message_box.h"
#include "ui/resources.h"
#include "zlv/profile.h"

namespace zlvcp {

namespace {

constexpr int kBanner = 1476; // the Fun & Games banner: the game belongs to that department
// Counted in calls of Tick, so time spent with the window in the background does not count.
constexpr int kAutoSaveSeconds = 30;
const QString kCaption = QStringLiteral("Zelvo Online TV Crossword");

// Number 7, text "Bar owner" and length 3 give "7. Bar owner (3)".
QString ClueLine(const Clue& c) {
    return QStringLiteral("%1. %2 (%3)").arg(c.number).arg(QString::fromLatin1(c.text.c_str())).arg(c.length);
}

// Minutes are not carried into hours, and seconds are padded to two digits: 125 gives "2:05" and
// 3725 gives "62:05".
QString Clock(long seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Builds the widgets, then the menus, then the connections, and starts the clock. No puzzle is
// open afterwards: m_puzzle stays null until OpenPuzzle succeeds, so methods reachable before that
// have to allow for it. The widgets belong to their Qt parents, and the m_ pointers to them own
// nothing.
GameWindow::GameWindow(FrameLink link, QWidget* parent) : QMainWindow(parent), m_link(link) {
    setObjectName(QStringLiteral("zlvcpGame"));
    setWindowTitle(kCaption);
    const zlvo::SharedResources& r = zlvo::Shared();

    auto* central = new QWidget(this);
    auto* root = new QVBoxLayout(central);
    root->setContentsMargins(12, 8, 12, 8);
    auto* top = new QHBoxLayout;
    auto* banner = new QLabel(central);
    banner->setPixmap(QPixmap::fromImage(zlvo::LibraryImage(kBanner)));
    banner->setAccessibleName(QStringLiteral("Fun and Games"));
    m_title = new QLabel(central);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(r.hfSans16Bold);
    m_title->setAccessibleName(QStringLiteral("Puzzle"));
    top->addWidget(banner);
    top->addSpacing(16);
    top->addWidget(m_title, 1);
    root->addLayout(top);

    m_clue = new QLabel(central);
    // Clue text comes from the puzzle file, and a QLabel left to itself would render anything that
    // looks like markup. Plain text shows it as written.
    m_clue->setTextFormat(Qt::PlainText);
    m_clue->setFont(r.hfSans15Bold);
    m_clue->setWordWrap(true);
    // Keeps room for the clue even when it is empty or short, so the grid below does not jump as
    // the cursor moves.
    m_clue->setMinimumHeight(40);
    m_clue->setAccessibleName(QStringLiteral("Current clue"));
    root->addWidget(m_clue);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_grid = new GridView(central);
    left->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* checks = new QHBoxLayout;
    const struct { const char* text; void (GameWindow::*slot)(); } buttons[] = {
        {"Check &Letter", &GameWindow::CheckLetter},
        {"Check &Word", &GameWindow::CheckWord},
        {"Check &Grid", &GameWindow::CheckGrid},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), central);
        button->setAccessibleName(QString::fromLatin1(b.text).remove(QLatin1Char('&')));
        // A mouse click does not take the focus from the grid. Keyboard use of the button can,
        // which is why the handler below hands it back.
        button->setFocusPolicy(Qt::TabFocus);
        // The slot is captured by value because the buttons table is local and gone by the time a
        // click arrives.
        connect(button, &QPushButton::clicked, this, [this, slot = b.slot]() {
            (this->*slot)();
            m_grid->setFocus();
        });
        checks->addWidget(button);
    }
    left->addLayout(checks);
    left->addStretch(1);
    body->addLayout(left);

    auto* lists = new QVBoxLayout;
    auto* acrossLabel = new QLabel(QStringLiteral("&Across"), central);
    m_across = new QListWidget(central);
    m_across->setAccessibleName(QStringLiteral("Across clues"));
    m_across->setWordWrap(true);
    acrossLabel->setBuddy(m_across);
    auto* downLabel = new QLabel(QStringLiteral("&Down"), central);
    m_down = new QListWidget(central);
    m_down->setAccessibleName(QStringLiteral("Down clues"));
    m_down->setWordWrap(true);
    downLabel->setBuddy(m_down);
    for (QLabel* l : {acrossLabel, downLabel}) l->setFont(r.hfSans14);
    lists->addWidget(acrossLabel);
    lists->addWidget(m_across, 1);
    lists->addWidget(downLabel);
    lists->addWidget(m_down, 1);
    body->addLayout(lists, 1);
    root->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(central);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(r.hfSans14);
    m_status->setAccessibleName(QStringLiteral("Time and score"));
    // Reserves the width of a long status text, so the message beside it stays put while the time
    // and score change.
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(QStringLiteral("Time 0000:00   Score 00000   Filled 000 of 000")));
    m_message = new QLabel(central);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAccessibleName(QStringLiteral("Message"));
    m_message->setWordWrap(true);
    bottom->addWidget(m_status);
    bottom->addSpacing(20);
    bottom->addWidget(m_message, 1);
    root->addLayout(bottom);
    setCentralWidget(central);
    zlvo::LightColours(central);
    // Without this a plain child widget does not paint its own background, and the pattern brush
    // set below would not show.
    central->setAutoFillBackground(true);
    // The palette is read after LightColours has run, so only the Window brush is replaced and the
    // colours it set are kept.
    QPalette pal = central->palette();
    pal.setBrush(QPalette::Window, r.hbrPattern);
    central->setPalette(pal);

    BuildMenus();

    connect(m_grid, &GridView::cursorMoved, this, &GameWindow::ShowCursor);
    connect(m_grid, &GridView::entered, this, &GameWindow::Entered);
    // itemClicked fires for the user's clicks only. ShowCursor changes the current row from code,
    // so it does not come back here and select the clue again. A signal such as currentRowChanged
    // would make the two call each other.
    for (QListWidget* list : {m_across, m_down})
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            m_grid->SelectClue(item->data(Qt::UserRole).toInt());
            m_grid->setFocus();
        });
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    // A skipped tick holds back the automatic save as well as the time, since Tick does both.
    connect(m_clock, &QTimer::timeout, this, [this]() {
        // The clock runs while the player has the game in front.
        if (isActiveWindow() && !isMinimized()) Tick();
    });
    m_clock->start();
    UpdateStatus();
    resize(900, 600);
}

// Members are destroyed before the child widgets, so the puzzle is freed while m_grid still
// exists. GridView's destructor must not use the pointer it got from SetPuzzle.
GameWindow::~GameWindow() = default;

void GameWindow::BuildMenus() {
    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    game->addAction(QStringLiteral("&Open Puzzle..."), QKeySequence::Open, this, &GameWindow::ChoosePuzzle);
    // The confirmation belongs to the menu command alone. Saves made by the clock, on closing or
    // on solving go through SavePuzzle directly and do not show it.
    game->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this]() {
        if (SavePuzzle()) Report(QStringLiteral("Your progress is saved."));
    });
    game->addSeparator();
    game->addAction(QStringLiteral("Check &Letter"), QKeySequence(Qt::CTRL | Qt::Key_L), this, &GameWindow::CheckLetter);
    game->addAction(QStringLiteral("Check &Word"), QKeySequence(Qt::CTRL | Qt::Key_K), this, &GameWindow::CheckWord);
    game->addAction(QStringLiteral("Check &Grid"), QKeySequence(Qt::CTRL | Qt::Key_G), this, &GameWindow::CheckGrid);
    game->addAction(QStringLiteral("Start O&ver"), this, &GameWindow::StartOver);
    game->addSeparator();
    m_mediaAction = game->addAction(QStringLiteral("Show the Puzzle's &Clip"), this, &GameWindow::ShowMedia);
    m_restartAction = game->addAction(QStringLiteral("&Restart the Game"), this, &GameWindow::RestartGame);
    // The link is fixed at construction, so this is decided once. The clip action below starts
    // disabled and is set again for each puzzle opened.
    m_restartAction->setEnabled(m_link.HasFrame());
    game->addSeparator();
    game->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&How to Play"), QKeySequence::HelpContents, this, &GameWindow::HowToPlay);
    m_mediaAction->setEnabled(false);
}

bool GameWindow::OpenPuzzle(const QString& path) {
    // The file is loaded into a separate object, so a failed load leaves the open puzzle, its path
    // and the settings as they were.
    auto next = std::make_unique<Puzzle>();
    std::string error;
    if (!Puzzle::Load(QFile::encodeName(path).toStdString(), next.get(), &error)) {
        zlvo::ShowMessage(this,
                          QStringLiteral("The puzzle %1 cannot be played: %2.\nChoose another puzzle with Open Puzzle "
                                         "in the Game menu.")
                              .arg(QFileInfo(path).fileName(), QString::fromStdString(error)),
                          kCaption, zlvo::MsgIcon::Error);
        return false;
    }
    if (m_puzzle && m_dirty) SavePuzzle();
    // The cursor saved with the last puzzle, to go on where the player left it.
    const QByteArray encoded = QFile::encodeName(path);
    // This must be read before LastPuzzle is rewritten below. After that write every puzzle would
    // look like the one played last and receive another puzzle's cursor.
    const bool again = zlv::profile::GetString(kSettingsFile, "zlvcp", "LastPuzzle", "") == encoded.constData();
    // sscanf leaves a default in place for each number it cannot read. "3,7,0" means row 3, column
    // 7, direction down.
    int row = -1, col = -1, across = 1;
    if (again)
        std::sscanf(zlv::profile::GetString(kSettingsFile, "zlvcp", "Cursor", "").c_str(), "%d,%d,%d", &row, &col, &across);
    // The old puzzle is freed here while the grid still points to it. Nothing between this line
    // and SetPuzzle may process events or repaint.
    m_puzzle = std::move(next);
    m_path = path;
    m_dirty = false;
    // A puzzle that was already solved when opened counts as announced, so the next letter typed
    // does not bring up the congratulations again.
    m_announced = m_puzzle->Solved();
    m_ticksSinceSave = 0;
    zlv::profile::WriteString(kSettingsFile, "zlvcp", "LastPuzzle", encoded.constData());
    m_title->setText(QStringLiteral("TV Crossword: ") + QFileInfo(path).completeBaseName());
    // The program's name goes last: the desktop adds it to any title that does not end with it.
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + kCaption);
    m_mediaAction->setEnabled(!m_puzzle->MediaPath().empty());
    m_grid->SetPuzzle(m_puzzle.get());
    if (again) m_grid->MoveTo(row, col, across != 0);
    FillClues();
    // Called explicitly because the lists have just been refilled. A cursor signal sent during
    // SetPuzzle or MoveTo would have found the previous puzzle's items.
    ShowCursor();
    UpdateStatus();
    Report(m_puzzle->FilledCount() ? QStringLiteral("Welcome back: your letters are where you left them.")
                                   : QStringLiteral("Click a square or a clue and type the answer."));
    m_grid->setFocus();
    return true;
}

// Tries the remembered file first, then the clips folder in name order until one opens. A file
// that fails shows its own message from OpenPuzzle, and the search goes on.
bool GameWindow::OpenLastPuzzle() {
    const std::string last = zlv::profile::GetString(kSettingsFile, "zlvcp", "LastPuzzle", "");
    // decodeName reverses the encodeName applied when OpenPuzzle stored the path.
    if (!last.empty() && QFileInfo::exists(QFile::decodeName(last.c_str()))) {
        if (OpenPuzzle(QFile::decodeName(last.c_str()))) return true;
    }
    const QStringList found = QDir(QStringLiteral("clips")).entryList({QStringLiteral("*.xwd")}, QDir::Files, QDir::Name);
    for (const QString& name : found)
        if (OpenPuzzle(QStringLiteral("./clips/") + name)) return true;
    Report(QStringLiteral("No puzzle was found in the clips folder. Open one with Open Puzzle in the Game menu."));
    return false;
}

bool GameWindow::SavePuzzle() {
    // Having nothing to save counts as success, so RestartGame can go on without a puzzle.
    if (!m_puzzle) return true;
    std::string error;
    if (!m_puzzle->Save(QFile::encodeName(m_path).toStdString(), &error)) {
        zlvo::ShowMessage(this,
                          QStringLiteral("Your progress could not be saved in %1: %2.\nCheck that the disk has room and "
                                         "the file may be written.")
                              .arg(m_path, QString::fromStdString(error)),
                          kCaption, zlvo::MsgIcon::Error);
        return false;
    }
    // Reached only after a successful write. After a failure m_dirty stays set, and closeEvent
    // still knows there are letters to lose.
    m_dirty = false;
    m_ticksSinceSave = 0;
    RememberCursor();
    return true;
}

// Writes "row,col,across", the form OpenPuzzle reads back: row 3, column 7, down becomes "3,7,0".
// One cursor is kept, for the last puzzle only.
void GameWindow::RememberCursor() {
    const std::string cursor = std::to_string(m_grid->Row()) + "," + std::to_string(m_grid->Col()) + "," +
                               (m_grid->Across() ? "1" : "0");
    zlv::profile::WriteString(kSettingsFile, "zlvcp", "Cursor", cursor.c_str());
}

void GameWindow::FillClues() {
    m_across->clear();
    m_down->clear();
    if (!m_puzzle) return;
    const auto& clues = m_puzzle->Clues();
    for (std::size_t i = 0; i < clues.size(); ++i) {
        auto* item = new QListWidgetItem(ClueLine(clues[i]));
        // The item carries its index in Clues(), because its row in the list is a different
        // number. With clues across, across, down, the down clue is row 0 of its list but index 2.
        item->setData(Qt::UserRole, static_cast<int>(i));
        (clues[i].across ? m_across : m_down)->addItem(item);
    }
}

// Shows the clue under the cursor and highlights it in its list. A negative index means the cursor
// has no clue, and the text is then cleared.
void GameWindow::ShowCursor() {
    const int clue = m_grid->CurrentClue();
    if (!m_puzzle || clue < 0) {
        m_clue->clear();
        return;
    }
    const Clue& c = m_puzzle->Clues()[static_cast<std::size_t>(clue)];
    m_clue->setText(QStringLiteral("%1 %2: %3").arg(c.number).arg(c.across ? QStringLiteral("Across") : QStringLiteral("Down"),
                                                   QString::fromLatin1(c.text.c_str())));
    for (QListWidget* list : {m_across, m_down}) {
        // True for the list that matches the clue's direction. For a down clue, m_across gives
        // true == false, so it is skipped, and m_down gives false == false, so it is searched.
        const bool mine = (list == m_across) == c.across;
        if (!mine) {
            // Drops the old highlight in the other list, so only one clue looks current.
            list->setCurrentRow(-1);
            continue;
        }
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == clue) list->setCurrentRow(i);
    }
}

QString GameWindow::StatusText() const {
    if (!m_puzzle) return QStringLiteral("No puzzle open");
    return QStringLiteral("Time %1   Score %2   Filled %3 of %4")
        .arg(Clock(m_puzzle->Seconds()))
        .arg(m_puzzle->ComputeScore())
        .arg(m_puzzle->FilledCount())
        .arg(m_puzzle->WhiteCount());
}

void GameWindow::UpdateStatus() { m_status->setText(StatusText()); }

void GameWindow::Report(const QString& text) { m_message->setText(text); }

// Runs after each change the player makes in the grid. The message is cleared first, since the
// result of an earlier check no longer describes the grid.
void GameWindow::Entered() {
    m_dirty = true;
    m_grid->update();
    UpdateStatus();
    Report(QString());
    if (!m_announced && m_puzzle->Solved()) {
        // Set before the save and the message box, because the box runs its own event loop. It
        // stays set until StartOver or another puzzle, so retyping a letter in a solved grid does
        // not congratulate twice.
        m_announced = true;
        SavePuzzle();
        Report(QStringLiteral("Solved!"));
        zlvo::ShowMessage(this,
                          QStringLiteral("Congratulations! You solved the puzzle in %1 with a score of %2.")
                              .arg(Clock(m_puzzle->Seconds()))
                              .arg(m_puzzle->ComputeScore()),
                          kCaption, zlvo::MsgIcon::Information);
    }
}

void GameWindow::CheckLetter() {
    if (!m_puzzle) return;
    const int wrong = m_puzzle->CheckCell(m_grid->Row(), m_grid->Col());
    // Checking costs points even though no letter changes, and the score is kept in the file, so a
    // check has to be saved too.
    m_dirty = true;
    // The empty square is tested first, so the result of CheckCell is reported only where there is
    // a letter.
    Report(m_puzzle->At(m_grid->Row(), m_grid->Col()).entered == 0 ? QStringLiteral("Type a letter before checking it.")
           : wrong ? QStringLiteral("That letter is wrong.") : QStringLiteral("That letter is right."));
    m_grid->update();
    UpdateStatus();
}

void GameWindow::CheckWord() {
    if (!m_puzzle) return;
    const int wrong = m_puzzle->CheckWord(m_grid->CurrentClue());
    m_dirty = true;
    Report(wrong ? QStringLiteral("%1 letter(s) of this word are wrong.").arg(wrong)
                 : QStringLiteral("No wrong letters in this word."));
    // The check worked on the puzzle directly, without going through the grid widget, so the grid
    // is told to repaint.
    m_grid->update();
    UpdateStatus();
}

void GameWindow::CheckGrid() {
    if (!m_puzzle) return;
    // Covers the whole grid, so it needs neither a cursor nor a current clue.
    const int wrong = m_puzzle->CheckGrid();
    m_dirty = true;
    Report(wrong ? QStringLiteral("%1 letter(s) in the grid are wrong.").arg(wrong)
                 : QStringLiteral("No wrong letters in the grid."));
    m_grid->update();
    UpdateStatus();
}

void GameWindow::Tick() {
    if (!m_puzzle) return;
    // Time stops once the puzzle is solved, and the congratulated time stays the final one.
    if (!m_puzzle->Solved()) {
        m_puzzle->SetSeconds(m_puzzle->Seconds() + 1);
        m_dirty = true;
    }
    UpdateStatus();
    // The counter advances only while there is something to save. During play each second sets
    // m_dirty, so the file is written every 30 ticks. A solved puzzle is written only if something
    // such as a check changed it.
    if (m_dirty && ++m_ticksSinceSave >= kAutoSaveSeconds) SavePuzzle();
}

void GameWindow::ChoosePuzzle() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Puzzle"), QStringLiteral("clips"),
                                                      QStringLiteral("Xword Files (*.xwd)"));
    // The path is empty when the dialog is cancelled.
    if (!path.isEmpty()) OpenPuzzle(path);
}

void GameWindow::StartOver() {
    if (!m_puzzle) return;
    if (zlvo::ShowMessage(this, QStringLiteral("Clear every letter and start this puzzle again?"), kCaption,
                          zlvo::MsgIcon::Question, zlvo::MsgButtons::YesNo) != zlvo::kIdYes)
        return;
    // Only the puzzle in memory is cleared. The file keeps the old letters until the next save.
    m_puzzle->Clear();
    m_announced = false;
    m_dirty = true;
    // The pointer is the same as before. Setting it again makes the grid start afresh on the
    // cleared puzzle.
    m_grid->SetPuzzle(m_puzzle.get());
    UpdateStatus();
}

void GameWindow::ShowMedia() {
    if (!m_puzzle || m_puzzle->MediaPath().empty()) return;
    QString error;
    // Only the file name of the stored path is used, and the clip is looked for in the clips
    // folder: "video/show.avi" becomes "./clips/show.avi".
    const QString path = QStringLiteral("./clips/") + QFileInfo(QString::fromLatin1(m_puzzle->MediaPath().c_str())).fileName();
    if (!m_link.OpenClip(path, &error))
        zlvo::ShowMessage(this, QStringLiteral("The puzzle's clip opens in Zelvo Online. ") + error, kCaption,
                          zlvo::MsgIcon::Warning);
}

void GameWindow::RestartGame() {
    // Saving comes first because the restarted game reads its progress from the file. If that
    // fails, the restart is given up and this window stays open.
    if (!SavePuzzle()) return;
    QString error;
    if (!m_link.Restart(&error)) {
        zlvo::ShowMessage(this, QStringLiteral("The game could not be restarted. ") + error, kCaption, zlvo::MsgIcon::Warning);
        return;
    }
    // Closes only after the frame has taken the command. The save has cleared m_dirty, so
    // closeEvent does not save again or ask a question.
    close();
}

void GameWindow::HowToPlay() {
    zlvo::ShowMessage(this,
                      QStringLiteral("Click a square or a clue, then type the answer. Space or a second click turns "
                                     "between across and down; the arrow keys move; Backspace clears; Tab and Enter "
                                     "go to the next clue.\n\nEach right letter scores %1 points and a solved grid "
                                     "%2 more; every square you check costs %3. Your letters, time and score are "
                                     "kept in the puzzle file, so you can stop at any time and go on later.")
                          .arg(kPointsPerLetter)
                          .arg(kSolvedBonus)
                          .arg(kCheckCost),
                      kCaption, zlvo::MsgIcon::Information);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    // The conditions run in order. Without changes there is no save, and after a good save there
    // is no question. Only a failed save asks, and any answer but Yes keeps the window open.
    if (m_puzzle && m_dirty && !SavePuzzle() &&
        zlvo::ShowMessage(this, QStringLiteral("Close the game anyway? The letters since the last save will be lost."),
                          kCaption, zlvo::MsgIcon::Question, zlvo::MsgButtons::YesNo) != zlvo::kIdYes) {
        event->ignore();
        return;
    }
    // Moving the cursor does not set m_dirty, so with nothing else to save this is what stores the
    // last position.
    if (m_puzzle) RememberCursor();
    event->accept();
}

} // namespace zlvcp
