// The crossword game's window: grid, clue lists, checks, clock and score, progress kept in the file.
#pragma once

#include <QMainWindow>
#include <memory>

#include "frame_link.h"
#include "puzzle.h"

class QLabel;
class QListWidget;
class QTimer;

namespace zlvcp {

class GridView;

// The settings file of the game in the working directory: the last puzzle played and its cursor.
inline constexpr const char* kSettingsFile = "./zlvcp.ini";

class GameWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit GameWindow(FrameLink link, QWidget* parent = nullptr);
    ~GameWindow() override;

    // Opens a puzzle file, saving the one open before; false after telling the user why. The last
    // puzzle played opens with the cursor where it was saved.
    bool OpenPuzzle(const QString& path);
    // Opens the puzzle played last, else the first one in the clips folder; false when there is none.
    bool OpenLastPuzzle();
    // Writes the entries, time and score into the puzzle file; false after telling the user why.
    bool SavePuzzle();
    void CheckLetter();
    void CheckWord();
    void CheckGrid();
    // One second of the clock.
    void Tick();

    Puzzle* CurrentPuzzle() { return m_puzzle.get(); }
    GridView* Grid() { return m_grid; }
    QString PuzzlePath() const { return m_path; }
    QString StatusText() const;
    bool IsDirty() const { return m_dirty; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void FillClues();
    void ShowCursor();
    void UpdateStatus();
    void Entered();
    void ChoosePuzzle();
    void StartOver();
    void ShowMedia();
    void RestartGame();
    void HowToPlay();
    void Report(const QString& text);
    void RememberCursor();

    FrameLink m_link;
    std::unique_ptr<Puzzle> m_puzzle;
    QString m_path;
    bool m_dirty = false;
    bool m_announced = false;
    int m_ticksSinceSave = 0;

    QLabel* m_title = nullptr;
    QLabel* m_clue = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_message = nullptr;
    GridView* m_grid = nullptr;
    QListWidget* m_across = nullptr;
    QListWidget* m_down = nullptr;
    QTimer* m_clock = nullptr;
    QAction* m_mediaAction = nullptr;
    QAction* m_restartAction = nullptr;
};

} // namespace zlvcp
