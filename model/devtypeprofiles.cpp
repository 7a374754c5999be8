// The device type profiles: overrides of the base profile, one device type per line.
#include "devtypeprofile.h"

using C = DeviceCapabilityCounts;

// The values bind to fields by position in aggregate initialisation, so they must follow the field
// order of DeviceCapabilityCounts; the trailing comments name each field.
const DeviceCapabilityCounts baseCapabilityCounts = {
    1,   // simCount
    2,   // digitalInCount
    2,   // digitalOutCount
    2,   // analogInCount
    0,   // analogOutCount
    2,   // freqInCount
    1,   // freqOutCount
    2,   // pulseInCount
    4,   // fuelSensorCount
    1,   // keyReader
    10,  // authKeyCount
    10,  // extTempSensorCount
    10,  // authPhoneCount
    50,  // geozoneCount
    25,  // scenarioCount
    0,   // tamperSensorCount
    4,   // serverCount
    2,   // multifuncInCount
    15,  // extBoardInCount
    15,  // extBoardOutCount
    160, // radioTagIdCount
    10,  // loraSensorCount
};

// Features 1 to 28.
const DeviceFeatureFlags baseFeatureFlags = {{
    1, 1, 1, 1, 1, 1, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
    1, 0, 1, 1, 0, 0, 0, 0,
}};

// This holds only state id 23; every profile in the table below also lists 23 among its absent
// ids.
const std::initializer_list<uint16_t> unknownTypeAbsentSensIds = {23};

