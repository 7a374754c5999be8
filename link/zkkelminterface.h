// An abstract packet connection: framed packets over the selected byte connection.
#pragma once

#include "kelmpacket.h"
#include "portparameters.h"

#include <QList>
#include <QString>
#include <cstdint>

class ZkKelmInterface
{
public:
    virtual uint8_t findDevice() = 0;
    virtual uint8_t connectToDevice() = 0;
    virtual bool isOpen() = 0;
    virtual void close(bool validate) = 0;
    virtual void setPortParams(const PortParameters_t &params) = 0;
    virtual PortParameters_t &portParams() = 0;
    virtual uint8_t connectionType() = 0;
    virtual int lastErrorCode() = 0;
    virtual QString errorStringFor(int32_t code) = 0;
    virtual QString errorString() = 0;
    virtual bool write(const KelmPacket_t &packet) = 0;
    virtual bool write(const QList<KelmPacket_t> &packets) = 0;
    virtual QList<KelmPacket_t> takePackets() = 0;
    virtual QList<KelmPacket_t> takePackets(const QList<uint8_t> &types) = 0;
    // Type 255 stands for any type; a negative time-out waits without limit.
    virtual bool waitPackets(int rxIntervalMs, int timeoutMs, uint8_t type) = 0;
    virtual int getSizeOfPacket(uint16_t payloadLength) = 0;
    virtual int readTimeout() = 0;
    virtual ~ZkKelmInterface() = default;
};
