#include "workerstop.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

bool WorkerStop::requested()
{
    QThread *thread = QThread::currentThread();
    if (thread->isInterruptionRequested())
        return true;
    // Once the thread was told to quit, every event loop started on it
    // returns -1 at once; a loop that ends normally has run the pending
    // events and then its own queued quit.
    QEventLoop probe;
    QMetaObject::invokeMethod(&probe, "quit", Qt::QueuedConnection);
    return probe.exec() == -1;
}
