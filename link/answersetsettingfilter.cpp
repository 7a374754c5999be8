#include "answersetsettingfilter.h"

#include "lebytes.h"

#include <QDebug>

AnswerSetSettingFilter::AnswerSetSettingFilter(uint16_t paramId, uint16_t index, uint32_t uuid, uint16_t valueSize)
    : m_paramId(paramId)
    , m_index(index)
    , m_uuid(uuid)
    , m_valueSize(valueSize)
{
}

bool AnswerSetSettingFilter::checkAnswer(const KelmPacket_t &packet)
{
    const QByteArray &p = packet.usefulLoad;
    if (packet.type != 2) {
        qDebug() << "Recv wrong message type" << int(packet.type);
        return false;
    }
    if (p.size() < 6)
        return false;
    const uint32_t uuid = readLe32(p, 0);
    if (uuid != m_uuid) {
        qDebug() << "Recv wrong UUID" << uuid << "but expected " << m_uuid;
        return false;
    }
    return true;
}
