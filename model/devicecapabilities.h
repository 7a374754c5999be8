// The capability area of the device data block: what the connected device type has.
#pragma once

#include <cstdint>

// The 22 counts, in block order.
struct DeviceCapabilityCounts {
    uint8_t simCount;
    uint8_t digitalInCount;
    uint8_t digitalOutCount;
    uint8_t analogInCount;
    uint8_t analogOutCount;
    uint8_t freqInCount;
    uint8_t freqOutCount;
    uint8_t pulseInCount;
    uint8_t fuelSensorCount;
    uint8_t keyReader;
    uint8_t authKeyCount;
    uint8_t extTempSensorCount;
    uint8_t authPhoneCount;
    uint8_t geozoneCount;
    uint8_t scenarioCount;
    uint8_t tamperSensorCount;
    uint8_t serverCount;
    uint8_t multifuncInCount;
    uint8_t extBoardInCount;
    uint8_t extBoardOutCount;
    uint8_t radioTagIdCount;
    uint8_t loraSensorCount;
};

// Feature flags 1 to 28 (non-zero = present), stored in order.
struct DeviceFeatureFlags {
    static constexpr int COUNT = 28;
    uint8_t flag[COUNT];

    uint8_t get(int k) const { return k >= 1 && k <= COUNT ? flag[k - 1] : 0; }
    void set(int k, uint8_t v)
    {
        if (k >= 1 && k <= COUNT)
            flag[k - 1] = v;
    }
};

static_assert(sizeof(DeviceCapabilityCounts) + sizeof(DeviceFeatureFlags) == 50,
              "the capability area is 50 consecutive bytes");
