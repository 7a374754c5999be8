/*
 * Answers questions about the global device block System: where a dictionary parameter's value
 * lives, whether the parameter exists on the connected device type, and where each setting's bytes
 * live. Presence is decided by presenceRules against the block's capability counts and feature
 * flags. Array settings take their length from those counts, capped by the room SettingsArea_t
 * gives them. Find_setting addresses a setting by id and index, Get_setting walks the same
 * settings by a flat position, and Setting_keys lists every id and index Find_setting could
 * answer. Lookups by id go through tables built once, on first use.
 */
#include "csystem.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <QHash>

// The one block the program mirrors; being defined above systemInitialised in this file, it is
// constructed before Init_profile is called on it.
CSystem System;

namespace {

// The configurator's own protocol version. Writable, so a stray state write
// through its storage cannot fault; the state record locks it against writes.
uint8_t protoVerValue = 1;

// Runs Init_profile once during static initialisation of this file; the comma expression only
// gives the call a variable to initialise.
[[maybe_unused]] const bool systemInitialised = (System.Init_profile(), true);

using CountField = uint8_t DeviceCapabilityCounts::*;

// How a matching rule decides presence: a feature flag named by arg, a capability count compared
// with the id's place in its run, a minimum SIM count, the key reader, or the extension board
// feature together with a count.
enum class Presence : uint8_t { Feature, Count, SimAtLeast, KeyReader, ExtBoardCount };

// An inclusive id run [first, last] and how ids in it are judged. For the digital input rule
// (1041..1060, base 1040), id 1043 is the third input and is present when digitalInCount is at
// least 3.
struct PresenceRule {
    uint16_t first;
    uint16_t last;
    Presence kind;
    uint8_t arg;          // feature number or SIM count
    // Capability count read by Count and ExtBoardCount rules; null for the other kinds.
    CountField count;
    uint16_t base;        // id - base <= count
};

// The first rule whose ids contain the id decides; an id without a rule is present.
const PresenceRule presenceRules[] = {
    {1256, 1257, Presence::Feature, 1, nullptr, 0},
    {1243, 1245, Presence::Feature, 2, nullptr, 0},
    {1249, 1249, Presence::Feature, 2, nullptr, 0},
    {1258, 1258, Presence::Feature, 3, nullptr, 0},
    {1251, 1251, Presence::Feature, 5, nullptr, 0},
    {1253, 1253, Presence::Feature, 7, nullptr, 0},
    {1255, 1255, Presence::Feature, 8, nullptr, 0},
    {1041, 1060, Presence::Count, 0, &DeviceCapabilityCounts::digitalInCount, 1040},
    {1061, 1080, Presence::Count, 0, &DeviceCapabilityCounts::digitalOutCount, 1060},
    {1001, 1020, Presence::Count, 0, &DeviceCapabilityCounts::analogInCount, 1000},
    {1021, 1040, Presence::Count, 0, &DeviceCapabilityCounts::analogOutCount, 1020},
    {1101, 1120, Presence::Count, 0, &DeviceCapabilityCounts::freqInCount, 1100},
    {1121, 1140, Presence::Count, 0, &DeviceCapabilityCounts::freqOutCount, 1120},
    {1081, 1100, Presence::Count, 0, &DeviceCapabilityCounts::pulseInCount, 1080},
    {1141, 1160, Presence::Count, 0, &DeviceCapabilityCounts::fuelSensorCount, 1140},
    {1181, 1200, Presence::Count, 0, &DeviceCapabilityCounts::extTempSensorCount, 1180},
    {117, 217, Presence::Count, 0, &DeviceCapabilityCounts::geozoneCount, 116},
    {1201, 1220, Presence::Count, 0, &DeviceCapabilityCounts::tamperSensorCount, 1200},
    {8, 8, Presence::SimAtLeast, 1, nullptr, 0},
    {22, 22, Presence::SimAtLeast, 2, nullptr, 0},
    {1259, 1259, Presence::KeyReader, 0, nullptr, 0},
    {2101, 2136, Presence::Feature, 12, nullptr, 0},
    {2151, 2174, Presence::Feature, 13, nullptr, 0},
    {2996, 2996, Presence::Feature, 13, nullptr, 0},
    {2201, 2222, Presence::Feature, 11, nullptr, 0},
    {2995, 2995, Presence::Feature, 11, nullptr, 0},
    {2251, 2303, Presence::Feature, 10, nullptr, 0},
    {2994, 2994, Presence::Feature, 10, nullptr, 0},
    {2997, 2997, Presence::Feature, 10, nullptr, 0},
    {2999, 2999, Presence::Feature, 10, nullptr, 0},
    {2998, 2998, Presence::Feature, 9, nullptr, 0},
    {1260, 1260, Presence::Feature, 19, nullptr, 0},
    {1261, 1279, Presence::ExtBoardCount, 0, &DeviceCapabilityCounts::extBoardInCount, 1260},
    {1281, 1299, Presence::ExtBoardCount, 0, &DeviceCapabilityCounts::extBoardInCount, 1280},
    {1301, 1319, Presence::ExtBoardCount, 0, &DeviceCapabilityCounts::extBoardInCount, 1300},
    {1321, 1339, Presence::ExtBoardCount, 0, &DeviceCapabilityCounts::extBoardInCount, 1320},
    {1341, 1359, Presence::ExtBoardCount, 0, &DeviceCapabilityCounts::extBoardOutCount, 1340},
    {1650, 1665, Presence::Feature, 21, nullptr, 0},
    {300, 315, Presence::Feature, 22, nullptr, 0},
    {1670, 1672, Presence::Feature, 23, nullptr, 0},
    {1520, 1570, Presence::Feature, 24, nullptr, 0},
    {3380, 3380, Presence::Feature, 24, nullptr, 0},
    {1179, 1180, Presence::Feature, 28, nullptr, 0},
    {2017, 2018, Presence::Feature, 28, nullptr, 0},
};

// Byte offset of a settings field from the start of the block, the form At takes; the
// static_assert in csystem.h keeps every such offset within 16 bits.
#define SETTINGS_AT(f) static_cast<uint16_t>(offsetof(CSystem, settings.f))

// Array settings whose length follows a capability count, in image order
// (the transmission settings 3004 follow the first two).
struct ArraySetting {
    uint16_t id;
    // Capability count giving how many elements the connected device type uses.
    CountField count;
    // Bytes per element, the inner dimension of the storage array.
    uint16_t width;
    // Elements the storage holds, the outer dimension; a larger count is capped to this.
    uint16_t room;
    // Offset of element 0; element i starts width * i bytes later.
    uint16_t offset;
};

// Each row matches its SettingsArea_t field, e.g. apn[2][62] gives width 62 and room 2; row order
// is the order in which Get_setting numbers positions.
const ArraySetting arraySettings[] = {
    {3002, &DeviceCapabilityCounts::simCount, 62, 2, SETTINGS_AT(apn)},
    {3003, &DeviceCapabilityCounts::simCount, 8, 2, SETTINGS_AT(balance_code)},
    {3367, &DeviceCapabilityCounts::digitalInCount, 1, 5, SETTINGS_AT(digital_inputs)},
    {3351, &DeviceCapabilityCounts::pulseInCount, 1, 5, SETTINGS_AT(pulse_inputs)},
    {3352, &DeviceCapabilityCounts::freqInCount, 1, 5, SETTINGS_AT(freq_inputs)},
    {3353, &DeviceCapabilityCounts::freqOutCount, 1, 1, SETTINGS_AT(freq_outputs)},
    {3354, &DeviceCapabilityCounts::fuelSensorCount, 3, 5, SETTINGS_AT(fuel_sensors)},
    {3356, &DeviceCapabilityCounts::extTempSensorCount, 8, 10, SETTINGS_AT(ext_temp_sensors)},
    {3301, &DeviceCapabilityCounts::geozoneCount, 12, 50, SETTINGS_AT(geozones)},
    {3253, &DeviceCapabilityCounts::authPhoneCount, 13, 10, SETTINGS_AT(auth_phones)},
    {3254, &DeviceCapabilityCounts::authKeyCount, 8, 10, SETTINGS_AT(auth_keys)},
    {4001, &DeviceCapabilityCounts::scenarioCount, 50, 50, SETTINGS_AT(scenarios)},
    {3371, &DeviceCapabilityCounts::multifuncInCount, 2, 5, SETTINGS_AT(multifunc_inputs)},
    {5035, &DeviceCapabilityCounts::radioTagIdCount, 4, 160, SETTINGS_AT(radiotag_ids)},
};
// Get_setting places the transmission settings after this many array rows, that is after apn and
// balance_code.
constexpr int ARRAYS_BEFORE_TRANSMISSION = 2;
constexpr uint16_t TRANSMISSION_ID = 3004;
// Bytes per sens_transmit element.
constexpr uint16_t TRANSMISSION_WIDTH = 4;
constexpr uint16_t CAN_SETTINGS_ID = 3370;

// Linear search over the fourteen rows; null for an id that is not an array setting.
const ArraySetting *findArraySetting(uint16_t id)
{
    for (const ArraySetting &a : arraySettings) {
        if (a.id == id)
            return &a;
    }
    return nullptr;
}

// Elements an array has on the connected device type; never more than its room.
uint16_t elementCount(const CSystem &s, const ArraySetting &a)
{
    // geozoneCount 60 against room 50 gives 50, so indices past the storage are never addressed; a
    // count of 0 gives no elements.
    const uint16_t n = s.counts.*(a.count);
    return n < a.room ? n : a.room;
}

// State parameters that commands write as settings (index 0 only).
bool isStateAddressedAsSetting(const CSystem &s, uint16_t id)
{
    switch (id) {
    case 113:
    case 115:
    case 1258:
    case 301:
        return true;
    default:
        break;
    }
    if (id >= 2008 && id <= 2015)
        return true;
    // Only digital outputs the device has: with digitalOutCount 2 the run is 1061..1062, and with
    // 0 it is empty because 1061 > 1060.
    if (id >= 1061 && id <= 1060 + s.counts.digitalOutCount)
        return true;
    // The same for extension board outputs, bounded by extBoardOutCount.
    return id >= 1341 && id <= 1340 + s.counts.extBoardOutCount;
}

// Whether a fixed-table setting is on the connected device type.
bool isFixedSettingPresent(const CSystem &s, uint16_t id)
{
    // Ids not listed are always present; each listed id follows one feature flag or one count.
    switch (id) {
    case 3361:
        return s.features.get(5) != 0;
    case 3363:
        return s.features.get(1) != 0;
    case 3364:
        return s.features.get(3) != 0;
    case 3365:
    case 3366:
        return s.features.get(4) != 0;
    case 3369:
        return s.counts.authKeyCount != 0;
    case 3368:
        return s.counts.extTempSensorCount != 0;
    case 3202:
    case 3362:
    case 3370:
        return s.features.get(9) != 0;
    case 3357:
        // Inverted: this setting exists only while feature 6 is off.
        return s.features.get(6) == 0;
    case 5034:
        return s.features.get(21) != 0;
    case 5036:
    case 5037:
        return s.features.get(23) != 0;
    case 5038:
    case 5039:
        return s.features.get(24) != 0;
    case 5044:
        return s.features.get(17) != 0;
    default:
        return true;
    }
}

// Row of the fixed settings table with this id and index (the first such row), or -1.
int fixedSettingRow(uint16_t id, uint16_t index)
{
    // Built once, keyed id << 16 | index. Filling from the last row to the first lets an earlier
    // row overwrite a later duplicate, so the first row wins; the trailing end row is left out.
    static const QHash<uint32_t, int> rows = [] {
        QHash<uint32_t, int> h;
        for (int r = CSystem::FIXED_SETTINGS_COUNT - 1; r >= 0; --r) {
            const FixedSettingRow_t &row = CSystem::FixedSettingsTable[r];
            h.insert(uint32_t(row.id) << 16 | row.index, r);
        }
        return h;
    }();
    // Rows store the index in 8 bits, so an index above 255 never finds a row.
    return rows.value(uint32_t(id) << 16 | index, -1);
}

} // namespace

