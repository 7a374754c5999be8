/*
 * Accepts a packet as an authorization answer by its type alone: type 6.
 */
#include "answerauthorizationfilter.h"

bool AnswerAuthorizationFilter::checkAnswer(const KelmPacket_t &packet)
{
    return packet.type == 6;
}
