// Feeds arbitrary bytes, in arbitrary pieces, to the frame parser and checks
// that every frame it delivers frames again to the very bytes it came from.
#include "kelmpacketcodec.h"
#include "usberrors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const size_t piece = size_t(data[0]) + 1;
    ++data;
    --size;

    KelmPacketCodec codec;
    QByteArray consumed;
    for (size_t at = 0; at < size; at += piece) {
        const QByteArray chunk(reinterpret_cast<const char *>(data + at), int(std::min(piece, size - at)));
        codec.rxBuffer.append(chunk);
        consumed.append(chunk);
        for (;;) {
            const int before = codec.rxBuffer.size();
            const QByteArray held = codec.rxBuffer;
            uint8_t type = 0;
            QByteArray payload;
            const uint16_t r = codec.parseFrame(type, payload);
            if (r == NoError) {
                KelmPacketCodec again;
                again.buildFrame(type, payload);
                if (again.txFrame != held.left(again.txFrame.size()))
                    abort();
                if (codec.rxBuffer.size() != before - again.txFrame.size())
                    abort();
                continue;
            }
            if (r == RecvCrcError && !codec.rxBuffer.isEmpty())
                abort();
            if ((r == RecvNotEnoughBytes || r == NoAnswer) && codec.rxBuffer != held)
                abort();
            if (r != RecvCrcError && r != RecvNotEnoughBytes && r != NoAnswer)
                abort();
            break;
        }
    }
    return 0;
}
