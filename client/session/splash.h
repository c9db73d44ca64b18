// The welcome splash that counts down to the cover page.
#pragma once

#include <QPointer>

#include "session/dialogs.h"

class QTimer;

namespace zlvo {

// --- Welcome splash (SPLASHTWODLG) ---------------------------------------------------------------
class SplashDialog final : public CommandDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashDialog)
public:
    SplashDialog(QObject* frame, QWidget* parent);
    int CurrentBitmap() const { return m_nBitmap; }
    void Tick(); // one second has passed

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QObject> m_frame;
    QTimer* m_timer = nullptr;
    int m_nBitmap = 1510;
    int m_nTicks = 0;
};

} // namespace zlvo
