// An abstract byte connection to a terminal: serial port or relay server.
#pragma once

#include "ekelm_connect_to_dev_res.h"
#include "portparameters.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class ConnectLowLevelInterface
{
public:
    // Opens the path to the terminal itself; an EKelm_connect_to_dev_res value.
    virtual uint8_t findDevice() = 0;
    // Opens only the transport below the terminal; 0 connected, 1 failed.
    virtual uint8_t connectToDevice() = 0;
    virtual bool isOpen() = 0;
    virtual void close(bool validate) = 0;
    virtual void setPortParams(const PortParameters_t &params) = 0;
    virtual PortParameters_t &portParams() = 0;
    // 1 serial, 2 relay-server TCP.
    virtual uint8_t connectionType() = 0;
    virtual QString errorString() = 0;
    // Bytes written, 0 when closed, negative on a port error.
    virtual qint64 write(const char *data, qint64 len) = 0;
    virtual QByteArray readAll() = 0;
    // Milliseconds an answer may take on this connection.
    virtual int readTimeout() = 0;
    virtual ~ConnectLowLevelInterface() = default;
};
