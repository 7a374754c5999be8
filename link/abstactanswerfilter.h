// Decides from a received packet alone whether it is the answer a request awaits.
#pragma once

#include "kelmpacket.h"

class AbstactAnswerFilter {
public:
    virtual bool checkAnswer(const KelmPacket_t &packet) = 0;
    virtual ~AbstactAnswerFilter() = default;
};
