// ValueBytes: values laid out as the terminal and the data block hold them.
#pragma once

#include <QByteArray>
#include <QtEndian>

namespace ValueBytes {

// Little-endian bytes of the value's own width; a float as an IEEE single.
template <typename T>
QByteArray bytes(T v)
{
    QByteArray b(int(sizeof(T)), '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray u8(int v)
{
    return QByteArray(1, char(uint8_t(v)));
}

inline QByteArray le16(quint16 v)
{
    return bytes(v);
}

inline QByteArray le32(quint32 v)
{
    return bytes(v);
}

inline QByteArray leFloat(float v)
{
    return bytes(v);
}

// The low `width` bytes of the value, little-endian.
inline QByteArray le(quint64 v, int width)
{
    return bytes(v).left(width);
}

// A text field of `size` bytes, cut so that a terminating zero always fits,
// the rest zeros.
inline QByteArray text(const QByteArray &t, int size)
{
    return t.left(size - 1).leftJustified(size, '\0');
}

} // namespace ValueBytes