void CSystem::Init_profile()
{
    // Sets the two header bytes, clears the listed feature flags and the extension board counts,
    // and zeroes the first access PIN byte; flags not listed keep their values.
    head[0] = 0;
    head[1] = 1;
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 20, 21, 23, 25, 27})
        features.set(k, 0);
    counts.extBoardInCount = 0;
    counts.extBoardOutCount = 0;
    settings.access_pin[0] = 0;
}

int CSystem::Sensor_row(uint16_t id)
{
    // Same answer as a linear search for the first row with the id, without
    // the search: the settings list asks for every id and index up to 10000.
    static const std::vector<int16_t> firstRow = [] {
        // One int16_t per possible id (128 KiB); row numbers up to 475 fit, and -1 marks an id
        // without a row. Filling backwards leaves the first row for a repeated id.
        std::vector<int16_t> rows(65536, -1);
        for (int r = SENSOR_TABLE_SIZE - 1; r >= 0; --r)
            rows[sensor_table[r].id] = static_cast<int16_t>(r);
        return rows;
    }();
    // Any uint16_t indexes the vector, so no range check is needed.
    return firstRow[id];
}

uint8_t *CSystem::Sensor_storage(const SensorTableRow_t &row)
{
    // The protocol version byte has no place in the block; the 0xFFFF sentinel lies above every
    // real offset and maps to protoVerValue.
    if (row.value == PROTO_VER_PLACE)
        return &protoVerValue;
    return At(row.value);
}

