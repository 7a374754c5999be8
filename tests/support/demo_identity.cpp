// Demo values of the terminal's identity: type, IMEI, versions, uptime, clock.
#include "demoterminal.h"
#include "simulatedterminal.h"
#include "valuebytes.h"

#include <QDateTime>

using namespace ValueBytes;

namespace {
// The terminal's clock runs at the PC's UTC time, in seconds since 1970.
void setClock(SimulatedTerminal &terminal)
{
    terminal.setState(10, bytes(uint32_t(QDateTime::currentSecsSinceEpoch())));
}
}

namespace DemoValues {
void fillIdentity(SimulatedTerminal &terminal, uint8_t type, const QByteArray &imei)
{
    terminal.loadSampleDevice();
    terminal.setState(1, QByteArray(1, char(type)));
    terminal.setState(5, text(imei, 16));
    setClock(terminal);
}

void tickIdentity(SimulatedTerminal &terminal, int second)
{
    // Uptime in seconds.
    terminal.setState(9, bytes(uint32_t(16 + second)));
    setClock(terminal);
}
}
