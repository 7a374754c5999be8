// One protocol packet in memory: its type byte and its payload.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <cstdint>

struct KelmPacket_t {
    uint8_t type = 0;
    QByteArray usefulLoad;
};

inline bool operator==(const KelmPacket_t &a, const KelmPacket_t &b)
{
    return a.type == b.type && a.usefulLoad == b.usefulLoad;
}

inline bool operator!=(const KelmPacket_t &a, const KelmPacket_t &b)
{
    return !(a == b);
}

Q_DECLARE_METATYPE(KelmPacket_t)
