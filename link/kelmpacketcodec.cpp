#include "kelmpacketcodec.h"

#include "crc.h"
#include "usberrors.h"

namespace {

void appendLe16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void appendLe32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

uint32_t readLe32(const char *p)
{
    const auto *u = reinterpret_cast<const uint8_t *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

} // namespace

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
    const auto *bytes = reinterpret_cast<const uint8_t *>(rxBuffer.constData());
    const int length = int(bytes[0]) | int(bytes[1]) << 8;
    type = bytes[2];
    if (rxBuffer.size() < length + kFrameOverhead)
        return RecvNotEnoughBytes;
    payload = rxBuffer.mid(3, length);
    const uint32_t received = readLe32(rxBuffer.constData() + 3 + length);
    const uint32_t computed = crc32_calc(rxBuffer.constData(), uint32_t(length + 3));
    if (received != computed) {
        rxBuffer.clear();
        return RecvCrcError;
    }
    rxBuffer.remove(0, length + kFrameOverhead);
    return NoError;
}

int KelmPacketCodec::getSizeOfPacket(uint16_t payloadLength)
{
    return int(payloadLength) + kFrameOverhead;
}
