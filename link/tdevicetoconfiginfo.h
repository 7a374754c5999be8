// One terminal in the relay server's device list: the 57-byte record the
// server sends and gets back unchanged to select that terminal.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <cstdint>

struct TDeviceToConfigInfo {
    static constexpr int kSize = 57;

    uint8_t firstText[16] = {};
    uint8_t secondText[40] = {};
    uint8_t tag = 0;

    // Each text ends at its first zero byte and never runs past its own field.
    QString firstName() const;
    QString secondName() const;

    QByteArray toBytes() const;
    // False (and the record left as it was) when fewer than kSize bytes are given.
    bool fromBytes(const char *data, int size);
};

static_assert(sizeof(TDeviceToConfigInfo) == TDeviceToConfigInfo::kSize,
              "the record travels as it lies in memory");

bool operator==(const TDeviceToConfigInfo &a, const TDeviceToConfigInfo &b);

Q_DECLARE_METATYPE(TDeviceToConfigInfo)
