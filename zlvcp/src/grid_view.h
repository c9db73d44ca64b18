// The crossword grid control: draws the cells, numbers and letters, and takes keys and clicks.
#pragma once

#include <QWidget>

#include "puzzle.h"

namespace zlvcp {

class GridView final : public QWidget {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    void SetPuzzle(Puzzle* puzzle); // not owned; null shows an empty box
    // The cursor: a white cell and the direction of the word being filled.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    bool Across() const { return m_across; }
    void MoveTo(int row, int col, bool across);
    // The clue being filled (index into the puzzle's clues), or -1.
    int CurrentClue() const;
    // Goes to the first cell of a clue.
    void SelectClue(int clue);
    // Types a letter at the cursor and moves on along the word.
    void Type(char letter);
    QSize sizeHint() const override;
    static constexpr int kCellSize = 30;

signals:
    void cursorMoved();
    void entered(); // a letter was typed or cleared

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Step(int dr, int dc);
    void NextClue(int delta);
    void FirstWhite();
    void UpdateDescription();

    Puzzle* m_puzzle = nullptr;
    int m_row = 0, m_col = 0;
    bool m_across = true;
};

} // namespace zlvcp
