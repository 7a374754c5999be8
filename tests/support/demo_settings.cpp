// Demo values of the settings: every setting the device type has, as a
// freshly configured terminal would hold them, plus a few typical values.
#include "csystem.h"
#include "demoterminal.h"
#include "devtypeprofile.h"
#include "settingsimage.h"
#include "simulatedterminal.h"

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
}
}
