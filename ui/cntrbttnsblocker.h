// CntrBttnsBlocker: relays the main window's lock request to the page
// command buttons through the same mapper that their own presses use.
#pragma once

#include <QObject>

class CntrBttnsBlocker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void blockControls(bool block);
};
