#include "configuratorsettings_t.h"

bool clampConfiguratorSettings(ConfiguratorSettings_t &settings, uint16_t inputBufferSize)
{
    const uint16_t most = inputBufferSize / StateRequestWireSize;
    bool changed = false;
    if (uint32_t(settings.value) * StateRequestWireSize > inputBufferSize) {
        settings.value = most;
        settings.maximum = most;
        changed = true;
    }
    if (settings.maximum != most) {
        settings.maximum = most;
        changed = true;
    }
    // A value of 0 (a damaged preferences file) would make every poll read
    // nothing and still report success.
    if (settings.value == 0) {
        settings.value = 1;
        changed = true;
    }
    return changed;
}

bool operator==(const ConfiguratorSettings_t &a, const ConfiguratorSettings_t &b)
{
    return a.value == b.value && a.maximum == b.maximum;
}
