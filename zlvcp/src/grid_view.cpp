// The crossword grid control.
#include "grid_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/resources.h"

namespace zlvcp {

namespace {
// Shows a Puzzle as a grid of cells and lets the player fill it by keyboard and mouse. Handlers
// turn keys and clicks into calls of MoveTo, which moves the cursor, or Puzzle::Enter, which
// changes a letter. After SetPuzzle has placed the cursor, it moves only through MoveTo, which
// keeps it on white cells, repaints, renews the accessible text and emits cursorMoved. The letters
// live in the Puzzle, which is only pointed to, so it must stay alive until SetPuzzle is given
// another one or null.
const QColor kCursorColour(255, 255, 0);    // the cell under the cursor
const QColor kWordColour(170, 210, 255);    // the rest of the word being filled
const QColor kWrongColour(204, 0, 0);
const QColor kLetterColour(0, 0, 128);
} // namespace

GridView::GridView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Crossword grid"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void GridView::SetPuzzle(Puzzle* puzzle) {
    m_puzzle = puzzle;
    m_row = m_col = 0;
    m_across = true;
    // Must come before UpdateDescription, which reads the cell under the cursor: (0, 0) may be
    // black, while the first cell of a clue is white.
    FirstWhite();
    updateGeometry();
    update();
    UpdateDescription();
    emit cursorMoved();
}

QSize GridView::sizeHint() const {
    const int dim = m_puzzle ? m_puzzle->Dimension() : 13;
    // The extra pixel holds the right and bottom lines of the frame: 13 cells need 13 * 30 + 1 =
    // 391.
    return {dim * kCellSize + 1, dim * kCellSize + 1};
}

void GridView::FirstWhite() {
    if (!m_puzzle) return;
    if (!m_puzzle->Clues().empty()) {
        const Clue& c = m_puzzle->Clues().front();
        m_row = c.row, m_col = c.col, m_across = c.across;
    }
}

int GridView::CurrentClue() const {
    if (!m_puzzle) return -1;
    // Worked out from the cursor on each call and not stored, so it cannot fall out of step with
    // the position or direction.
    int clue = m_puzzle->ClueAt(m_row, m_col, m_across);
    return clue;
}

void GridView::MoveTo(int row, int col, bool across) {
    // A target outside the grid or on a black cell is ignored without a signal, so callers such as
    // mousePressEvent may pass unchecked positions.
    if (!m_puzzle || row < 0 || col < 0 || row >= m_puzzle->Dimension() || col >= m_puzzle->Dimension()) return;
    if (m_puzzle->At(row, col).Black()) return;
    m_row = row, m_col = col;
    // A cell in a word of one direction only takes that direction.
    if (m_puzzle->ClueAt(row, col, across) < 0) across = !across;
    m_across = across;
    update();
    UpdateDescription();
    emit cursorMoved();
}

void GridView::SelectClue(int clue) {
    if (!m_puzzle || clue < 0 || clue >= static_cast<int>(m_puzzle->Clues().size())) return;
    const Clue& c = m_puzzle->Clues()[static_cast<std::size_t>(clue)];
    // Start at the first empty cell of the word, else its first cell.
    for (int i = 0; i < c.length; ++i) {
        // Only one coordinate moves with i: for a down clue at (2, 3), i = 2 looks at (4, 3).
        const int r = c.across ? c.row : c.row + i, col = c.across ? c.col + i : c.col;
        if (m_puzzle->At(r, col).entered == 0) {
            MoveTo(r, col, c.across);
            return;
        }
    }
    MoveTo(c.row, c.col, c.across);
}

void GridView::Type(char letter) {
    if (!m_puzzle || !m_puzzle->Enter(m_row, m_col, letter)) return;
    // Emitted before the cursor moves on, so a slot still finds it on the cell just typed in.
    emit entered();
    // On to the next cell of the word.
    const int r = m_row + (m_across ? 0 : 1), c = m_col + (m_across ? 1 : 0);
    // At the end of a word the cursor stays where it is. MoveTo is not called then, so the new
    // letter needs its own update().
    if (r < m_puzzle->Dimension() && c < m_puzzle->Dimension() && !m_puzzle->At(r, c).Black()) MoveTo(r, c, m_across);
    else update();
}

void GridView::Step(int dr, int dc) {
    if (!m_puzzle) return;
    int r = m_row + dr, c = m_col + dc;
    // Passes over black cells to the next white one; if the edge comes first, the cursor stays.
    while (r >= 0 && c >= 0 && r < m_puzzle->Dimension() && c < m_puzzle->Dimension()) {
        if (!m_puzzle->At(r, c).Black()) {
            // A sideways step asks for across and an upright one for down. MoveTo turns this round
            // if the cell has no such word.
            MoveTo(r, c, dr == 0);
            return;
        }
        r += dr, c += dc;
    }
}

void GridView::NextClue(int delta) {
    if (!m_puzzle || m_puzzle->Clues().empty()) return;
    const int n = static_cast<int>(m_puzzle->Clues().size());
    const int current = CurrentClue();
    // In C++ the remainder of a negative number is not positive, hence the added n: with 10 clues,
    // one back from clue 0 gives (-1 % 10 + 10) % 10 = 9. With no current clue it goes to clue 0.
    SelectClue(((current < 0 ? 0 : current + delta) % n + n) % n);
}