uint8_t CSystem::Sensor_info(uint16_t id, bool russian, const char **name, uint8_t **value,
                             uint8_t *type, uint16_t *extra)
{
    const int r = Sensor_row(id);
    // An unknown id returns 0 and writes none of the outputs.
    if (r < 0)
        return 0;
    const SensorTableRow_t &row = sensor_table[r];
    // Each output is optional and a null pointer skips it. The name is taken from sensor_table_add
    // at the same row number, which relies on both tables sharing row order.
    if (name)
        *name = russian ? sensor_table_add[r].rus_name.bytes : sensor_table_add[r].eng_name;
    if (value)
        *value = Sensor_storage(row);
    if (type)
        *type = row.data_type;
    if (extra)
        *extra = row.extra;
    return row.size;
}

uint8_t CSystem::Get_sensor_info_rus(uint16_t id, const char **name, uint8_t **value, uint8_t *type,
                                     uint16_t *extra)
{
    return Sensor_info(id, true, name, value, type, extra);
}

uint8_t CSystem::Get_sensor_info_eng(uint16_t id, const char **name, uint8_t **value, uint8_t *type,
                                     uint16_t *extra)
{
    return Sensor_info(id, false, name, value, type, extra);
}

bool CSystem::Is_sensor_present(uint16_t id) const
{
    // Rules are tried in table order and the first whose run contains id decides; an id in no run
    // counts as present.
    for (const PresenceRule &rule : presenceRules) {
        if (id < rule.first || id > rule.last)
            continue;
        switch (rule.kind) {
        case Presence::Feature:
            return features.get(rule.arg) != 0;
        case Presence::Count:
            // id - base is the id's 1-based place in its run; the id is present while that does
            // not exceed the count.
            return id - rule.base <= counts.*(rule.count);
        case Presence::SimAtLeast:
            return counts.simCount >= rule.arg;
        case Presence::KeyReader:
            return counts.keyReader != 0;
        case Presence::ExtBoardCount:
            // All four extension input runs count against extBoardInCount, so the n-th id of each
            // run appears together, and feature 19 gates them all.
            return features.get(19) != 0 && id - rule.base <= counts.*(rule.count);
        }
    }
    return true;
}

