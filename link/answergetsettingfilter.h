// Accepts the answer to one parameter read: its uuid, parameter id and value size.
#pragma once

#include "abstactanswerfilter.h"

#include <QByteArray>
#include <cstdint>

class AnswerGetSettingFilter : public AbstactAnswerFilter {
public:
    AnswerGetSettingFilter(uint16_t paramId, uint16_t index, uint32_t uuid, uint16_t valueSize);
    bool checkAnswer(const KelmPacket_t &packet) override;

private:
    const uint16_t m_paramId;
    // The terminal's answer does not echo the index.
    [[maybe_unused]] const uint16_t m_index;
    const uint32_t m_uuid;
    const uint16_t m_valueSize;
};
