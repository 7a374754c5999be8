/*
 * Accepts a packet only through the shared parameter-answer check on the uuid, given 6 and true,
 * and logs each success.
 */
#include "answersendcommandfilter.h"

#include "linklog.h"

#include <QDebug>

AnswerSendCommandFilter::AnswerSendCommandFilter(uint32_t uuid)
    : m_uuid(uuid)
{
}

bool AnswerSendCommandFilter::checkAnswer(const KelmPacket_t &packet)
{
    if (!isParamAnswerTo(packet, m_uuid, 6, true))
        return false;
    qCDebug(lcLink) << "Setting sucessfuly sended";
    return true;
}