uint16_t CSystem::Find_setting(uint16_t id, uint16_t index, uint8_t **storage)
{
    // Branches are tried in order and the first that owns the id answers. A return of 0 means no
    // storage at this id and index, and *storage is then left as it was.
    if (const ArraySetting *a = findArraySetting(id)) {
        // apn (3002) with simCount 1 answers index 0 with 62 bytes at the apn offset and index 1
        // with 0.
        if (index >= elementCount(*this, *a))
            return 0;
        *storage = At(static_cast<uint16_t>(a->offset + index * a->width));
        return a->width;
    }
    if (id == TRANSMISSION_ID) {
        // Here the index is a dictionary id; its row number selects the sens_transmit element, and
        // an id absent on this device type answers 0.
        const int r = Sensor_row(index);
        if (r < 0 || !Is_sensor_present(index))
            return 0;
        *storage = settings.sens_transmit[r];
        return TRANSMISSION_WIDTH;
    }
    if (id == CAN_SETTINGS_ID) {
        if (index != 0 || features.get(9) == 0)
            return 0;
        *storage = settings.can_settings;
        return sizeof(settings.can_settings);
    }
    // State written as a setting uses the dictionary row's own storage, which may be
    // protoVerValue.
    if (isStateAddressedAsSetting(*this, id)) {
        if (index != 0)
            return 0;
        const int r = Sensor_row(id);
        if (r < 0)
            return 0;
        *storage = Sensor_storage(sensor_table[r]);
        return sensor_table[r].size;
    }
    // Anything else must be a fixed table row; this branch answers without consulting
    // isFixedSettingPresent.
    const int r = fixedSettingRow(id, index);
    if (r < 0)
        return 0;
    *storage = At(FixedSettingsTable[r].storage);
    return FixedSettingsTable[r].size;
}

