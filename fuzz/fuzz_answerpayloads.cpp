// Runs every answer reader and every answer filter over arbitrary payloads;
// the sanitizers catch any read past the end, and each reader's own promises
// about what it delivers are checked here.
#include "answerauthorizationfilter.h"
#include "answerdownloadfilefilter.h"
#include "answerdownloadstatefilter.h"
#include "answergetsettingfilter.h"
#include "answersendcommandfilter.h"
#include "answersetsettingfilter.h"
#include "answeruploadfilefilter.h"
#include "kelmpayloads.h"

#include <QtGlobal>
#include <cstdint>
#include <cstdlib>

using namespace KelmPayloads;

namespace {

// Swallows every Qt log message so the readers' logging does not flood the fuzzer's output.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The size check of at least 9 bytes keeps these little-endian reads of the selector bytes inside
// the input.
uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t le32(const uint8_t *p)
{
    return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Eight leading bytes choose the expected values: type, uuid, id and size.
    if (size < 9)
        return 0;
    const uint8_t type = data[0];
    const uint32_t uuid = le32(data + 1);
    const uint16_t id = le16(data + 5);
    // One byte only, so expected lengths run from 0 to 255.
    const uint16_t expected = data[7];
    // The payload is everything after the eight selector bytes, at least one byte long.
    const QByteArray payload(reinterpret_cast<const char *>(data + 8), int(size - 8));

    QByteArray value;
    // A successful parameter read must deliver exactly the expected length.
    if (readParamAnswer(payload, expected, value) == NoError && value.size() != expected)
        abort();
    // A successful state read must deliver a value exactly nine bytes shorter than the payload.
    if (readStateAnswer(payload, uuid, id, value) == NoError && value.size() != payload.size() - 9)
        abort();

    CommandAnswer_t answer;
    readCommandAnswer(payload, answer);
    UsbErrors_t error = NoError;
    // Unsolicited answer text may never be longer than the payload it came from.
    if (readUnsolicitedAnswer(payload, answer, error) && answer.text.size() > payload.size())
        abort();
    readAuthAnswer(payload);
    uint8_t resultByte = 0;
    readFileUploadAnswer(payload, resultByte);
    FileDownloadAnswer_t download;
    if (readFileDownloadAnswer(payload, expected, download) == NoError && download.data.size() != expected)
        abort();

    KelmPacket_t packet;
    packet.type = type;
    packet.usefulLoad = payload;
    // The upload and download filters take at most the first 16 payload bytes as the request head
    // they match against.
    const QByteArray head = payload.left(16);
    AnswerGetSettingFilter get(id, 0, uuid, expected);
    AnswerSetSettingFilter set(id, 0, uuid, expected);
    AnswerSendCommandFilter command(uuid);
    AnswerAuthorizationFilter auth;
    AnswerUploadFileFilter upload(head);
    AnswerDownloadFileFilter downloadFilter(head);
    AnswerDownloadStateFilter state(uuid);
    AbstactAnswerFilter *filters[] = {&get, &set, &command, &auth, &upload, &downloadFilter, &state};
    // Filter results are not checked. Only the sanitizers judge these calls.
    for (AbstactAnswerFilter *f : filters)
        f->checkAnswer(packet);
    return 0;
}
