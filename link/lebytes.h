// Little-endian field access for packet payloads; callers check the length first.
#pragma once

#include <QByteArray>
#include <cstdint>

inline uint8_t readU8(const QByteArray &b, int at)
{
    return uint8_t(b.at(at));
}

inline uint16_t readLe16(const QByteArray &b, int at)
{
    return uint16_t(readU8(b, at) | readU8(b, at + 1) << 8);
}

inline uint32_t readLe32(const QByteArray &b, int at)
{
    return uint32_t(readLe16(b, at)) | uint32_t(readLe16(b, at + 2)) << 16;
}

inline void appendLe16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void appendLe32(QByteArray &b, uint32_t v)
{
    appendLe16(b, uint16_t(v & 0xFFFF));
    appendLe16(b, uint16_t(v >> 16));
}

// The first `size` bytes of `b`, padded with zero bytes when it is shorter.
inline QByteArray zeroPaddedLeft(const QByteArray &b, int size)
{
    QByteArray out = b.left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    return out;
}
