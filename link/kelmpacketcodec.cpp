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

// Noise that goes on keeps about two of the largest frames of bytes, the rest
// dropped as it comes: room for that, four times over, stays for the next
// reads, so a stream of noise does not free and grow its buffers again on
// every cut. Beyond it, what one very large read made a buffer hold is given
// back.
constexpr size_t kRoom = 2 * size_t(KelmPacketCodec::kMaxFrameSize);

bool tooRoomy(size_t capacity, size_t used)
{
    return capacity > 4 * (used + kRoom);
}

// A fresh copy, since neither remove() nor squeeze() is bound to free.
void giveBackRoom(QByteArray &bytes)
{
    if (tooRoomy(size_t(bytes.capacity()), size_t(bytes.size())))
        bytes = QByteArray(bytes.constData(), bytes.size());
}

void giveBackRoom(std::vector<uint32_t> &items)
{
    if (tooRoomy(items.capacity(), items.size()))
        items = std::vector<uint32_t>(items.begin(), items.end());
}

// Adds what the CRC routines read on this thread while it lives to `total`.
class CrcReads {
public:
    explicit CrcReads(qint64 &total)
        : m_total(total)
        , m_start(crc_bytes_read())
    {
    }
    ~CrcReads() { m_total += qint64(crc_bytes_read() - m_start); }
    CrcReads(const CrcReads &) = delete;
    CrcReads &operator=(const CrcReads &) = delete;

private:
    qint64 &m_total;
    const uint64_t m_start;
};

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

void KelmPacketCodec::appendReceived(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const CrcReads reads(m_crcBytesRead);
    compact();
    m_rx.append(bytes);
    m_bytesAppended += bytes.size();
    const size_t from = m_crcs.size();
    m_crcs.resize(from + size_t(bytes.size()));
    crc32_calc_prefixes(m_crcs[from - 1], bytes.constData(), uint32_t(bytes.size()), m_crcs.data() + from);
}

void KelmPacketCodec::clearReceived()
{
    m_rx.clear();
    m_front = 0;
    m_crcs.assign(1, 0);
    giveBackRoom(m_crcs);
    forgetSearch();
}

QByteArray KelmPacketCodec::received() const
{
    return m_rx.mid(m_front);
}

qint64 KelmPacketCodec::heldBytes() const
{
    return qint64(m_rx.capacity()) + qint64(m_crcs.capacity() * sizeof(uint32_t))
           + qint64(m_waiting.capacity() * sizeof(Candidate));
}

uint16_t KelmPacketCodec::parseFrame(uint8_t &type, QByteArray &payload)
{
    const CrcReads reads(m_crcBytesRead);
    payload.clear();
    if (receivedSize() == 0) {
        clearReceived();
        return NoAnswer;
    }
    if (m_frontState == Front::MayBeFrame) {
        const Check front = checkAt(m_front);
        if (front == Check::Good) {
            takeFront(type, payload);
            return NoError;
        }
        if (front == Check::Bad) {
            m_frontState = Front::Rejected;
            return RecvCrcError;
        }
    }
    const int found = findBehindFront();
    if (found < 0) {
        dropNoiseFront();
        return RecvNotEnoughBytes;
    }
    m_front = found;
    takeFront(type, payload);
    return NoError;
}

KelmPacketCodec::Taken KelmPacketCodec::takeFrames(const std::function<bool(const KelmPacket_t &)> &sink,
                                                  BadFrames badFrames)
{
    Taken taken;
    for (;;) {
        KelmPacket_t packet;
        const uint16_t result = parseFrame(packet.type, packet.usefulLoad);
        if (result == RecvCrcError) {
            ++taken.badFrames;
            if (badFrames == StopAtBadFrame)
                return taken;
            continue;
        }
        if (result != NoError)
            return taken;
        ++taken.frames;
        if (!sink(packet))
            return taken;
    }
}

int KelmPacketCodec::frameEnd(int at) const
{
    return at + readLe16(m_rx, at) + kFrameOverhead;
}

KelmPacketCodec::Check KelmPacketCodec::checkAt(int at) const
{
    if (at + kFrameOverhead > m_rx.size())
        return Check::Incomplete;
    const int end = frameEnd(at);
    if (end > m_rx.size())
        return Check::Incomplete;
    const int crcAt = end - 4;
    const uint32_t computed = m_crcs[size_t(crcAt)] ^ crc32_combine(m_crcs[size_t(at)], 0, uint32_t(crcAt - at));
    return readLe32(m_rx, crcAt) == computed ? Check::Good : Check::Bad;
}

void KelmPacketCodec::takeFront(uint8_t &type, QByteArray &payload)
{
    const int length = readLe16(m_rx, m_front);
    type = readU8(m_rx, m_front + 2);
    payload = m_rx.mid(m_front + 3, length);
    m_front += length + kFrameOverhead;
    forgetSearch();
    if (m_front == m_rx.size())
        clearReceived();
}

int KelmPacketCodec::findBehindFront()
{
    const auto later = [](const Candidate &a, const Candidate &b) { return a.end > b.end; };
    const int size = m_rx.size();
    // Frames seen earlier that are whole now lie before any new position.
    std::vector<int> ready;
    while (!m_waiting.empty() && m_waiting.front().end <= size) {
        std::pop_heap(m_waiting.begin(), m_waiting.end(), later);
        ready.push_back(m_waiting.back().at);
        m_waiting.pop_back();
    }
    std::sort(ready.begin(), ready.end());
    for (int at : ready) {
        ++m_searchWork;
        if (checkAt(at) == Check::Good)
            return at;
    }
    if (m_next <= m_front)
        m_next = m_front + 1;
    for (; m_next + 3 <= size; ++m_next) {
        ++m_searchWork;
        const int at = m_next;
        if (!isPacketType(readU8(m_rx, at + 2)))
            continue;
        if (frameEnd(at) > size) {
            m_waiting.push_back({frameEnd(at), at});
            std::push_heap(m_waiting.begin(), m_waiting.end(), later);
            continue;
        }
        ++m_searchWork;
        if (checkAt(at) == Check::Good)
            return at;
    }
    return -1;
}

void KelmPacketCodec::dropNoiseFront()
{
    // A frame that starts this far back would be whole by now and has been
    // checked: noise that goes on and on must not grow the buffer without end.
    const int keepFrom = m_rx.size() - kMaxFrameSize;
    if (keepFrom - m_front <= kMaxFrameSize)
        return;
    m_front = keepFrom;
    m_frontState = Front::Rejected;
}

void KelmPacketCodec::forgetSearch()
{
    m_frontState = Front::MayBeFrame;
    m_next = m_front + 1;
    m_waiting.clear();
}

void KelmPacketCodec::compact()
{
    // Dropping the front costs what is kept: only once at least as much is gone.
    if (m_front == 0 || m_front < m_rx.size() - m_front)
        return;
    const int cut = m_front;
    m_rx.remove(0, cut);
    giveBackRoom(m_rx);
    m_crcs.erase(m_crcs.begin(), m_crcs.begin() + cut);
    giveBackRoom(m_crcs);
    m_front = 0;
    m_next -= cut;
    for (Candidate &c : m_waiting) {
        c.at -= cut;
        c.end -= cut;
    }
}

int KelmPacketCodec::getSizeOfPacket(uint16_t payloadLength)
{
    return int(payloadLength) + kFrameOverhead;
}
