/*
 * Checks a type-9 packet against the stored 16-byte chunk request. The payload needs its first ten
 * bytes equal to the request's and the 16-bit count at offset 14 equal to the request's. Its
 * length must be exactly 17 plus that count.
 */
#include "answerdownloadfilefilter.h"

#include "lebytes.h"
#include "linklog.h"

#include <QDebug>

AnswerDownloadFileFilter::AnswerDownloadFileFilter(const QByteArray &chunkHead)
    : m_head(zeroPaddedLeft(chunkHead, 16))
{
}

bool AnswerDownloadFileFilter::checkAnswer(const KelmPacket_t &packet)
{
    const QByteArray &p = packet.usefulLoad;
    if (packet.type != 9) {
        qCDebug(lcLink) << "Recv wrong message type" << int(packet.type);
        return false;
    }
    if (p.size() < 17)
        return false;
    if (p.left(10) != m_head.left(10))
        return false;
    const uint16_t wanted = readLe16(m_head, 14);
    if (readLe16(p, 14) != wanted)
        return false;
    // Example: a request wanting 512 bytes accepts only a 529-byte payload; 528 or 530 bytes are
    // refused.
    return p.size() == int(wanted) + 17;
}
