// Accepts any answer to the PIN.
#pragma once

#include "abstactanswerfilter.h"

class AnswerAuthorizationFilter : public AbstactAnswerFilter {
public:
    AnswerAuthorizationFilter() = default;
    bool checkAnswer(const KelmPacket_t &packet) override;
};
