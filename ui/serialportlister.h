// SerialPortLister: the serial ports of the system with their USB ids, as
// the connection window sees them (production: QSerialPortInfo).
#pragma once

#include <QList>
#include <QString>

struct SerialPortEntry {
    QString name;
    bool hasIds = false;
    quint16 vendorId = 0;
    quint16 productId = 0;
};

class SerialPortLister {
public:
    virtual ~SerialPortLister() = default;
    virtual QList<SerialPortEntry> ports() const = 0;

    // The lister in use: the system's unless a test installed another.
    static SerialPortLister& current();
    // Installs a lister (not owned); nullptr goes back to the system's.
    static void setCurrent(SerialPortLister* lister);
};

class QtSerialPortLister : public SerialPortLister {
public:
    QList<SerialPortEntry> ports() const override;
};