const std::vector<uint32_t> &CSystem::Setting_keys()
{
    // Find_setting's branches, each with the most it can answer: an array's
    // whole room, every dictionary id for the transmission settings, index 0
    // for the CAN settings and for state addressed as a setting, and the fixed
    // table's rows.
    static const std::vector<uint32_t> keys = [] {
        std::vector<uint32_t> k;
        auto add = [&k](uint16_t id, uint16_t index) { k.push_back(uint32_t(id) << 16 | index); };
        for (const ArraySetting &a : arraySettings) {
            // The full room rather than the device's count, so the list holds for every device
            // type.
            for (uint16_t i = 0; i < a.room; ++i)
                add(a.id, i);
        }
        for (const SensorTableRow_t &row : sensor_table) {
            // Each dictionary id twice, as a transmission index and at index 0, which covers every
            // id the state-as-setting branch can accept.
            add(TRANSMISSION_ID, row.id);
            add(row.id, 0);
        }
        add(CAN_SETTINGS_ID, 0);
        for (int r = 0; r < FIXED_SETTINGS_COUNT; ++r)
            add(FixedSettingsTable[r].id, FixedSettingsTable[r].index);
        // Sorting and dropping repeats gives ascending keys, each once; an id reached through two
        // branches collapses to one key.
        std::sort(k.begin(), k.end());
        k.erase(std::unique(k.begin(), k.end()), k.end());
        return k;
    }();
    return keys;
}

int16_t CSystem::Get_setting(uint16_t position, uint16_t *id, uint16_t *index, uint8_t **storage)
{
    // Positions run over the fixed table, then the arrays in arraySettings order with the
    // transmission block inserted before the third array. A fixed row the device type lacks still
    // fills id, index and storage but returns -1; a position past the end returns 0.
    if (position < FIXED_SETTINGS_COUNT) {
        const FixedSettingRow_t &row = FixedSettingsTable[position];
        *id = row.id;
        *index = row.index;
        *storage = At(row.storage);
        return isFixedSettingPresent(*this, row.id) ? row.size : -1;
    }
    int p = position - FIXED_SETTINGS_COUNT;
    int arrayNo = 0;
    for (const ArraySetting &a : arraySettings) {
        // With 87 fixed rows and simCount 1, position 87 is apn[0], 88 is balance_code[0], 89..564
        // are the 476 transmission rows, and 565 is digital input 0 when digitalInCount is
        // nonzero. Each array contributes only elementCount positions, so numbering shifts with
        // the device's counts.
        if (arrayNo++ == ARRAYS_BEFORE_TRANSMISSION) {
            if (p < SENSOR_TABLE_SIZE) {
                const uint16_t sensId = sensor_table[p].id;
                *id = TRANSMISSION_ID;
                *index = sensId;
                *storage = settings.sens_transmit[p];
                return Is_sensor_present(sensId) ? TRANSMISSION_WIDTH : -1;
            }
            p -= SENSOR_TABLE_SIZE;
        }
        const uint16_t n = elementCount(*this, a);
        if (p < n) {
            *id = a.id;
            *index = static_cast<uint16_t>(p);
            *storage = At(static_cast<uint16_t>(a.offset + p * a.width));
            return static_cast<int16_t>(a.width);
        }
        p -= n;
    }
    return 0;
}

float *CSystem::Analog_out_value(uint8_t index)
{
    // analog_out holds 20 floats, so index 20 and above returns null.
    if (index >= StateArea_t::ANALOG_OUT_ROOM)
        return nullptr;
    return &state.analog_out[index];
}
