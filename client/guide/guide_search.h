// The personal guide search page "vexaPZLVOSearch": the favourite shows to look for in today's
// listings, submitted as the show search when the host's page is ready and on Done.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <array>
#include <string>

#include "ui/command.h"
#include "ui/command_ids.h"

namespace zlvo::guide {

// The page's buttons.
namespace GuideSearchButton {
enum : int { Done = ctl::Button1, Modify = ctl::Button2, Clear = ctl::Button3 };
}

class GuideSearchPage final : public QFrame, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideSearchPage)
public:
    explicit GuideSearchPage(QWidget* parent);
    ~GuideSearchPage() override;
    // PaneReady submits the search, GuideSearchButton::Done saves and submits, Modify, Clear,
    // PaneClose (closing) saves the selection.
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
