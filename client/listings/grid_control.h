// The grid control "ZELVO:GRIDCONROL" in its three uses: the scrollable cell area of programme
// boxes, the time header above it and the channel column to its left, which follow the cell
// area's scrolling.
#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <optional>
#include <string>
#include <vector>

#include "listings/grid_rules.h"
#include "ui/command.h"

namespace zlvo::listings {

// The labels of the grid's time header (one per column) and channel column (one per row).
namespace GridLabel {
enum : int { FirstChannel = 1000, FirstTime = 2000 };
}

class GridControl;

// One programme box: an owner-drawn button whose control id is its cell number (0..200).
class GridCell final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridCell)
public:
    GridCell(int cell, GridControl* area, QWidget* canvas);
    int Cell() const { return m_nCell; }
    void SetNow(bool now);
    bool IsNow() const { return m_bNow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int m_nCell;
    GridControl* m_area;
    bool m_bNow = false;
};

class GridControl final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridControl)
public:
    enum class Kind { Cells, Header, Channels };
    // A control of `kind` for a timetable of `shape`. The cell area starts with its hidden text
    // list 2000 and empty scroll ranges.
    GridControl(Kind kind, const GridGeometry& geometry, const GridShape& shape, QWidget* parent);
    Kind ControlKind() const { return m_kind; }

    // WM_USER + 1 (1025): value = span in half hours, text = the cell's text.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // Adds a cell; false once 201 cells exist.
    bool AddCell(int span, const char* text);
    // A bordered static text, white on blue (the header's times, the column's channels).
    void AddLabel(int id, const QRect& place, const QString& text);

    // The header and channel column that follow this cell area.
    void SetFollowers(GridControl* header, GridControl* channels);
    // Scroll positions in pixels, clamped to the ranges; the followers move with them.
    void ScrollTo(int horizontal, int vertical);
    int HorizontalPosition() const;
    int VerticalPosition() const;
    int HorizontalRange() const { return m_nHRange; }
    int VerticalRange() const { return m_nVRange; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    QScrollBar* VerticalBar() const { return m_vBar; }

    // The current time, in minutes into the timetable, or none: marks the cells under it and
    // draws the "now" line (a follower header draws it too).
    void SetNowMinute(std::optional<int> minute);
    std::optional<int> NowMinute() const { return m_nowMinute; }
    // Scrolls so that the half hour of the current time is the first column shown.
    void ScrollToNow();

    int CellCount() const { return static_cast<int>(m_cells.size()); }
    const std::vector<CellPlace>& Cells() const { return m_cells; }
    const GridPlacement* Placement() const { return m_place ? &*m_place : nullptr; }
    GridCell* CellButton(int cell) const;
    QString CellText(int cell) const;
    // The keyboard: moves the focus from `cell`; keeps the focused cell in view.
    void MoveFocus(int cell, GridMove move);
    void EnsureVisible(int cell);
    // The channel the row shows (from the follower column), for the cells' accessible names.
    QString RowName(int row) const;

signals:
    void scrolled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Layout();
    void UpdateRanges();
    void FollowScroll();

    Kind m_kind;
    GridGeometry m_geometry;
    GridShape m_shape;
    int m_nColumns;
    QWidget* m_viewport = nullptr;
    QWidget* m_canvas = nullptr;
    QWidget* m_nowLine = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    QListWidget* m_texts = nullptr;
    std::optional<GridPlacement> m_place;
    std::vector<CellPlace> m_cells;
    std::vector<GridCell*> m_buttons;
    int m_nHRange = 0;
    int m_nLastH = 0;
    int m_nVRange = 0;
    std::optional<int> m_nowMinute;
    QPointer<GridControl> m_header;
    QPointer<GridControl> m_channels;
};

// The frame border of the three controls, in pixels.
inline constexpr int kGridBorder = 1;
// The scroll bars' thickness the controls are sized with.
int GridScrollBarExtent(const QWidget* widget);

} // namespace zlvo::listings
