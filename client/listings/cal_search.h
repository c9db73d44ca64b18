// The calendar search of the blank page with its calendar and time chooser.
#pragma once

#include <string>

#include "listings/search_forms.h"

namespace zlvo::listings {

// The calendar's day buttons (today and the 13 following days, in three weeks) and the time
// chooser's period and slot buttons.
namespace CalendarControl {
enum : int { FirstDay = 101, LastDay = 121 };
}
namespace TimeControl {
enum : int { FirstPeriod = 101, LastPeriod = 104, FirstSlot = 105, LastSlot = 116 };
}

// "vexaCalSearch": word, category and time slot, with a calendar unless created with value 1
// (Tonight's Primetime searches today only).
class CalSearch final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalSearch)
public:
    CalSearch(bool withoutCalendar, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // The calendar's day button k (0..20) was chosen.
    void ChooseDay(int k);
    // The time chooser's choice: shown after "Search Time: " and kept as the slot identifier.
    void SetSlot(const std::string& shown, const std::string& id);

private:
    void SubmitFor(const std::string& day);
    bool m_bWithoutCalendar;
};

// "vexaCalendar": today and the 13 following days in three weeks of buttons (CalendarControl).
class CalendarPicker final : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarPicker)
public:
    explicit CalendarPicker(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// "vexaTime": four periods and their twelve half-hour slots.
class TimePicker final : public QWidget, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimePicker)
public:
    explicit TimePicker(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    int Period() const { return m_nPeriod; }

private:
    void Relabel();
    int m_nPeriod = 0;
};

} // namespace zlvo::listings
