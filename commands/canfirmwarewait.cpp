#include "canfirmwarewait.h"

#include "usberrors.h"
#include "workerstop.h"

#include <QEventLoop>
#include <QTimer>

CanFirmwareWait::CanFirmwareWait(int intervalMs, int maxWaits)
    : intervalMs_(intervalMs > 0 ? intervalMs : 1)
    , maxWaits_(maxWaits > 0 ? maxWaits : 1)
{
}

uint16_t CanFirmwareWait::run(const Read &read, const Report &report) const
{
    QEventLoop loop;
    QTimer timer;
    bool fired = false;
    timer.setInterval(intervalMs_);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        fired = true;
        loop.quit();
    });
    timer.start();
    for (int waits = 0;;) {
        float percent = 0.0f;
        const uint16_t r = read(percent);
        if (r != NoError)
            return r;
        // A percent that is not a number compares false and keeps waiting.
        if (waits >= kMinWaitsBeforeDone && percent >= 100.0f)
            return NoError;
        report();
        fired = false;
        loop.exec();
        // The loop can also be ended by the thread being told to quit.
        if (!fired || WorkerStop::requested())
            return OperationCanceled;
        ++waits;
        if (waits == maxWaits_)
            return CanFirmwareWriteError;
    }
}
