/*
 * Narrows the shared parameter-answer check, which gets the uuid and value size plus 9, by
 * comparing the 16-bit id at offset 6 and the one-byte size at offset 8 with the request, logging
 * each mismatch.
 */
#include "answergetsettingfilter.h"

#include "lebytes.h"
#include "linklog.h"

#include <QDebug>

AnswerGetSettingFilter::AnswerGetSettingFilter(uint16_t paramId, uint16_t index, uint32_t uuid, uint16_t valueSize)
    : m_paramId(paramId)
    , m_index(index)
    , m_uuid(uuid)
    , m_valueSize(valueSize)
{
}

bool AnswerGetSettingFilter::checkAnswer(const KelmPacket_t &packet)
{
    const QByteArray &p = packet.usefulLoad;
    // Example: for a 4-byte value the shared check is given 13.
    if (!isParamAnswerTo(packet, m_uuid, int(m_valueSize) + 9, false))
        return false;
    const uint16_t id = readLe16(p, 6);
    if (id != m_paramId) {
        qCDebug(lcLink) << "Recv wrong setting ID" << id;
        return false;
    }
    const uint8_t size = readU8(p, 8);
    if (size != m_valueSize) {
        qCDebug(lcLink) << "Recv wrong setting size" << int(size);
        qCDebug(lcLink) << "Must be" << m_valueSize;
        return false;
    }
    return true;
}
