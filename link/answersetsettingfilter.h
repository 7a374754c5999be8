// Accepts the answer to one parameter write by its uuid.
#pragma once

#include "abstactanswerfilter.h"

#include <QByteArray>
#include <cstdint>

class AnswerSetSettingFilter : public AbstactAnswerFilter {
public:
    AnswerSetSettingFilter(uint16_t paramId, uint16_t index, uint32_t uuid, uint16_t valueSize);
    bool checkAnswer(const KelmPacket_t &packet) override;

private:
    // Kept with the request, though only the uuid decides.
    [[maybe_unused]] const uint16_t m_paramId;
    [[maybe_unused]] const uint16_t m_index;
    const uint32_t m_uuid;
    [[maybe_unused]] const uint16_t m_valueSize;
};
