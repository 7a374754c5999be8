#include "frontframer.h"

#include "crc.h"

namespace {
constexpr int kOverhead = 7;
}

bool FrontFramer::takeFrames(const std::function<void(const KelmPacket_t &)> &sink)
{
    while (m_buffer.size() >= kOverhead) {
        const int length = uint8_t(m_buffer[0]) | uint8_t(m_buffer[1]) << 8;
        if (m_buffer.size() < length + kOverhead)
            return true;
        const int crcAt = 3 + length;
        uint32_t stored = 0;
        for (int i = 0; i < 4; ++i)
            stored |= uint32_t(uint8_t(m_buffer[crcAt + i])) << (8 * i);
        if (crc32_calc(m_buffer.constData(), uint32_t(crcAt)) != stored) {
            m_buffer.clear();
            return false;
        }
        KelmPacket_t packet;
        packet.type = uint8_t(m_buffer[2]);
        packet.usefulLoad = m_buffer.mid(3, length);
        m_buffer.remove(0, length + kOverhead);
        sink(packet);
    }
    return true;
}
