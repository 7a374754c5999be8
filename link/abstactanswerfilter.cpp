/*
 * Holds the check shared by answer filters that a packet is the parameter answer to one request
 * id.
 */
#include "abstactanswerfilter.h"

#include "lebytes.h"
#include "linklog.h"

#include <QDebug>

bool AbstactAnswerFilter::isParamAnswerTo(const KelmPacket_t &packet, uint32_t uuid, int minSize, bool logWrongType)
{
    if (packet.type != 2) {
        if (logWrongType)
            qCDebug(lcLink) << "Recv wrong message type" << int(packet.type);
        return false;
    }
    if (packet.usefulLoad.size() < minSize)
        return false;
    // The id is read little-endian from the first four bytes of the useful load.
    const uint32_t got = readLe32(packet.usefulLoad, 0);
    if (got != uuid) {
        qCDebug(lcLink) << "Recv wrong UUID" << got << "but expected " << uuid;
        return false;
    }
    return true;
}
