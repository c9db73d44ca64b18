// What the service pages share: the button table (PAGEBUTTON), the owner-drawn buttons that draw
// from it, the page tabs, the static texts of menu entries, filling from a menu frame, and the
// menus a page installs while it is the active document.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QPoint>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "ui/command.h"

struct VidMenuFrame;

namespace zlvo::pages {

// One owner-drawn button of a page, addressed by its offset from the page's first button id.
struct PAGEBUTTON {
    std::int16_t nPicture = -1;  // picture drawn normally (bitmap nPicture + 1105); -1 none
    std::int16_t nPressed = -1;  // picture drawn while pressed
    char szCommand[16] = {};     // service command of a click; empty when it sends none
};

// The pressed image of picture p: PressedBitmap(p + 1105) - 1105.
int PressedPicture(int picture);

// An owner-drawn button that draws the picture of its table entry unscaled at (0, 0).
class OwnerButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnerButton)
public:
    OwnerButton(int id, const PAGEBUTTON* entry, QWidget* parent);
    // The picture it draws now (the pressed one while held down); -1 for none.
    int CurrentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PAGEBUTTON* m_pEntry;
};

// Where a page tab sits: x is absolute, or counted from the right-hand column R when fromRight.
struct TabPlace {
    bool fromRight;
    int x;
    int y;
};

// The layout of one department (also the blank page's variants).
struct DepartmentLayout {
    int nDepartment;      // 1..4
    int nPageKind;        // page::Listings, Departments, ChatAndMail, FunAndGames
    int nPageCode;        // code::ListingsArea, DepartmentsArea, ChatAndMailArea, FunAndGamesArea
    int nBitmap;          // the department bitmap
    int nRightStrip;      // its left strip is the next number
    std::array<int, 5> tabPictures;
    std::array<TabPlace, 5> tabPlaces;
};
const DepartmentLayout& DepartmentOf(int department); // 1..4
// R: the left edge of the right-hand column, 632 less the width of bitmap 1439.
int RightColumn();
extern const char* const kTabCommands[5]; // "", "submenu00-1" ... "submenu03-4"

// The base of the seven pages: a document of the frame's document area that takes commands.
class ServicePage : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServicePage)
public:
    ServicePage(int firstButtonId, int buttonCount, QWidget* parent);
    ~ServicePage() override;
    // The button table, for the buttons' drawing and for tests.
    const PAGEBUTTON& Entry(int offset) const;
    int FirstButtonId() const { return m_nFirstButton; }
    int ButtonCount() const { return static_cast<int>(m_table.size()); }

protected:
    bool event(QEvent* event) override;
    PAGEBUTTON& EntryRef(int offset);
    void SetEntry(int offset, int picture, int pressed, const char* command);
    OwnerButton* MakeButton(int id, const QRect& geometry, bool visible);
    // The five tabs from `firstId`: pictures and pressed pictures (the next number), commands of
    // tabs 1..4, each as large as its own normal bitmap (size 0 when the bitmap is missing).
    void MakeTabs(int firstId, const std::array<int, 5>& pictures);
    void PlaceTabs(int firstId, const std::array<TabPlace, 5>& places, int rightColumn);
    // A click on `label` (a card's title or description) presses the picture button `buttonId`
    // beside it while that button is shown, so the whole card opens its area.
    void ClickThrough(QLabel* label, int buttonId);
    // A static text of the page, plain text, transparent unless a background is given.
    QLabel* MakeLabel(int id, const QRect& geometry, const QFont& font, const QColor& colour, bool whiteBackground,
                      Qt::Alignment alignment, bool visible);
    // Fills the labels firstLabel + slot, the descriptions firstDescription + slot and the buttons
    // after the five tabs (table entry slot + 5) from the menu frame.
    void FillFromMenuFrame(const VidMenuFrame* frame, int maxSlot, int firstLabel, int firstDescription);
    // The picture + 1105 of a button of the table (the selection code of a click).
    int BitmapOfButton(int id) const;
    // Sends the button's service command (through SendAreaKeyword).
    void SendButtonCommand(int id) const;

private:
    void WatchDocument();
    int m_nFirstButton;
    std::vector<PAGEBUTTON> m_table;
    bool m_bWatching = false;
};

// The frame, for the pages' frame commands (FocusCover).
void SendFrameCommand(int id);

} // namespace zlvo::pages
