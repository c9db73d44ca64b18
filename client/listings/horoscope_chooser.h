// The horoscope chooser of the blank page: the twelve signs and the birthday horoscope.
#pragma once

#include "listings/search_forms.h"

namespace zlvo::listings {

// "vexaHoroScope": the twelve signs and the birthday horoscope.
class HoroscopeChooser final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HoroscopeChooser)
public:
    explicit HoroscopeChooser(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    static void AskFor(int sign);
};

} // namespace zlvo::listings