bool GridView::event(QEvent* event) {
    // Tab and Shift+Tab go from clue to clue while the grid has the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Caught here because QWidget::event uses these keys to move the focus, so keyPressEvent
        // would come too late.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            NextClue(key->key() == Qt::Key_Tab ? 1 : -1);
            return true;
        }
    }
    return QWidget::event(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (!m_puzzle) return QWidget::keyPressEvent(event);
    const QString text = event->text();
    switch (event->key()) {
    case Qt::Key_Left: Step(0, -1); return;
    case Qt::Key_Right: Step(0, 1); return;
    case Qt::Key_Up: Step(-1, 0); return;
    case Qt::Key_Down: Step(1, 0); return;
    case Qt::Key_Space: MoveTo(m_row, m_col, !m_across); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: NextClue(1); return;
    case Qt::Key_Delete:
        if (m_puzzle->Enter(m_row, m_col, 0)) emit entered();
        update();
        return;
    case Qt::Key_Backspace: {
        // Clears the cell; on an empty cell, steps back first.
        if (m_puzzle->At(m_row, m_col).entered == 0) Step(m_across ? 0 : -1, m_across ? -1 : 0);
        // m_row and m_col are read after the step, so this clears the cell stepped to. If Step
        // found none, the same empty cell is cleared again.
        if (m_puzzle->Enter(m_row, m_col, 0)) emit entered();
        update();
        return;
    }
    default: break;
    }
    if (text.size() == 1 && text[0].isLetter() && text[0].toLatin1() != 0 &&
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        // Keys held with Ctrl, Alt or Meta never get here and go to the base class. A letter such
        // as É passes the first test, so the range is tested again.
        const char ch = text[0].toUpper().toLatin1();
        if (ch >= 'A' && ch <= 'Z') {
            Type(ch);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!m_puzzle) return;
    // Whole-number division gives the cell: x = 95 is column 3. On a grid of 13 the last pixel, x
    // = 390, gives column 13, which MoveTo ignores.
    const int col = static_cast<int>(event->position().x()) / kCellSize;
    const int row = static_cast<int>(event->position().y()) / kCellSize;
    // A click on the cursor's cell turns the direction.
    if (row == m_row && col == m_col) MoveTo(row, col, !m_across);
    else MoveTo(row, col, m_across);
}

void GridView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int dim = m_puzzle ? m_puzzle->Dimension() : 0;
    p.fillRect(rect(), palette().window());
    if (!dim) return;
    const int clue = CurrentClue();
    const Clue* word = clue >= 0 ? &m_puzzle->Clues()[static_cast<std::size_t>(clue)] : nullptr;
    auto inWord = [&](int r, int c) {
        if (!word) return false;
        return word->across ? (r == word->row && c >= word->col && c < word->col + word->length)
                            : (c == word->col && r >= word->row && r < word->row + word->length);
    };
    QFont numberFont = zlvo::MakeFont(QStringLiteral("Arial"), 10, QFont::Normal);
    QFont letterFont = zlvo::MakeFont(QStringLiteral("Arial"), 20, QFont::Bold);
    // Asked once before the loop, since Solved goes through the cells itself.
    const bool solved = m_puzzle->Solved();
    for (int r = 0; r < dim; ++r)
        for (int c = 0; c < dim; ++c) {
            const QRect cell(c * kCellSize, r * kCellSize, kCellSize, kCellSize);
            const Cell& k = m_puzzle->At(r, c);
            if (k.Black()) {
                p.fillRect(cell, Qt::black);
                continue;
            }
            QColor fill = Qt::white;
            // The cursor's cell normally lies in the word too, so it has to be tested first to
            // keep its own colour.
            if (r == m_row && c == m_col) fill = kCursorColour;
            else if (inWord(r, c)) fill = kWordColour;
            p.fillRect(cell, fill);
            p.setPen(Qt::black);
            p.drawRect(cell);
            if (k.number) {
                p.setFont(numberFont);
                p.drawText(cell.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(k.number));
            }
            if (k.entered) {
                const bool wrong = k.flags & kFlagWrong;
                p.setFont(letterFont);
                // The wrong mark goes before the solved colour, and the colour set here is also
                // used for the stroke through the letter.
                p.setPen(wrong ? kWrongColour : (solved ? QColor(0, 128, 0) : kLetterColour));
                p.drawText(cell.adjusted(0, 4, 0, 0), Qt::AlignCenter, QString(QChar::fromLatin1(k.entered)));
                if (wrong) p.drawLine(cell.bottomLeft() + QPoint(4, -4), cell.topRight() + QPoint(-4, 4));
            }
        }
    p.setPen(Qt::black);
    p.drawRect(0, 0, dim * kCellSize, dim * kCellSize);
    // Drawn after the cells, which would otherwise paint over it. The 2 pixel inset keeps it clear
    // of the cell's border.
    if (hasFocus()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(QRect(m_col * kCellSize + 2, m_row * kCellSize + 2, kCellSize - 4, kCellSize - 4));
    }
}

void GridView::UpdateDescription() {
    if (!m_puzzle) {
        setAccessibleDescription(QStringLiteral("No puzzle is open"));
        return;
    }
    const int clue = CurrentClue();
    QString d;
    if (clue >= 0) {
        const Clue& c = m_puzzle->Clues()[static_cast<std::size_t>(clue)];
        // The arg call with two strings fills %2 and %3 in one pass, so a "%2" inside the clue's
        // text is not taken for a place to fill.
        d = QStringLiteral("%1 %2: %3. ").arg(c.number).arg(c.across ? QStringLiteral("across") : QStringLiteral("down"),
                                               QString::fromLatin1(c.text.c_str()));
    }
    const char e = m_puzzle->At(m_row, m_col).entered;
    d += QStringLiteral("Row %1, column %2, %3").arg(m_row + 1).arg(m_col + 1)
             .arg(e ? QStringLiteral("letter %1").arg(QChar::fromLatin1(e)) : QStringLiteral("empty"));
    setAccessibleDescription(d);
}

} // namespace zlvcp
