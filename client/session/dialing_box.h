// The dialing box: the call's progress while it is being made, and its Cancel.
#pragma once

#include <QString>
#include <functional>

#include "session/dialogs.h"

class QLabel;

namespace zlvo {

// --- Dialing box (DIALUPDLG) ---------------------------------------------------------------------
class DialingBox final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialingBox)
public:
    // `onCancel` runs the cancel steps of the connection (hang-up, menus, ...); the box then closes.
    DialingBox(std::function<void()> onCancel, QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    QString BigText() const;
    QString StatusText() const;
    // Closes the box without cancelling (the call ended another way).
    void Dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Closing the box by its close box cancels the call, as its Cancel button does.
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_onCancel;
    QLabel* m_big = nullptr;
    QLabel* m_status = nullptr;
    bool m_bCancelling = false;
    bool m_bDone = false; // closed by the welcome page (3019) or after the cancel
};

} // namespace zlvo
