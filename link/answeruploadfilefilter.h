// Accepts the acknowledgement of one uploaded file chunk: its name field and chunk number.
#pragma once

#include "abstactanswerfilter.h"

#include <QByteArray>
#include <cstdint>

class AnswerUploadFileFilter : public AbstactAnswerFilter {
public:
    // The 16-byte head of the chunk request (its payload will do); missing bytes count as zero.
    explicit AnswerUploadFileFilter(const QByteArray &chunkHead);
    bool checkAnswer(const KelmPacket_t &packet) override;

private:
    const QByteArray m_head;
};
