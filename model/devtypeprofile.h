// Device type profiles: the capability area each device type id gets.
#pragma once

#include "devicecapabilities.h"

#include <initializer_list>
#include <cstdint>

struct DevTypeProfile_t {
    struct Count_t {
        uint8_t DeviceCapabilityCounts::*field;
        uint8_t value;
    };
    uint8_t devType;
    std::initializer_list<Count_t> counts;
    std::initializer_list<uint8_t> featuresSet;
    std::initializer_list<uint8_t> featuresCleared;
    std::initializer_list<uint16_t> absentSensIds;
};

// The base profile every device type starts from.
extern const DeviceCapabilityCounts baseCapabilityCounts;
extern const DeviceFeatureFlags baseFeatureFlags;
// State ids absent on a device type the table does not name.
extern const std::initializer_list<uint16_t> unknownTypeAbsentSensIds;

// The overrides of a device type id, or null when the table does not name it.
const DevTypeProfile_t *findDevTypeProfile(uint8_t devType);
