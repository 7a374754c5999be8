#include "eventwait.h"

#include <QAbstractEventDispatcher>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace EventWait {

namespace {
QAtomicInt passMs = 10;
}

int passIntervalMs()
{
    return passMs.loadRelaxed();
}

void setPassIntervalMs(int ms)
{
    passMs.storeRelaxed(ms > 0 ? ms : 10);
}

bool processEventsUntil(const std::function<bool()> &done)
{
    QThread *thread = QThread::currentThread();
    QAbstractEventDispatcher *dispatcher = thread->eventDispatcher();
    if (!dispatcher) {
        // A thread that never ran an event loop has nothing to block on.
        for (;;) {
            QCoreApplication::processEvents();
            if (done())
                return true;
            if (thread->isInterruptionRequested())
                return false;
            QThread::msleep(unsigned(passIntervalMs()));
        }
    }
    // The tick bounds each blocking pass; it wakes the dispatcher when no
    // other event comes.
    QTimer tick;
    tick.setInterval(passIntervalMs());
    tick.start();
    for (;;) {
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (done())
            return true;
        if (thread->isInterruptionRequested())
            return false;
    }
}

}
