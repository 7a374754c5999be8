#include "answersendcommandfilter.h"

#include "lebytes.h"

#include <QDebug>

AnswerSendCommandFilter::AnswerSendCommandFilter(uint32_t uuid)
    : m_uuid(uuid)
{
}

bool AnswerSendCommandFilter::checkAnswer(const KelmPacket_t &packet)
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
    qDebug() << "Setting sucessfuly sended";
    return true;
}
