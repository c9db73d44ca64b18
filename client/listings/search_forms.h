// The search forms of the blank page: what every form shares (its own control names, the clock, the
// pane base), the host's forms (generic and drop-down, single drop-down, pick-from-list, blank) and
// the registration of every form class; the custom listings, calendar and horoscope forms have
// headers of their own.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo::listings {

// The forms' own controls (the ones they share with other panes are in ui/command_ids.h).
namespace SearchControl {
enum : int {
    HoroscopeCancel = 1050,
    SearchTime = 1601,       // the calendar search's "Search Time:"
    TimeSlot = 1602,         // the calendar search's chosen slot (hidden)
    Airdate = 1708,          // the custom listings search's fields
    Category = 1709,
    Network = 1710,
    Word = 1711,
    ShowTitle = 1712,
    PartyButton = 4000,      // the generic form's area buttons
    ForumsButton = 4001,
    TalkShowButton = 4002,
    HomeButton = 4003,
    SearchButton = 4004,
    MyTvButton = 4005,
    CancelButton = 4006,
    SearchLabel = ctl::Button1Label,
};
}
// The clock the forms read today's date from (tests fix it); null goes back to the system clock.
void SetClockForTesting(std::function<std::time_t()> clock);
std::time_t Now();

// Height of a pane of `page`: the page height less 50, but at least the 430 pixels the layouts
// are drawn for as long as that leaves 8 pixels below the pane (a page inside a document window
// with a caption is shorter than 480).
int PaneHeight(const QWidget* page);

// What every form shares: its place in the page's left panel, the title and instruction texts,
// the picture buttons with their labels, the painting of the header and divider pictures, and
// the submission of fields.
class SearchPane : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPane)
public:
    explicit SearchPane(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Moves to (28, 8), side-panel width - 10 wide and parent height - 50 high.
    void PlaceInPanel();
    QLabel* MakeText(int id, const QRect& geometry, const QString& text, Qt::Alignment alignment);
    // A picture button whose click arrives as command `id`.
    QWidget* MakePictureButton(int id, int up, int pressed, const QRect& geometry, const QString& caption);
    QPushButton* MakePushButton(int id, const QRect& geometry, const QString& caption);
    // Cancel (id, images 1553/1554) at (x, height - 40) with its label `labelId` 20 pixels right.
    void MakeImageButtonWithLabel(int id, int labelId, bool cancel, int x, const QString& label);
    // Requests ReqSetFormField for every field in order and then ReqSubmitForm.
    static void Submit(const std::vector<std::string>& fields);
    // Colours, then the keyboard ring over `ring`.
    void Finish(const std::vector<int>& ring);
    int m_nDividerY = 80;
};

// "vexaSearchClass" (generic form, edits) and "vexaMultiComboSearch" (drop-down form).
class GenericSearch final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GenericSearch)
public:
    GenericSearch(bool dropDowns, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int FieldCount() const { return static_cast<int>(m_fields.size()); }

private:
    void MakeFields(int count);
    void Search();
    bool m_bDropDowns;
    std::vector<QWidget*> m_fields;
};

// "vexaComboSearch": one editable drop-down.
class ComboSearch final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComboSearch)
public:
    explicit ComboSearch(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    QComboBox* m_combo;
};

// "vexaListSearch": a line chosen from the host's list.
class ListSearch final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListSearch)
public:
    explicit ListSearch(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    void Choose(int row);
    QListWidget* m_list;
};

// "vexaBlankSearch": the left panel of a hit list that came without a form; searches today.
class BlankSearch final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlankSearch)
public:
    explicit BlankSearch(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
};

// Registers the form classes. False when one cannot be registered.
bool RegisterSearchClasses();

} // namespace zlvo::listings
