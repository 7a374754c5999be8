// Demo values of the settings: every setting the device type has, as a
// freshly configured terminal would hold them, plus a few typical values.
#include "csystem.h"
#include "demoterminal.h"
#include "devtypeprofile.h"
#include "settingsimage.h"
#include "simulatedterminal.h"

#include <QtEndian>

#include <memory>

namespace {
// A block of our own, so the program's block in the same process stays untouched.
std::unique_ptr<CSystem> blockFor(uint8_t type)
{
    auto block = std::make_unique<CSystem>();
    block->counts = baseCapabilityCounts;
    block->features = baseFeatureFlags;
    if (const DevTypeProfile_t *p = findDevTypeProfile(type)) {
        for (const DevTypeProfile_t::Count_t &c : p->counts)
            block->counts.*(c.field) = c.value;
        for (uint8_t k : p->featuresSet)
            block->features.set(k, 1);
        for (uint8_t k : p->featuresCleared)
            block->features.set(k, 0);
    }
    block->dev_type = type;
    return block;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray text(const char *t, int size)
{
    return QByteArray(t).leftJustified(size, '\0', true);
}

QByteArray geozone(float latitude, float longitude, uint32_t radius)
{
    QByteArray b(12, '\0');
    qToLittleEndian(latitude, b.data());
    qToLittleEndian(longitude, b.data() + 4);
    qToLittleEndian(radius, b.data() + 8);
    return b;
}

// Only settings the device type has, at the size it has them.
void set(SimulatedTerminal &terminal, uint16_t id, uint16_t index, const QByteArray &value)
{
    if (terminal.hasSetting(id, index) && terminal.setting(id, index).size() == value.size())
        terminal.setSetting(id, index, value);
}

struct DemoZone {
    float latitude;
    float longitude;
    uint32_t radius;
};

// A depot, a customer's yard and a border crossing.
const DemoZone zones[] = {{55.75222f, 37.61556f, 500}, {59.93863f, 30.31413f, 1200}, {54.71039f, 20.51073f, 3000}};

// Radio tags of drivers' cards and of trailers.
const uint32_t tags[] = {0x0A0B0C0D, 0x1F2E3D4C, 0x00C0FFEE, 0xCAFE0001};

// LoRa sensors: address, period, transmitter power, tear-off sensitivity.
const uint8_t loraSensors[][8] = {
    {0x0F, 0x01, 0x02, 0x03, 0x04, 30, 10, 3},
    {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 60, 20, 5},
    {0x10, 0x20, 0x30, 0x40, 0x50, 255, 2, 1},
};
// The entries without a sensor: no address, and the least period, power and sensitivity the page's editors
// keep (they raise anything below to these and write it back).
const uint8_t noLoraSensor[8] = {0, 0, 0, 0, 0, 1, 2, 1};
constexpr uint16_t LoraEntries = 10;
}

namespace DemoValues {
void fillSettings(SimulatedTerminal &terminal, uint8_t type)
{
    const std::unique_ptr<CSystem> block = blockFor(type);
    for (uint16_t pos = 0; pos < SettingsImage::POSITIONS; ++pos) {
        uint16_t id = 0;
        uint16_t index = 0;
        uint8_t *storage = nullptr;
        const int16_t size = block->Get_setting(pos, &id, &index, &storage);
        if (size == 0)
            break;
        if (size > 0 && storage)
            terminal.setSetting(id, index, QByteArray(reinterpret_cast<const char *>(storage), size));
    }
    // Track: every 60 s, 1000 m or 20 degrees; the device PIN.
    if (terminal.hasSetting(3101, 0))
        terminal.setSetting(3101, 0, QByteArray::fromHex("3c00e80314"));
    if (terminal.hasSetting(3251, 0)) {
        terminal.setSetting(3251, 0, QByteArray("5807").leftJustified(terminal.setting(3251, 0).size(), '\0', true));
    }
    // Track: HDOP above 5 dropped, mileage with the ignition on.
    set(terminal, 3104, 0, bytes({5}));
    set(terminal, 3107, 0, bytes({1}));
    // Power saving: asleep 15 minutes after the ignition goes off, awake with it or every 12 hours.
    set(terminal, 3201, 0, QByteArray::fromHex("0f0a0000000101d002"));
    // Security: the PIN guards the command channels; a dispatcher's and a driver's phone, two keys.
    set(terminal, 3252, 0, bytes({1}));
    set(terminal, 3253, 0, text("+79001234567", 13));
    set(terminal, 3253, 1, text("+79161112233", 13));
    set(terminal, 3254, 0, QByteArray::fromHex("01a2b3c4d5e6f708"));
    set(terminal, 3254, 1, QByteArray::fromHex("2d0000016bd0ffee"));
    for (uint16_t i = 0; i < sizeof zones / sizeof zones[0]; ++i)
        set(terminal, 3301, i, geozone(zones[i].latitude, zones[i].longitude, zones[i].radius));
    // CAN: program 70, data every 5 s.
    set(terminal, 3370, 0, QByteArray::fromHex("460005"));
    // Radio tags on RS-485.
    set(terminal, 5034, 0, bytes({2}));
    for (uint16_t i = 0; i < sizeof tags / sizeof tags[0]; ++i) {
        QByteArray id(4, '\0');
        qToLittleEndian(tags[i], id.data());
        set(terminal, 5035, i, id);
    }
    // LoRa sensor reader on RS-232.
    set(terminal, 5038, 0, bytes({1}));
    constexpr uint16_t sensors = sizeof loraSensors / sizeof loraSensors[0];
    for (uint16_t i = 0; i < LoraEntries; ++i)
        set(terminal, 5039, i, QByteArray(reinterpret_cast<const char *>(i < sensors ? loraSensors[i] : noLoraSensor), 8));
}
}
