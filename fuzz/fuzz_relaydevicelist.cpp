// Feeds arbitrary type-13 payloads to the device-list reader.
#include "relaymessages.h"

#include <cstddef>
#include <cstdint>

// Any byte string is taken as a whole payload; nothing is stripped before parsing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char *>(data), int(size));
    QList<TDeviceToConfigInfo> devices;
    const RelayListParse r = relayParseDeviceList(payload, devices);
    // A parse that does not return Ok must leave the device list empty.
    if (r != RelayListParse::Ok && !devices.isEmpty())
        __builtin_trap();
    // Each parsed entry must keep its first name within 16 and its second within 40 QString units.
    for (const TDeviceToConfigInfo &d : devices) {
        if (d.firstName().size() > 16 || d.secondName().size() > 40)
            __builtin_trap();
    }
    return 0;
}
