/*
 * Matches a type-2 answer of at least six bytes whose first 32-bit field equals the stored uuid.
 */
#include "answerdownloadstatefilter.h"

#include "lebytes.h"

AnswerDownloadStateFilter::AnswerDownloadStateFilter(uint32_t uuid)
    : m_uuid(uuid)
{
}

bool AnswerDownloadStateFilter::checkAnswer(const KelmPacket_t &packet)
{
    const QByteArray &p = packet.usefulLoad;
    if (packet.type != 2)
        return false;
    if (p.size() < 6)
        return false;
    return readLe32(p, 0) == m_uuid;
}
