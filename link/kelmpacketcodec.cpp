#include "kelmpacketcodec.h"

#include "crc.h"
#include "lebytes.h"
#include "usberrors.h"

#include <algorithm>

namespace {

bool isPacketType(uint8_t type)
{
    return type != 0 && type <= KelmPacketCodec::kLastPacketType;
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
    if (m_searching && rxBuffer.size() < m_seenSize)
        forgetSearch();
    if (rxBuffer.isEmpty()) {
        forgetSearch();
        return NoAnswer;
    }
    if (!m_headRejected) {
        const uint16_t head = takeHead(type, payload);
        if (head == NoError) {
            forgetSearch();
            return NoError;
        }
        if (head == RecvCrcError) {
            m_searching = true;
            m_headRejected = true;
            m_seenSize = rxBuffer.size();
            return RecvCrcError;
        }
        // A head of a packet type may be a long frame still arriving: wait for it.
        if (!m_searching && (rxBuffer.size() < 3 || isPacketType(readU8(rxBuffer, 2))))
            return RecvNotEnoughBytes;
        m_searching = true;
    }
    const bool found = findNextFrame();
    m_seenSize = rxBuffer.size();
    if (!found)
        return RecvNotEnoughBytes;
    forgetSearch();
    return takeHead(type, payload);
}

void KelmPacketCodec::clearReceived()
{
    rxBuffer.clear();
    forgetSearch();
}

uint16_t KelmPacketCodec::takeHead(uint8_t &type, QByteArray &payload)
{
    if (rxBuffer.size() < kFrameOverhead)
        return RecvNotEnoughBytes;
    const int length = readLe16(rxBuffer, 0);
    type = readU8(rxBuffer, 2);
    if (rxBuffer.size() < length + kFrameOverhead)
        return RecvNotEnoughBytes;
    payload = rxBuffer.mid(3, length);
    const uint32_t received = readLe32(rxBuffer, 3 + length);
    const uint32_t computed = crc32_calc(rxBuffer.constData(), uint32_t(length + 3));
    if (received != computed)
        return RecvCrcError;
    rxBuffer.remove(0, length + kFrameOverhead);
    return NoError;
}

bool KelmPacketCodec::wholeFrameAt(int at)
{
    const int length = readLe16(rxBuffer, at);
    if (at + length + kFrameOverhead > rxBuffer.size())
        return false;
    m_searchWork += length + 3;
    const uint32_t received = readLe32(rxBuffer, at + 3 + length);
    return crc32_calc(rxBuffer.constData() + at, uint32_t(length + 3)) == received;
}

bool KelmPacketCodec::findNextFrame()
{
    const auto endsLater = [](const Candidate &a, const Candidate &b) { return a.end > b.end; };
    const int size = rxBuffer.size();
    int found = -1;
    // Frames seen earlier that are whole now come before any new position.
    std::vector<int> ready;
    while (!m_waiting.empty() && m_waiting.front().end <= size) {
        std::pop_heap(m_waiting.begin(), m_waiting.end(), endsLater);
        ready.push_back(m_waiting.back().at);
        m_waiting.pop_back();
    }
    std::sort(ready.begin(), ready.end());
    for (int at : ready) {
        ++m_searchWork;
        if (wholeFrameAt(at)) {
            found = at;
            break;
        }
    }
    // Only positions of a packet type pay for a CRC.
    for (; found < 0 && m_next + 3 <= size; ++m_next) {
        ++m_searchWork;
        const int at = m_next;
        if (!isPacketType(readU8(rxBuffer, at + 2)))
            continue;
        const int end = at + readLe16(rxBuffer, at) + kFrameOverhead;
        if (end > size) {
            m_waiting.push_back({end, at});
            std::push_heap(m_waiting.begin(), m_waiting.end(), endsLater);
            continue;
        }
        if (wholeFrameAt(at))
            found = at;
    }
    if (found < 0) {
        dropSearchedFront();
        return false;
    }
    rxBuffer.remove(0, found);
    return true;
}

void KelmPacketCodec::dropSearchedFront()
{
    // Every frame that starts this far back would be whole by now and has been
    // looked at: noise that goes on and on must not grow the buffer without end.
    const int size = rxBuffer.size();
    if (size <= 2 * kMaxFrameSize)
        return;
    const int cut = size - kMaxFrameSize;
    rxBuffer.remove(0, cut);
    m_next -= cut;
    for (Candidate &c : m_waiting) {
        c.at -= cut;
        c.end -= cut;
    }
    m_headRejected = true;
}

void KelmPacketCodec::forgetSearch()
{
    m_searching = false;
    m_headRejected = false;
    m_next = 1;
    m_seenSize = 0;
    m_waiting.clear();
}

int KelmPacketCodec::getSizeOfPacket(uint16_t payloadLength)
{
    return int(payloadLength) + kFrameOverhead;
}
