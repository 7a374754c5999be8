// Demo values of the inputs and outputs settings, each within what its row allows.
#include "demoprofile.h"
#include "demoterminal.h"
#include "simulatedterminal.h"

namespace {

// Each int is cut to one char, so every value stands for one byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

namespace DemoValues {
void fillIoSettings(SimulatedTerminal &terminal, uint8_t type)
{
    // Every loop runs only up to the type's count, so a type without such inputs or outputs gets
    // no entries for them.
    const DemoProfile p(type);
    const DeviceCapabilityCounts &n = p.counts;
    for (int i = 0; i < n.pulseInCount; ++i)
        terminal.setSetting(3351, i, bytes({i + 1 <= n.digitalInCount ? i + 1 : 0}));
    for (int i = 0; i < n.freqInCount; ++i)
        terminal.setSetting(3352, i, bytes({0}));
    for (int i = 0; i < n.freqOutCount; ++i)
        terminal.setSetting(3353, i, bytes({n.digitalOutCount > 0 ? 1 : 0}));
    // The second multifunction input counts pulses, active high.
    for (int i = 0; i < n.multifuncInCount; ++i)
        terminal.setSetting(3371, i, bytes({i == 1 ? 2 : 0, 1}));
    for (int i = 0; i < n.fuelSensorCount; ++i)
        terminal.setSetting(3354, i, bytes({i == 0 ? 1 : 0, i + 1, 0}));
    for (int i = 0; i < n.extTempSensorCount; ++i) {
        // The first two entries share the same id but have their last byte replaced by 0x60+i, so
        // they differ. The rest are all zero.
        const QByteArray id = i < 2 ? QByteArray::fromHex("28ff4c1a05160300") : QByteArray(8, '\0');
        QByteArray element = id;
        if (i < 2)
            element[7] = char(0x60 + i);
        terminal.setSetting(3356, i, element);
    }
    for (int i = 0; i < n.digitalInCount; ++i)
        terminal.setSetting(3367, i, bytes({i == 0 ? 1 : 0}));
    // 3357 is written only when feature 6 is absent, unlike the settings below, which need their
    // feature present.
    if (!p.has(6))
        terminal.setSetting(3357, 0, bytes({1}));
    terminal.setSetting(3360, 0, bytes({60, 0}));
    if (p.has(2))
        terminal.setSetting(3359, 0, bytes({30, 0}));
    if (p.has(5))
        terminal.setSetting(3361, 0, bytes({0}));
    if (p.has(9))
        terminal.setSetting(3362, 0, bytes({1}));
    if (p.has(1))
        terminal.setSetting(3363, 0, bytes({15, 1}));
    if (p.has(3))
        terminal.setSetting(3364, 0, bytes({0}));
    if (p.has(4)) {
        terminal.setSetting(3365, 0, bytes({10, 0, 1, 1}));
        terminal.setSetting(3366, 0, bytes({0}));
    }
    if (p.has(19)) {
        terminal.setSetting(5031, 0, bytes({2}));
        // The cap of 15 keeps the two runs to 5001–5015 and 5016–5030, so neither reaches 5031,
        // which is written above.
        for (int i = 0; i < n.extBoardInCount && i < 15; ++i) {
            terminal.setSetting(5001 + i, 0, bytes({0}));
            terminal.setSetting(5016 + i, 0, bytes({1}));
        }
    }
    if (p.has(23)) {
        terminal.setSetting(5036, 0, bytes({2}));
        terminal.setSetting(5037, 0, bytes({1}));
    }
    if (p.has(17)) {
        // 5044 has two entries, at indexes 0 and 1, each given its own value.
        terminal.setSetting(5044, 0, bytes({70}));
        terminal.setSetting(5044, 1, bytes({8}));
    }
}
}
