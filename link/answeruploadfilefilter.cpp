/*
 * Matches a type-4 acknowledgement of at least 13 bytes. Its 16-bit value at offset 10 must equal
 * the request's at offset 12, and its first ten bytes must equal the request's.
 */
#include "answeruploadfilefilter.h"

#include "lebytes.h"

AnswerUploadFileFilter::AnswerUploadFileFilter(const QByteArray &chunkHead)
    : m_head(zeroPaddedLeft(chunkHead, 16))
{
}

bool AnswerUploadFileFilter::checkAnswer(const KelmPacket_t &packet)
{
    const QByteArray &p = packet.usefulLoad;
    if (packet.type != 4)
        return false;
    if (p.size() < 13)
        return false;
    if (readLe16(p, 10) != readLe16(m_head, 12))
        return false;
    return p.left(10) == m_head.left(10);
}
