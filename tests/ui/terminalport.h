#pragma once

#include "connection_window.h"
#include "serialportlister.h"

// Lists one serial port, the given path, as a terminal's USB port for as long as it lives.
class TerminalPort : public SerialPortLister {
public:
    explicit TerminalPort(const QString &path) : m_path(path) { SerialPortLister::setCurrent(this); }
    ~TerminalPort() override { SerialPortLister::setCurrent(nullptr); }
    QList<SerialPortEntry> ports() const override
    {
        return {{m_path, true, connection_window::TerminalVendorId, connection_window::TerminalProductId}};
    }

private:
    QString m_path;
};
