// A plain model of how received bytes are cut into frames, for tests and
// fuzzers to compare the codec with. The front is taken when it is a whole
// frame with a good CRC; once it is whole and bad, or while it is not whole,
// the earliest whole good frame of a packet type behind it is taken. When
// nothing is found and more than two largest frames are buffered, only the
// last largest frame's worth is kept, its front rejected: a frame starting
// further back would be whole and has been looked at.
//
// A CRC is computed over the frame's own bytes once the frame is whole. The
// search behind the front remembers only what new bytes cannot change: that a
// position holds no packet type, or a whole frame with a bad CRC. Positions
// whose frame was not whole are looked at again once one of them can be
// whole; a frame taken starts the search afresh.
#pragma once

#include "crc.h"
#include "kelmpacket.h"
#include "kelmpacketcodec.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <climits>
#include <vector>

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
                    out << take(0);
                    continue;
                }
                if (front == kBad) {
                    m_frontRejected = true;
                    continue;
                }
            }
            const int at = findBehindFront();
            if (at < 0) {
                dropNoise();
                return out;
            }
            out << take(at);
        }
    }
    QByteArray buffer() const { return m_buffer; }
    int size() const { return m_buffer.size(); }

private:
    enum { kIncomplete, kGood, kBad };
    static bool isPacketType(uint8_t type) { return type >= 1 && type <= KelmPacketCodec::kLastPacketType; }
    int length(int at) const { return uint8_t(m_buffer[at]) | uint8_t(m_buffer[at + 1]) << 8; }
    int end(int at) const { return at + length(at) + 7; }
    int check(int at) const
    {
        if (at + 7 > m_buffer.size() || end(at) > m_buffer.size())
            return kIncomplete;
        const int crcAt = at + 3 + length(at);
        uint32_t stored = 0;
        for (int i = 0; i < 4; ++i)
            stored |= uint32_t(uint8_t(m_buffer[crcAt + i])) << (8 * i);
        return crc32_calc(m_buffer.constData() + at, uint32_t(crcAt - at)) == stored ? kGood : kBad;
    }
    // A position found is taken, which starts the search afresh.
    int findBehindFront()
    {
        // The positions still waiting all lie before the ones not looked at.
        if (m_buffer.size() >= m_soonestEnd) {
            m_soonestEnd = INT_MAX;
            size_t kept = 0;
            for (size_t i = 0; i < m_waiting.size(); ++i) {
                const Waiting w = m_waiting[i];
                if (w.end <= m_buffer.size()) {
                    if (check(w.at) == kGood)
                        return w.at;
                    continue;
                }
                m_waiting[kept++] = w;
                m_soonestEnd = std::min(m_soonestEnd, w.end);
            }
            m_waiting.resize(kept);
        }
        for (; m_next + 3 <= m_buffer.size(); ++m_next) {
            if (!isPacketType(uint8_t(m_buffer.at(m_next + 2))))
                continue;
            const int state = check(m_next);
            if (state == kGood)
                return m_next;
            if (state == kIncomplete) {
                m_waiting.push_back({m_next, end(m_next)});
                m_soonestEnd = std::min(m_soonestEnd, end(m_next));
            }
        }
        return -1;
    }
    void dropNoise()
    {
        const int keep = KelmPacketCodec::kMaxFrameSize;
        if (m_buffer.size() <= 2 * keep)
            return;
        const int cut = m_buffer.size() - keep;
        m_buffer.remove(0, cut);
        m_frontRejected = true;
        // What was learned of the positions behind the new front still holds.
        m_next = std::max(1, m_next - cut);
        std::vector<Waiting> behind;
        m_soonestEnd = INT_MAX;
        for (const Waiting &w : m_waiting) {
            if (w.at <= cut)
                continue;
            behind.push_back({w.at - cut, w.end - cut});
            m_soonestEnd = std::min(m_soonestEnd, w.end - cut);
        }
        m_waiting.swap(behind);
    }
    KelmPacket_t take(int at)
    {
        KelmPacket_t p;
        p.type = uint8_t(m_buffer[at + 2]);
        p.usefulLoad = m_buffer.mid(at + 3, length(at));
        m_buffer.remove(0, at + length(at) + 7);
        forgetSearch();
        m_frontRejected = false;
        return p;
    }
    void forgetSearch()
    {
        m_next = 1;
        m_waiting.clear();
        m_soonestEnd = INT_MAX;
    }

    QByteArray m_buffer;
    bool m_frontRejected = false;
    // The first position behind the front not looked at yet.
    int m_next = 1;
    // Positions of a packet type before m_next whose frame was not whole, in
    // order, and the earliest of their ends.
    struct Waiting {
        int at;
        int end;
    };
    std::vector<Waiting> m_waiting;
    int m_soonestEnd = INT_MAX;
};
