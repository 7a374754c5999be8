// Accepts the answer to one device command by its uuid.
#pragma once

#include "abstactanswerfilter.h"

#include <QByteArray>
#include <cstdint>

class AnswerSendCommandFilter : public AbstactAnswerFilter {
public:
    explicit AnswerSendCommandFilter(uint32_t uuid);
    bool checkAnswer(const KelmPacket_t &packet) override;

private:
    const uint32_t m_uuid;
};
