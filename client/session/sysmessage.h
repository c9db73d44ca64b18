// The system-message bar: the host's one-line messages, blinking in.
#pragma once

#include <QColor>
#include <QString>

#include "session/dialogs.h"

class QLabel;
class QTimer;

namespace zlvo {

// --- System-message bar (SYSMESSAGEDLG) ----------------------------------------------------------
// The system-message bar's background.
inline constexpr int kSysMessageBackground = 2223;
class SysMessageBar final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SysMessageBar)
public:
    explicit SysMessageBar(QWidget* parent);
    std::intptr_t OnCommand(int id, const CmdArg& arg) override;
    void Tick(); // 250 ms have passed
    int BlinkStep() const { return m_nBlink; }
    int IdleCount() const { return m_nIdle; }
    QLabel* Text() const { return m_text; }
    QColor Background() const;

private:
    void SetBackground(const QColor& colour);
    QLabel* m_text = nullptr;
    QLabel* m_background = nullptr;
    QTimer* m_timer = nullptr;
    QString m_pending;
    int m_nBlink = 0; // 0 idle, 1..6 the blink's steps
    int m_nIdle = 0;
};

} // namespace zlvo
