/*
 * Cuts frames off the front of the buffer. The little-endian length at offset 0 gives the payload
 * size, the type sits at offset 2 and the payload follows. The last four bytes hold a CRC-32 over
 * everything before them.
 */
#include "frontframer.h"

#include "crc.h"
#include "kelmpacketcodec.h"
#include "lebytes.h"

bool FrontFramer::takeFrames(const std::function<void(const KelmPacket_t &)> &sink)
{
    while (m_buffer.size() >= KelmPacketCodec::kFrameOverhead) {
        const int length = readLe16(m_buffer, 0);
        const int size = KelmPacketCodec::getSizeOfPacket(uint16_t(length));
        // A front that is not whole yet stays buffered, and the call still reports success.
        if (m_buffer.size() < size)
            return true;
        const int crcAt = size - 4;
        if (crc32_calc(m_buffer.constData(), uint32_t(crcAt)) != readLe32(m_buffer, crcAt)) {
            m_buffer.clear();
            return false;
        }
        KelmPacket_t packet;
        packet.type = readU8(m_buffer, 2);
        packet.usefulLoad = m_buffer.mid(3, length);
        m_buffer.remove(0, size);
        sink(packet);
    }
    return true;
}
