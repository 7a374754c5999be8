// A storage of some bytes between guard bytes that an editor must never touch.
#pragma once

#include <QByteArray>
#include <cstdint>

struct GuardedStorage {
    static constexpr uint8_t Guard = 0xA5;
    static constexpr int GuardSize = 4;

    // Lays out GuardSize guard bytes, then the initial value, then GuardSize more guards; width
    // keeps the value's length so stored() can slice it back out.
    explicit GuardedStorage(const QByteArray &initial) : width(initial.size())
    {
        bytes = QByteArray(GuardSize, char(Guard)) + initial + QByteArray(GuardSize, char(Guard));
    }
    // Points at the value's first byte; a write past width bytes lands in the trailing guards.
    uint8_t *value() { return reinterpret_cast<uint8_t *>(bytes.data()) + GuardSize; }
    QByteArray stored() const { return bytes.mid(GuardSize, width); }
    bool guardsIntact() const
    {
        // True only while every byte of both guard runs still holds Guard.
        return bytes.left(GuardSize) == QByteArray(GuardSize, char(Guard))
               && bytes.right(GuardSize) == QByteArray(GuardSize, char(Guard));
    }
    int width;
    QByteArray bytes;
};
