// The custom listings search of the blank page: title, word, category, airdate and network.
#pragma once

#include "listings/search_forms.h"

namespace zlvo::listings {

// "vexaListingsSearch": title, word, category, airdate and network.
class ListingsSearch final : public SearchPane {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListingsSearch)
public:
    explicit ListingsSearch(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;

private:
    void Search();
};

} // namespace zlvo::listings
