// Decides from a received packet alone whether it is the answer a request awaits.
#pragma once

#include "kelmpacket.h"

#include <cstdint>

class AbstactAnswerFilter {
public:
    virtual bool checkAnswer(const KelmPacket_t &packet) = 0;
    virtual ~AbstactAnswerFilter() = default;

protected:
    // A parameter answer (type 2) of at least minSize bytes that carries the
    // request id uuid; a wrong id is logged, a wrong type when logWrongType.
    static bool isParamAnswerTo(const KelmPacket_t &packet, uint32_t uuid, int minSize, bool logWrongType);
};
