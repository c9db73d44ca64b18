// Running the event loop in tests.
#include "testing/run_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zlvo::test {

// Turns Qt's event loop by hand, as no exec() runs in a test; RunUntil asks its condition after
// each turn, so a timeout of 0 gives false without asking.
bool RunUntil(const std::function<bool()>& done, int timeout_ms, const std::function<void()>& eachTurn) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeout_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (eachTurn) eachTurn();
        if (done()) return true;
    }
    return false;
}

void RunFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Pump() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        // processEvents() leaves deleteLater() objects waiting here, so their deletions are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace zlvo::test
