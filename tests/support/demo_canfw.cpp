// Demo values of the CAN processor: boot information with its presence
// byte set, so the CAN settings page shows versions and the firmware
// server has a processor to look up.
#include "demoterminal.h"
#include "simulatedterminal.h"

namespace DemoValues {
QByteArray demoCanBootInfo()
{
    QByteArray info(36, '\0');
    info[8] = char(0x15); // firmware date 24.06.15
    info[9] = char(0x06);
    info[10] = char(0x24);
    info[11] = char(1);    // hardware code
    info[12] = char(0x0A); // option code
    info[13] = char(0x12); // firmware version 1.2
    const quint64 serial = 4200000017ULL;
    for (int i = 0; i < 8; ++i)
        info[14 + i] = char((serial >> (8 * i)) & 0xFF);
    info[22] = char(1); // presence
    return info;
}

void fillCanFw(SimulatedTerminal &terminal, uint8_t)
{
    // The handler reads it only for types with a CAN processor.
    terminal.setCanBootInfo(demoCanBootInfo());
}
}
