/*
 * Hands out the system's port list through current(), which a test may redirect with setCurrent.
 * QtSerialPortLister copies each QSerialPortInfo into an entry, and sets hasIds only when both the
 * vendor and product identifiers exist.
 */
#include "serialportlister.h"

#include <QSerialPortInfo>

namespace {
SerialPortLister* installed = nullptr;
}

SerialPortLister& SerialPortLister::current()
{
    static QtSerialPortLister system;
    return installed ? *installed : system;
}

void SerialPortLister::setCurrent(SerialPortLister* lister)
{
    installed = lister;
}

QList<SerialPortEntry> QtSerialPortLister::ports() const
{
    QList<SerialPortEntry> list;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        SerialPortEntry e;
        e.name = info.portName();
        e.hasIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        e.vendorId = info.vendorIdentifier();
        e.productId = info.productIdentifier();
        list.append(e);
    }
    return list;
}
