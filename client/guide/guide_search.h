// The personal guide search page "vexaPZLVOSearch": the favourite shows to look for in today's
// listings, submitted as the show search when the host's page is ready and on Done.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <array>
#include <string>

#include "ui/command.h"

namespace zlvo::guide {

class GuideSearchPage final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideSearchPage)
public:
    explicit GuideSearchPage(QWidget* parent);
    ~GuideSearchPage() override;
    // 3117 (ready) submits the search, 1500 Done saves and submits, 1501 Modify, 1502 Clear,
    // 2125 (closing) saves the selection.
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    // The six form fields the next submission starts from.
    const std::array<std::string, 6>& Fields() const { return m_fields; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Refill(bool withSelection);
    void UpdateCount();
    void Submit();
    void SaveSelection();
    std::array<std::string, 6> m_fields;
    QListWidget* m_list;
    QLabel* m_count;
    bool m_bSaved = false;
};

// Registers "vexaPZLVOSearch". False when it cannot be registered.
bool RegisterGuideSearchClass();

} // namespace zlvo::guide
