// A plain model of how received bytes are cut into frames, for tests and
// fuzzers to compare the codec with: it looks at its whole buffer again on
// every read and computes every CRC afresh. The front is taken when it is a
// whole frame with a good CRC; once it is whole and bad, or while it is not
// whole, the earliest whole good frame of a packet type behind it is taken.
#pragma once

#include "crc.h"
#include "kelmpacket.h"
#include "kelmpacketcodec.h"

#include <QByteArray>
#include <QList>

class ReferenceFramer {
public:
    QList<KelmPacket_t> feed(const QByteArray &bytes)
    {
        m_buffer += bytes;
        QList<KelmPacket_t> out;
        for (;;) {
            if (m_buffer.isEmpty()) {
                m_frontRejected = false;
                return out;
            }
            if (!m_frontRejected) {
                const int front = check(0);
                if (front == kGood) {
                    out << take();
                    continue;
                }
                if (front == kBad) {
                    m_frontRejected = true;
                    continue;
                }
            }
            int at = 1;
            while (at + 3 <= m_buffer.size() && !(isPacketType(uint8_t(m_buffer[at + 2])) && check(at) == kGood))
                ++at;
            if (at + 3 > m_buffer.size())
                return out;
            m_buffer.remove(0, at);
            out << take();
        }
    }
    QByteArray buffer() const { return m_buffer; }

private:
    enum { kIncomplete, kGood, kBad };
    static bool isPacketType(uint8_t type) { return type >= 1 && type <= KelmPacketCodec::kLastPacketType; }
    int length(int at) const { return uint8_t(m_buffer[at]) | uint8_t(m_buffer[at + 1]) << 8; }
    int check(int at) const
    {
        if (at + 7 > m_buffer.size() || at + length(at) + 7 > m_buffer.size())
            return kIncomplete;
        const int crcAt = at + 3 + length(at);
        uint32_t stored = 0;
        for (int i = 0; i < 4; ++i)
            stored |= uint32_t(uint8_t(m_buffer[crcAt + i])) << (8 * i);
        return crc32_calc(m_buffer.constData() + at, uint32_t(crcAt - at)) == stored ? kGood : kBad;
    }
    KelmPacket_t take()
    {
        KelmPacket_t p;
        p.type = uint8_t(m_buffer[2]);
        p.usefulLoad = m_buffer.mid(3, length(0));
        m_buffer.remove(0, length(0) + 7);
        m_frontRejected = false;
        return p;
    }

    QByteArray m_buffer;
    bool m_frontRejected = false;
};
