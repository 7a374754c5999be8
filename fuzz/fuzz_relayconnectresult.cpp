// Feeds arbitrary type-15 payloads to the connect-result reader, and whole
// byte streams to the confirmation wait's frame loop as the relay would send them.
#include "kelmpacketcodec.h"
#include "relaymessages.h"
#include "usberrors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    uint8_t result = 0;
    if (relayReadConnectResult(bytes, result) != !bytes.isEmpty())
        __builtin_trap();

    KelmPacketCodec codec;
    codec.rxBuffer = bytes;
    for (;;) {
        uint8_t type = 0;
        QByteArray payload;
        if (codec.parseFrame(type, payload) != NoError)
            break;
        if (type == PKT_RELAY_CONNECT_RESULT)
            relayReadConnectResult(payload, result);
    }
    return 0;
}
