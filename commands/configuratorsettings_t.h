// The configurator's own setting of the state download: how many state
// parameters one batch may request, and the largest value the terminal's
// input buffer allows.
#pragma once

#include <QMetaType>
#include <cstdint>

struct ConfiguratorSettings_t {
    uint16_t value = 1;
    uint16_t maximum = 30;
};

Q_DECLARE_METATYPE(ConfiguratorSettings_t)

// One state read takes this many bytes of the terminal's input buffer.
constexpr uint16_t StateRequestWireSize = 17;

// Fits the settings to an input buffer of the given size: the value to what
// the buffer holds and to at least one parameter, the maximum to buffer / 17.
// Returns true when anything changed.
bool clampConfiguratorSettings(ConfiguratorSettings_t &settings, uint16_t inputBufferSize);

bool operator==(const ConfiguratorSettings_t &a, const ConfiguratorSettings_t &b);
