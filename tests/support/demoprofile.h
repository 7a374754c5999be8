// The counts and features a device type has, as the data model's profile table gives them, for demo
// values that only name settings the type has.
#pragma once

#include "devtypeprofile.h"

struct DemoProfile {
    DeviceCapabilityCounts counts;
    DeviceFeatureFlags features;

    explicit DemoProfile(uint8_t type) : counts(baseCapabilityCounts), features(baseFeatureFlags)
    {
        const DevTypeProfile_t *p = findDevTypeProfile(type);
        if (!p)
            return;
        for (const DevTypeProfile_t::Count_t &c : p->counts)
            counts.*(c.field) = c.value;
        for (uint8_t k : p->featuresSet)
            features.set(k, 1);
        for (uint8_t k : p->featuresCleared)
            features.set(k, 0);
    }

    bool has(int feature) const { return features.get(feature) != 0; }
};
