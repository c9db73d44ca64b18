// The listings grid window "vexaListingsGrid": the user chooses up to twenty channels, asks the
// host for their programmes and reads them as a timetable of boxes (the grid controls), one row per
// channel and one column per half hour; a box opens the programme's description.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "listings/grid_control.h"
#include "listings/grid_rules.h"
#include "ui/command.h"

namespace zlvo::listings {

// The grid window's own texts (the shared controls are in ui/command_ids.h).
namespace GridWindowControl {
enum : int { Hint = 1701, BoxesHint = 1702 };
}

class ListingsGrid final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingsGrid)
public:
    explicit ListingsGrid(QWidget* parent);
    ~ListingsGrid() override;
    // 3117 ready (the channel search), 3123 the timetable's shape, 2283 the grid controls,
    // 1025 a cell, 2285 the timetable is complete, 2284 the controls go, 2125 closing, 1500 Done,
    // 1501 Cancel, 0..200 a box was chosen.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

    GridControl* CellArea() const { return m_cells; }
    GridControl* TimeHeader() const { return m_header; }
    GridControl* ChannelColumn() const { return m_channels; }
    QListWidget* ChannelList() const { return m_list; }
    const GridShape& Shape() const { return m_shape; }
    // The short names the last channel search asked for, in list order.
    const std::vector<std::string>& GridChannels() const { return m_gridChannels; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillChannels();
    int SelectedCount() const;
    std::vector<std::string> SelectedNames() const;
    void UpdateHint(bool onCreation);
    void ChannelSearch();
    void CreateControlSet();
    void DestroyControlSet();
    void ShowTimetable();

    GridGeometry m_geometry;
    GridShape m_shape;      // from set-data 1058
    GridShape m_gridShape;  // the shape the open timetable was made with
    std::vector<std::string> m_gridChannels;
    QListWidget* m_list = nullptr;
    QListWidget* m_hidden = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_boxesHint = nullptr;
    QPushButton* m_done = nullptr;
    QPointer<GridControl> m_cells;
    QPointer<GridControl> m_header;
    QPointer<GridControl> m_channels;
};

// Registers "vexaListingsGrid" and "ZELVO:GRIDCONROL". False when one cannot be registered.
bool RegisterGridClasses();

} // namespace zlvo::listings
