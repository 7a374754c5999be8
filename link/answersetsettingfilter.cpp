/*
 * Decides with the same shared check and arguments as the command filter: the uuid, 6 and true.
 */
#include "answersetsettingfilter.h"

AnswerSetSettingFilter::AnswerSetSettingFilter(uint16_t paramId, uint16_t index, uint32_t uuid, uint16_t valueSize)
    : m_paramId(paramId)
    , m_index(index)
    , m_uuid(uuid)
    , m_valueSize(valueSize)
{
}

bool AnswerSetSettingFilter::checkAnswer(const KelmPacket_t &packet)
{
    return isParamAnswerTo(packet, m_uuid, 6, true);
}
