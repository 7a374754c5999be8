/*
 * Holds the factory PIN in a function-local static. A mutex guards it, so threads can read it
 * while it is replaced.
 */
#include "factorypin.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex pinMutex;

QString &storedPin()
{
    static QString pin = QStringLiteral("5807");
    return pin;
}

} // namespace

QString factoryDefaultPin()
{
    QMutexLocker lock(&pinMutex);
    return storedPin();
}

void setFactoryDefaultPin(const QString &pin)
{
    QMutexLocker lock(&pinMutex);
    storedPin() = pin;
}