namespace {

// Each entry gives, in order: the device type id, count overrides as a pointer to a
// DeviceCapabilityCounts field with its value, the feature numbers to set, the feature numbers to
// clear, and the absent state ids. Feature numbers are 1-based, like DeviceFeatureFlags::get. For
// example, type 60 has simCount 2 instead of the base 1 and sets feature 7, which is 0 in the base
// flags. Type 57 clears features 1, 4, 23 and 24, which are all 1 in the base. Types 50 and 61
// have identical overrides. Ids 38 to 42, 48 and 49 have profiles but no entry in DeviceTypeTable.
const DevTypeProfile_t profiles[] = {
    {60, {{&C::simCount, 2}}, {7}, {}, {116, 218, 219, 2016, 23}},
    {51, {}, {}, {}, {116, 218, 219, 2016, 23}},
    {52, {}, {7, 17}, {}, {116, 218, 219, 2016, 23}},
    {53, {}, {7}, {}, {116, 218, 219, 2016, 23}},
    {36, {}, {7, 9, 10, 11, 12, 13}, {}, {116, 218, 219, 2016, 23}},
    {50, {{&C::simCount, 2}, {&C::digitalInCount, 4}, {&C::digitalOutCount, 4}, {&C::analogInCount, 4}, {&C::freqInCount, 4}, {&C::pulseInCount, 4}, {&C::tamperSensorCount, 1}, {&C::multifuncInCount, 4}}, {7, 9, 10, 11, 12, 13, 17}, {}, {116, 218, 219, 2016, 23}},
    {57, {{&C::simCount, 2}, {&C::digitalInCount, 5}, {&C::digitalOutCount, 10}, {&C::analogInCount, 5}, {&C::freqInCount, 5}, {&C::pulseInCount, 5}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::tamperSensorCount, 2}, {&C::multifuncInCount, 5}, {&C::loraSensorCount, 0}}, {7, 9, 11, 12, 13, 28}, {1, 4, 23, 24}, {2016, 23}},
    {59, {{&C::simCount, 2}, {&C::digitalInCount, 5}, {&C::digitalOutCount, 12}, {&C::analogInCount, 5}, {&C::freqInCount, 5}, {&C::pulseInCount, 5}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::tamperSensorCount, 2}, {&C::multifuncInCount, 5}, {&C::radioTagIdCount, 0}, {&C::loraSensorCount, 0}}, {7, 9, 11, 12, 13, 22, 28}, {1, 4, 21, 23, 24}, {23}},
    {37, {{&C::tamperSensorCount, 2}, {&C::loraSensorCount, 0}}, {7}, {24}, {116, 218, 219, 2016, 23}},
    {58, {{&C::simCount, 2}, {&C::digitalInCount, 0}, {&C::digitalOutCount, 0}, {&C::analogInCount, 0}, {&C::freqInCount, 0}, {&C::freqOutCount, 0}, {&C::pulseInCount, 0}, {&C::fuelSensorCount, 0}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::tamperSensorCount, 2}, {&C::multifuncInCount, 0}, {&C::extBoardInCount, 0}, {&C::extBoardOutCount, 0}, {&C::radioTagIdCount, 0}}, {7}, {1, 4, 19, 21, 23}, {116, 218, 219, 2016, 23}},
    {45, {{&C::simCount, 2}, {&C::digitalInCount, 4}, {&C::digitalOutCount, 4}, {&C::analogInCount, 0}, {&C::freqInCount, 0}, {&C::freqOutCount, 0}, {&C::pulseInCount, 0}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::authPhoneCount, 0}, {&C::multifuncInCount, 0}, {&C::radioTagIdCount, 0}, {&C::loraSensorCount, 0}}, {9, 10, 11, 12, 13}, {1, 4, 21, 23, 24}, {116, 218, 219, 2016, 23}},
    {54, {}, {7}, {}, {116, 218, 219, 23}},
    {55, {}, {7}, {}, {116, 218, 219, 2016, 23}},
    {56, {}, {7, 9, 10, 11, 12, 13}, {}, {116, 218, 219, 2016, 23}},
    {61, {{&C::simCount, 2}, {&C::digitalInCount, 4}, {&C::digitalOutCount, 4}, {&C::analogInCount, 4}, {&C::freqInCount, 4}, {&C::pulseInCount, 4}, {&C::tamperSensorCount, 1}, {&C::multifuncInCount, 4}}, {7, 9, 10, 11, 12, 13, 17}, {}, {116, 218, 219, 2016, 23}},
    {38, {{&C::simCount, 2}, {&C::digitalInCount, 1}, {&C::digitalOutCount, 1}, {&C::analogInCount, 1}, {&C::freqInCount, 1}, {&C::pulseInCount, 1}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::tamperSensorCount, 2}, {&C::multifuncInCount, 1}, {&C::loraSensorCount, 0}}, {7, 9, 10, 11, 12, 13}, {24}, {116, 218, 219, 2016, 23}},
    {39, {{&C::simCount, 2}, {&C::digitalOutCount, 1}, {&C::tamperSensorCount, 2}, {&C::loraSensorCount, 0}}, {7, 9, 10, 11, 12, 13}, {6, 24}, {23}},
    {40, {{&C::fuelSensorCount, 0}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::extBoardInCount, 0}, {&C::extBoardOutCount, 0}, {&C::radioTagIdCount, 0}, {&C::loraSensorCount, 0}}, {}, {1, 3, 4, 19, 21, 23, 24}, {116, 218, 219, 2016, 23}},
    {41, {{&C::simCount, 2}, {&C::digitalInCount, 4}, {&C::analogInCount, 4}, {&C::freqInCount, 4}, {&C::pulseInCount, 4}, {&C::tamperSensorCount, 2}, {&C::multifuncInCount, 4}, {&C::loraSensorCount, 0}}, {7, 9, 10, 11, 12, 13}, {24}, {116, 218, 219, 2016, 23}},
    {42, {{&C::simCount, 2}, {&C::digitalOutCount, 1}, {&C::tamperSensorCount, 2}, {&C::loraSensorCount, 0}}, {7}, {24}, {116, 218, 219, 2016, 23}},
    {48, {{&C::radioTagIdCount, 0}, {&C::loraSensorCount, 0}}, {7}, {21, 23, 24}, {116, 218, 219, 2016, 23}},
    {49, {{&C::digitalInCount, 1}, {&C::digitalOutCount, 0}, {&C::analogInCount, 1}, {&C::freqInCount, 1}, {&C::freqOutCount, 0}, {&C::pulseInCount, 1}, {&C::keyReader, 0}, {&C::authKeyCount, 0}, {&C::extTempSensorCount, 0}, {&C::tamperSensorCount, 1}, {&C::multifuncInCount, 1}, {&C::radioTagIdCount, 0}, {&C::loraSensorCount, 0}}, {7}, {4, 21, 23, 24}, {116, 218, 219, 2016, 23}},
};

} // namespace

// A linear scan that returns the first entry with a matching id. The pointer refers to the static
// array, so it stays valid for the whole program run. When no entry matches, it returns null; the
// header pairs that case with unknownTypeAbsentSensIds.
const DevTypeProfile_t *findDevTypeProfile(uint8_t devType)
{
    for (const DevTypeProfile_t &p : profiles) {
        if (p.devType == devType)
            return &p;
    }
    return nullptr;
}
