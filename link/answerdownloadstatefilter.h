// Accepts the answer to one state read by its uuid.
#pragma once

#include "abstactanswerfilter.h"

#include <QByteArray>
#include <cstdint>

class AnswerDownloadStateFilter : public AbstactAnswerFilter {
public:
    explicit AnswerDownloadStateFilter(uint32_t uuid);
    bool checkAnswer(const KelmPacket_t &packet) override;

private:
    const uint32_t m_uuid;
};
