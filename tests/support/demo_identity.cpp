// Demo values of the terminal's identity: type, IMEI, versions, uptime.
#include "demoterminal.h"
#include "simulatedterminal.h"
#include "valuebytes.h"

using namespace ValueBytes;

namespace DemoValues {
void fillIdentity(SimulatedTerminal &terminal, uint8_t type, const QByteArray &imei)
{
    terminal.loadSampleDevice();
    terminal.setState(1, QByteArray(1, char(type)));
    terminal.setState(5, text(imei, 16));
}

void tickIdentity(SimulatedTerminal &terminal, int second)
{
    // Uptime in seconds.
    terminal.setState(9, bytes(uint32_t(16 + second)));
}
}
