#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

// Bytes 0 to 14 of a scenario record, what sets it off: sensor, value and condition, the "И" flag, then the second
// sensor, value and condition.
inline QByteArray trigger(uint16_t s1, float v1, uint8_t c1, uint8_t andFlag, uint16_t s2, float v2, uint8_t c2)
{
    QByteArray b(15, '\0');
    auto *p = reinterpret_cast<uchar *>(b.data());
    qToLittleEndian<quint16>(s1, p);
    qToLittleEndian<float>(v1, p + 2);
    p[6] = c1;
    p[7] = andFlag;
    qToLittleEndian<quint16>(s2, p + 8);
    qToLittleEndian<float>(v2, p + 10);
    p[14] = c2;
    return b;
}
