#include "kelmpacketcodec.h"

#include "crc.h"
#include "lebytes.h"
#include "usberrors.h"

void KelmPacketCodec::buildFrame(uint8_t type, const QByteArray &payload)
{
    const int start = txFrame.size();
    appendLe16(txFrame, uint16_t(payload.size()));
    txFrame.append(char(type));
    txFrame.append(payload);
    const uint32_t crc = crc32_calc(txFrame.constData() + start, uint32_t(txFrame.size() - start));
    appendLe32(txFrame, crc);
}

uint16_t KelmPacketCodec::parseFrame(uint8_t &type, QByteArray &payload)
{
    payload.clear();
    if (rxBuffer.isEmpty())
        return NoAnswer;
    if (rxBuffer.size() < kFrameOverhead)
        return RecvNotEnoughBytes;
    const int length = readLe16(rxBuffer, 0);
    type = readU8(rxBuffer, 2);
    if (rxBuffer.size() < length + kFrameOverhead)
        return RecvNotEnoughBytes;
    payload = rxBuffer.mid(3, length);
    const uint32_t received = readLe32(rxBuffer, 3 + length);
    const uint32_t computed = crc32_calc(rxBuffer.constData(), uint32_t(length + 3));
    if (received != computed) {
        rxBuffer.clear();
        return RecvCrcError;
    }
    rxBuffer.remove(0, length + kFrameOverhead);
    return NoError;
}

bool KelmPacketCodec::skipToNextFrame()
{
    // Only candidates of a type the link carries pay for a CRC.
    for (int at = 1; at + kFrameOverhead <= rxBuffer.size(); ++at) {
        const uint8_t type = readU8(rxBuffer, at + 2);
        if (type == 0 || type > kLastPacketType)
            continue;
        const int length = readLe16(rxBuffer, at);
        if (at + length + kFrameOverhead > rxBuffer.size())
            continue;
        const uint32_t received = readLe32(rxBuffer, at + 3 + length);
        if (crc32_calc(rxBuffer.constData() + at, uint32_t(length + 3)) != received)
            continue;
        rxBuffer.remove(0, at);
        return true;
    }
    return false;
}

int KelmPacketCodec::getSizeOfPacket(uint16_t payloadLength)
{
    return int(payloadLength) + kFrameOverhead;
}
