// Accepts the answer to one file chunk request: its name field and exactly the bytes wanted.
#pragma once

#include "abstactanswerfilter.h"

#include <QByteArray>
#include <cstdint>

class AnswerDownloadFileFilter : public AbstactAnswerFilter {
public:
    // The 16-byte chunk request; missing bytes count as zero.
    explicit AnswerDownloadFileFilter(const QByteArray &chunkHead);
    bool checkAnswer(const KelmPacket_t &packet) override;

private:
    const QByteArray m_head;
};
